#include "database/scrambler.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace torvalink {
namespace {

std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

const std::string kKeys[] = {"X", "XJUZGTFMYANOBSWCHERKVQIPDL", "torva13",
                             std::string("\0\xFF", 2)};

TEST(Scrambler, RoundTripsAnyBytesWithUpperCaseHexOfTwiceTheLength) {
    const std::string texts[] = {"",
                                 "T",
                                 "N12345678",
                                 std::string("\0", 1),
                                 std::string("\xFF\0\xFF\0", 4),
                                 allBytes(),
                                 std::string(300, 'A')};
    for (const auto& key : kKeys) {
        for (const auto& text : texts) {
            SCOPED_TRACE("key size " + std::to_string(key.size()) + ", text size " +
                         std::to_string(text.size()));
            const std::string hex = koduj(text, key);
            EXPECT_EQ(hex.size(), 2 * text.size());
            EXPECT_TRUE(std::all_of(hex.begin(), hex.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
            })) << hex;
            EXPECT_EQ(dekoduj(hex, key), text);
        }
    }
}

TEST(Scrambler, UnscramblingAcceptsLowerCaseAndStopsAtTheFirstBadPair) {
    const std::string key = "torva13";
    const std::string plain = "Brama wjazdowa";
    const std::string hex = koduj(plain, key);
    std::string lower = hex;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    struct Case {
        std::string input;
        std::string expected;
    } cases[] = {
        {"", ""},
        {lower, plain},
        {hex + "7", plain}, // odd trailing digit ignored
        {hex.substr(0, 8) + "G1" + hex.substr(10), plain.substr(0, 4)},
        {hex.substr(0, 8) + " " + hex.substr(8), plain.substr(0, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dekoduj(c.input, key), c.expected) << c.input;
}

std::string hexToBytes(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string xorOf(const std::string& a, const std::string& b) {
    std::string out(a.size(), '\0');
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = static_cast<char>(a[i] ^ b[i]);
    return out;
}

// A repeating-key XOR leaks: the XOR of two scrambled texts is the XOR of the
// plain texts, and equal plain bytes one key length apart scramble alike.
TEST(Scrambler, IsNotARepeatingKeyXor) {
    const std::string key = "KEY";
    const std::string a = "AAAAAAAAAAAA";
    const std::string b = "AAAAAABAAAAA";
    const std::string sa = hexToBytes(koduj(a, key));
    const std::string sb = hexToBytes(koduj(b, key));
    EXPECT_NE(xorOf(sa, sb), xorOf(a, b));
    EXPECT_NE(sa.substr(0, 3), sa.substr(3, 3)) << "same bytes one key length apart";
    EXPECT_NE(sa.substr(7), sb.substr(7)) << "a change ripples into later bytes";
    EXPECT_NE(koduj(a, "KEY"), koduj(a, "KEZ"));
    EXPECT_NE(koduj(a, "KEY"), koduj(a, "KEYKEY")) << "the whole key counts, not its period";
}

TEST(Scrambler, EmptyKeyStillRoundTrips) {
    const std::string text = "12345678";
    EXPECT_EQ(dekoduj(koduj(text, ""), ""), text);
    EXPECT_NE(koduj(text, ""), koduj(text, "A"));
}

} // namespace
} // namespace torvalink
