#include "receiver/display_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace torvalink::receiver {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DisplayText, DecodesCharactersAndMessages) {
    struct Case {
        Bytes bytes;
        std::string polish;
        std::string english;
    };
    const Case cases[] = {
        {{0x41, 0x62, 0x20, 0x05, 0x63}, "Ab6.Kasuj pilota:c", "Ab6.Delete a transmitter:c"},
        {{0xF3, 0x05}, "Podaj PIN", "Enter PIN"},
        {{0x30, 0x31, 0x32, 0x7B}, "012{", "012{"},
        {{0x00, 'A', 0x00, 'B', 0x05, 0x05}, "A", "A"}, // 'B' 0x05 is an unknown code
        {{0x28, 0x05}, "Pilot jest juz uzywany ", "Transmitter already in use "},
        {{0xE9, 0x05, 0xE9}, "é", "é"}, // code 0xE9 names no message; the byte is Latin-1
        {{}, "", ""},
        {{0x05}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_display(c.bytes, false), c.polish);
        EXPECT_EQ(decode_display(c.bytes, true), c.english);
    }
    EXPECT_EQ(display_message(0x41, true), "\"Transmitter unblocked in location number ");
    EXPECT_EQ(display_message(0x27, true), "Pilot istnieje na pozycji ");
    EXPECT_EQ(display_message(0x01, false), "");
}

TEST(DisplayText, RelaySigns) {
    struct Case {
        std::string text;
        std::string relay;
    };
    const Case cases[] = {
        {"012{", "1"},        {"012}", "2"},    {"012|", "1+2"},
        {"012A", "brak"},     {"0{12", "brak"}, // signs before the third character do not count
        {"01}{", "2"},                          // the later entry of the sign table wins
        {"012\xC2\x83", "1"},                   // U+0083
        {"012\x7F", "1+2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relay_of_display(c.text), c.relay) << c.text;
}

} // namespace
} // namespace torvalink::receiver
