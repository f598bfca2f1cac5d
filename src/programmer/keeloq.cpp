#include "programmer/keeloq.h"

namespace torvalink::programmer {

namespace {

constexpr std::uint32_t kNonLinearFunction = 0x3A5C742Eu;
constexpr int kRounds = 528;

constexpr std::uint32_t bitAt(std::uint32_t x, int n) {
    return (x >> n) & 1u;
}

} // namespace

std::uint32_t keeloqEncrypt(std::uint32_t block, std::uint64_t key) {
    std::uint32_t x = block;
    for (int r = 0; r < kRounds; ++r) {
        const std::uint32_t nlfIndex = bitAt(x, 31) << 4 | bitAt(x, 26) << 3 | bitAt(x, 20) << 2 |
                                       bitAt(x, 9) << 1 | bitAt(x, 1);
        const auto keyBit = static_cast<std::uint32_t>(key >> (r & 63)) & 1u;
        const std::uint32_t feedback = bitAt(x, 0) ^ bitAt(x, 16) ^
                                       bitAt(kNonLinearFunction, static_cast<int>(nlfIndex)) ^
                                       keyBit;
        x = (x >> 1) | (feedback << 31);
    }
    return x;
}

// Decryption shifts left and feeds back bit 31 ^ bit 15 ^ NLF(30, 25, 19, 8, 0) ^
// key bit (15 - r) mod 64. Within eight consecutive rounds only the NLF input at
// bit 0 is a bit produced inside those rounds, and the NLF is affine in that
// input: NLF = g(a, b, c, d) ^ e & h(a, b, c, d). So eight rounds are worked out
// at once, one round per bit of a byte (the first round in bit 7): the parts that
// do not depend on the new bits bitwise, then the chain new = rest ^ (h & previous)
// as a prefix over the byte. This is about four times faster than a round at a
// time, which matters for trying every receiver's key on a received code.
std::uint32_t keeloqDecrypt(std::uint32_t block, std::uint64_t key) {
    std::uint32_t x = block;
    for (int group = 0; group < kRounds / 8; ++group) {
        // Rounds 8g .. 8g+7 use key bits 15-8g .. 8-8g (mod 64): one key byte.
        const auto keyByte = static_cast<std::uint32_t>(key >> (8 * ((1 - group) & 7)));
        // Bit 7-i of each word is the state bit that round i of the group sees.
        const std::uint32_t a = x >> 23; // bit 30
        const std::uint32_t b = x >> 18; // bit 25
        const std::uint32_t c = x >> 12; // bit 19
        const std::uint32_t d = x >> 1;  // bit 8
        const std::uint32_t g = d ^ (a & c) ^ (b & c) ^ (c & d) ^ (a & b & d) ^ (a & b & c);
        std::uint32_t h = ~(a ^ b ^ d ^ (a & d) ^ (a & c)) & 0xFFu;
        std::uint32_t bits = (g ^ (x >> 24) ^ (x >> 8) ^ keyByte) & 0xFFu;
        // Round 0 takes the current bit 0; after that the chain stays inside the byte.
        bits ^= h & (x << 7) & 0x80u;
        h &= 0x7Fu;
        bits ^= h & (bits >> 1);
        h &= h >> 1;
        bits ^= h & (bits >> 2);
        h &= h >> 2;
        bits ^= h & (bits >> 4);
        x = (x << 8) | bits;
    }
    return x;
}

std::uint64_t keyFromBytes(const Key64& bytes) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        key |= std::uint64_t{bytes[i]} << (8 * i);
    return key;
}

Key64 keyToBytes(std::uint64_t key) {
    Key64 bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(key >> (8 * i));
    return bytes;
}

std::uint32_t blockFromBytes(std::span<const std::uint8_t, 4> bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

void blockToBytes(std::uint32_t block, std::span<std::uint8_t, 4> bytes) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(block >> (8 * i));
}

void keeloqEncryptInPlace(std::span<std::uint8_t, 4> block, const Key64& key) {
    blockToBytes(keeloqEncrypt(blockFromBytes(block), keyFromBytes(key)), block);
}

} // namespace torvalink::programmer
