#pragma once

// The receiver's display as it arrives in DisplayText replies: one byte per
// character (ISO 8859-1), a byte followed by 0x05 is a message code replaced
// by its text, and 0x00 and 0x05 stand for nothing. Texts are UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace torvalink::receiver {

// Display bytes (the DisplayText body after its letter) as text.
std::string decode_display(std::span<const std::uint8_t> displayBytes, bool english);

// Text of a display message code; codes the receiver does not use give "".
std::string_view display_message(std::uint8_t code, bool english);

// Relay named by the signs the display shows at or after its third
// character: "1", "2", "1+2", or "brak" when there is none.
std::string relay_of_display(std::string_view text);

} // namespace torvalink::receiver
