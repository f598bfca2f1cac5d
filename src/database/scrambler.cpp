#include "database/scrambler.h"

#include "common/hex.h"

#include <cstdint>

namespace torvalink {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kEmptyKeySubstitute{"\0", 1};

std::uint8_t rotateLeft(std::uint8_t v, unsigned n) {
    n &= 7u;
    return static_cast<std::uint8_t>((v << n) | (v >> ((8u - n) & 7u)));
}

std::uint8_t rotateRight(std::uint8_t v, unsigned n) {
    n &= 7u;
    return static_cast<std::uint8_t>((v >> n) | (v << ((8u - n) & 7u)));
}

// The keystream state: a seed drawn from the whole key (so keys that share a
// prefix differ from the first byte on) and the previous scrambled byte.
class Stream {
public:
    explicit Stream(std::string_view key) : m_key(key.empty() ? kEmptyKeySubstitute : key) {
        std::uint8_t seed = 0xA7;
        for (const char c : m_key)
            seed = static_cast<std::uint8_t>(rotateLeft(seed, 3) ^ static_cast<std::uint8_t>(c)) +
                   0x3D;
        m_seed = seed;
        m_previous = static_cast<std::uint8_t>(seed ^ 0x5C);
    }

    std::uint8_t scramble(std::uint8_t plain) {
        const Step s = step();
        const std::uint8_t mixed = rotateLeft(plain ^ s.mask, s.rotation);
        return advance(static_cast<std::uint8_t>(mixed + s.offset));
    }

    std::uint8_t unscramble(std::uint8_t scrambled) {
        const Step s = step();
        const std::uint8_t mixed = static_cast<std::uint8_t>(scrambled - s.offset);
        advance(scrambled);
        return rotateRight(mixed, s.rotation) ^ s.mask;
    }

private:
    struct Step {
        std::uint8_t mask;
        unsigned rotation;
        std::uint8_t offset;
    };

    Step step() const {
        const auto k = static_cast<std::uint8_t>(m_key[m_keyIndex]);
        const auto pos = static_cast<std::uint8_t>(m_position);
        return {static_cast<std::uint8_t>(k + m_previous), static_cast<unsigned>(k + pos),
                static_cast<std::uint8_t>(pos * 0x9D + m_seed)};
    }

    std::uint8_t advance(std::uint8_t scrambled) {
        m_previous = scrambled;
        ++m_position;
        if (++m_keyIndex == m_key.size()) // m_position modulo the key's length
            m_keyIndex = 0;
        return scrambled;
    }

    std::string_view m_key;
    std::size_t m_position = 0;
    std::size_t m_keyIndex = 0;
    std::uint8_t m_seed = 0;
    std::uint8_t m_previous = 0;
};

} // namespace

std::string koduj(std::string_view plain, std::string_view key) {
    std::string out(plain.size() * 2, '\0');
    Stream stream(key);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const std::uint8_t b = stream.scramble(static_cast<std::uint8_t>(plain[i]));
        out[2 * i] = kHexDigits[b >> 4];
        out[2 * i + 1] = kHexDigits[b & 0x0F];
    }
    return out;
}

std::string dekoduj(std::string_view hex, std::string_view key) {
    std::string out;
    out.reserve(hex.size() / 2);
    Stream stream(key);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            break;
        out.push_back(
            static_cast<char>(stream.unscramble(static_cast<std::uint8_t>(high * 16 + low))));
    }
    return out;
}

} // namespace torvalink
