#pragma once

// What the remote control panel makes of a DisplayText reply: the text its
// label shows (long texts lead with blanks so they scroll in from the right),
// and whether the display reports that a transmitter opened an entry.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace torvalink::receiver {

// Blanks in front of a text that scrolls; also the width that stands still.
inline constexpr std::size_t kDisplayLead = 45;

struct DisplayReading {
    std::string text; // UTF-8, as the label is to show it
    // The display's "nnnX" report: the transmitter at position nnn was used,
    // and the relay its sign names ("1", "2", "1+2" or "brak").
    std::optional<std::uint16_t> entryPosition;
    std::string relay;
};

// Reads the display bytes (the DisplayText body after its letter).
DisplayReading readDisplay(std::span<const std::uint8_t> displayBytes, bool english);

// The label's text over time: every tick shows the text and, when it is wider
// than the label's blank lead, turns it left by one character.
class DisplayScroller {
public:
    void show(const std::string& text);
    void clear() { m_text.clear(); }
    // The caption for this tick.
    std::string tick();

private:
    std::u32string m_text;
};

} // namespace torvalink::receiver
