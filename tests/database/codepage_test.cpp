#include "database/codepage.h"

#include <gtest/gtest.h>

namespace torvalink {
namespace {

TEST(CodePage, PolishLettersMapToTheirWindows1250Bytes) {
    const std::string polish = "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ €„”–";
    const std::string bytes =
        "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF "
        "\x80\x84\x94\x96";
    EXPECT_EQ(utf8ToWindows1250(polish), bytes);
    EXPECT_EQ(windows1250ToUtf8(bytes), polish);
}

TEST(CodePage, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToWindows1250(windows1250ToUtf8(all)), all);
}

TEST(CodePage, MissingCharactersAndMalformedUtf8BecomeQuestionMarks) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected;
    } cases[] = {
        {"outside the code page", "Gdańsk 日本 ü", "Gda\xF1sk ?? \xFC"},
        {"four-byte character", "a\xF0\x9F\x98\x80z", "a?z"},
        {"truncated sequence", "ok\xC4", "ok?"},
        {"lone continuation byte", "\x80x", "?x"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToWindows1250(c.utf8), c.expected) << c.name;
}

} // namespace
} // namespace torvalink
