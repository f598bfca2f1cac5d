#include "receiver/receiver_protocol.h"

#include "receiver/text_utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace torvalink::receiver {

namespace {

// The receiver's display font puts the Polish letters at these codes. The
// order of the codes is the receiver's; we pair them letter by letter, small
// then capital (ą Ą ć Ć ...), which places the small letters at 0xB0-0xB3 and
// 0xB9-0xBD and the capitals at 0xB4-0xB8 and 0xBE-0xC1.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 18> kLetters{{
    {U'ą', 0xB9},
    {U'Ą', 0xBE},
    {U'ć', 0xB0},
    {U'Ć', 0xB5},
    {U'ę', 0xBA},
    {U'Ę', 0xBF},
    {U'ł', 0xB1},
    {U'Ł', 0xB6},
    {U'ń', 0xBB},
    {U'Ń', 0xC0},
    {U'ó', 0xB2},
    {U'Ó', 0xB7},
    {U'ś', 0xBC},
    {U'Ś', 0xC1},
    {U'ź', 0xB3},
    {U'Ź', 0xB8},
    {U'ż', 0xBD},
    {U'Ż', 0xB4},
}};

} // namespace

void encode_pair(Frame& frame, std::uint8_t v) {
    frame.push_back(static_cast<std::uint8_t>((v << 4) & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(v & 0xF0));
}

void appendNumber(Frame& frame, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        encode_pair(frame, static_cast<std::uint8_t>((value >> (8 * k)) & 0xFF));
}

std::uint32_t decode_pairs(std::span<const std::uint8_t> w) {
    if (w.size() % 2 != 0)
        return 0;
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < w.size() / 2 && k < 4; ++k) {
        const std::uint32_t byte = ((w[2 * k] >> 4) | w[2 * k + 1]) & 0xFF;
        value |= byte << (8 * k);
    }
    return value;
}

std::uint32_t decode_field(std::span<const std::uint8_t> body, std::size_t offset,
                           std::size_t length) {
    if (offset >= body.size())
        return 0;
    return decode_pairs(body.subspan(offset, std::min(length, body.size() - offset)));
}

std::uint8_t letterCode(char32_t letter) {
    for (const auto& [l, code] : kLetters) {
        if (l == letter)
            return code;
    }
    return 0;
}

char32_t letterOfCode(std::uint8_t code) {
    for (const auto& [letter, c] : kLetters) {
        if (c == code)
            return letter;
    }
    return 0;
}

std::uint8_t textByte(char16_t unit) {
    if (const std::uint8_t code = letterCode(unit); code != 0)
        return code;
    const auto byte = static_cast<std::uint8_t>(unit & 0xFF);
    // A control byte in a name would end the field (0x03) or frame a reply
    // (0x0A, 0x0D) when the receiver sends it back, and break every later
    // download: such characters go as '?'.
    if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F))
        return '?';
    return byte;
}

void appendTextField(Frame& frame, std::string_view utf8Text, std::size_t length) {
    const std::u16string units = utf8ToUtf16(utf8Text);
    for (std::size_t i = 0; i < length; ++i)
        frame.push_back(i < units.size() ? textByte(units[i]) : kTextEnd);
    frame.push_back(kTextEnd);
}

std::string textAsSent(std::string_view utf8Text, std::size_t length) {
    Frame field;
    appendTextField(field, utf8Text, length);
    return decodeTextField(field, 0, length);
}

std::string decodeTextField(std::span<const std::uint8_t> body, std::size_t offset,
                            std::size_t length) {
    std::string text;
    for (std::size_t i = offset; i < offset + length && i < body.size(); ++i) {
        const std::uint8_t byte = body[i];
        if (byte == kTextEnd)
            break;
        const char32_t letter = letterOfCode(byte);
        appendUtf8(text, letter != 0 ? letter : char32_t{byte});
    }
    return text;
}

void appendSettingsFields(Frame& frame, const ReceiverSettings& s) {
    appendNumber(frame, s.number, 4);
    appendNumber(frame, s.relay1, 2);
    appendNumber(frame, s.relay2, 2);
    appendNumber(frame, s.entry1, 1);
    appendNumber(frame, s.entry2, 1);
    appendTextField(frame, s.description, kDescriptionLength);
}

ReceiverSettings decodeSettingsFields(std::span<const std::uint8_t> bytes, std::size_t offset) {
    ReceiverSettings s;
    s.number = decode_field(bytes, offset, 8);
    s.relay1 = static_cast<std::uint16_t>(decode_field(bytes, offset + 8, 4));
    s.relay2 = static_cast<std::uint16_t>(decode_field(bytes, offset + 12, 4));
    s.entry1 = static_cast<std::uint8_t>(decode_field(bytes, offset + 16, 2));
    s.entry2 = static_cast<std::uint8_t>(decode_field(bytes, offset + 18, 2));
    s.description = decodeTextField(bytes, offset + 20, kDescriptionLength);
    return s;
}

} // namespace torvalink::receiver
