#pragma once

// The KeeLoq block cipher: 32-bit blocks, 64-bit keys, 528 rounds. Key bit k is
// bit k of the 64-bit number; in byte form both block and key are stored least
// significant byte first.

#include "common/installation_settings.h"

#include <cstdint>
#include <span>

namespace torvalink::programmer {

using BlockBytes = std::array<std::uint8_t, 4>;

std::uint32_t keeloqEncrypt(std::uint32_t block, std::uint64_t key);
std::uint32_t keeloqDecrypt(std::uint32_t block, std::uint64_t key);

std::uint64_t keyFromBytes(const Key64& bytes);
Key64 keyToBytes(std::uint64_t key);
std::uint32_t blockFromBytes(std::span<const std::uint8_t, 4> bytes);
void blockToBytes(std::uint32_t block, std::span<std::uint8_t, 4> bytes);

// Enciphers four bytes in place with a key in byte form (the configuration
// frames' block).
void keeloqEncryptInPlace(std::span<std::uint8_t, 4> block, const Key64& key);

} // namespace torvalink::programmer
