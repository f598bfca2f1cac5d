#pragma once

// Building blocks of the receiver's serial protocol: framing bytes, numbers
// as nibble pairs, one-byte text fields with the receiver's Polish letters,
// and the transmitter flags word. Commands and replies are built from these
// (receiver_commands.h, receiver_replies.h).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::receiver {

using Frame = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kFrameStart = 0x0A;
inline constexpr std::uint8_t kFrameEnd = 0x0D;
inline constexpr std::uint8_t kTextEnd = 0x03;

inline constexpr std::size_t kNameLength = 22;        // transmitter names
inline constexpr std::size_t kDescriptionLength = 26; // receiver descriptions

// Flags word of a transmitter: serial in bits 0-27, bit 28 unused.
inline constexpr std::uint32_t kSerialMask = 0x0FFFFFFF;
inline constexpr std::uint32_t kFlagNamePresent = 1u << 29;
inline constexpr std::uint32_t kFlagRemote = 1u << 30;
inline constexpr std::uint32_t kFlagBlocked = 1u << 31;

// Relay values shared by commands and replies.
inline constexpr std::uint16_t kRelayBistable = 0;
inline constexpr std::uint16_t kRelayHoldToRun = 999;

// Receiver number, relays, entries and description: the settings commands
// and ReceiverInfo carry them in the same layout.
struct ReceiverSettings {
    std::uint32_t number = 0; // the eight-digit receiver number as an integer
    std::uint16_t relay1 = 0; // 0 bistable, 999 hold-to-run, else monostable seconds
    std::uint16_t relay2 = 0;
    std::uint8_t entry1 = 0; // entry number of each relay, 0-99
    std::uint8_t entry2 = 0;
    std::string description; // UTF-8, at most 26 characters are sent

    bool operator==(const ReceiverSettings&) const = default;
};

// Appends v as its pair: low nibble moved up first, then the high nibble in
// place. Neither byte can be a framing or text-end byte.
void encode_pair(Frame& frame, std::uint8_t v);

// Appends the pairs of the low `bytes` bytes of value, low byte first.
void appendNumber(Frame& frame, std::uint32_t value, int bytes);

// Decodes up to four pairs, least significant byte first. An odd number of
// bytes decodes as 0; pairs beyond the fourth are ignored.
std::uint32_t decode_pairs(std::span<const std::uint8_t> bytes);

// Pairs of a numeric field of the reply body starting at offset: only the
// bytes that exist are used, so a field beyond the end reads as 0.
std::uint32_t decode_field(std::span<const std::uint8_t> body, std::size_t offset,
                           std::size_t length);

// Receiver code of a Polish letter, or 0 when the character is not in the table.
std::uint8_t letterCode(char32_t letter);
// Letter of a receiver code, or 0 when the byte is not in the table.
char32_t letterOfCode(std::uint8_t code);

// Byte of one character (UTF-16 code unit) in a text field: the receiver's
// code of a Polish letter, else the low byte of the unit; a unit whose byte
// would be a control byte (below 0x20, 0x7F-0x9F) is sent as '?'.
std::uint8_t textByte(char16_t unit);

// Writes a text field of `length` bytes and the closing 0x03: one byte per
// character (UTF-16 code unit), padded with 0x03.
void appendTextField(Frame& frame, std::string_view utf8Text, std::size_t length);

// The text as the receiver will store and show it: cut to `length` units,
// every character through textByte. Editors show this before sending.
std::string textAsSent(std::string_view utf8Text, std::size_t length);

// Reads a text field of the body up to a 0x03, the end of the field or the end
// of the body. Bytes outside the letter table are ISO 8859-1. Returns UTF-8.
std::string decodeTextField(std::span<const std::uint8_t> body, std::size_t offset,
                            std::size_t length);

// The settings fields, numbers low byte first, then the description field
// and its closing 0x03.
void appendSettingsFields(Frame& frame, const ReceiverSettings& settings);
ReceiverSettings decodeSettingsFields(std::span<const std::uint8_t> bytes, std::size_t offset);

} // namespace torvalink::receiver
