#pragma once

// KeeLoq decryption of one block under many keys at once, bit-sliced: bit i
// of every word belongs to key i of a batch, so one word operation does a
// round step for all of them. Identifying a received code tries the key of
// every receiver in the database; this is what keeps that within a few
// milliseconds for ten thousand receivers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace torvalink::programmer {

// The indexes of `keys` under which the deciphered block has the `wanted` value
// in the bits of `care`, in ascending order.
std::vector<std::size_t> keeloqDecryptMatching(std::uint32_t block,
                                               std::span<const std::uint64_t> keys,
                                               std::uint32_t care, std::uint32_t wanted);

} // namespace torvalink::programmer
