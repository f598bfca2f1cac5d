#pragma once

// Which keys the transmitters use and how a per-receiver key is derived from a
// receiver number, in the two byte layouts: as deciphering consumes it and as a
// programming record stores it.

#include "common/installation_settings.h"

#include <cstdint>

namespace torvalink::programmer {

// The part of the installation settings the transmitter cipher needs.
struct CipherKeys {
    Key64 makerKey{};
    Key64 receiverMasks{}; // M0..M7
    Key64 ownFormatKey{};
    std::uint8_t ownFormatTagA = 0;
    std::uint8_t ownFormatTagB = 0;
};

CipherKeys cipherKeysFrom(const InstallationSettings& settings);

inline constexpr std::int64_t kHighestReceiverNumber = 99999999;

// Key source byte i = N[i mod 4] ^ M_i, N the receiver number clamped to
// 0..99999999 (least significant byte first).
Key64 receiverKeySource(std::int64_t receiverNumber, const Key64& masks);

// The layout a programming record stores: K_i = S_((i + 6) mod 8).
Key64 toRecordLayout(const Key64& source);
Key64 fromRecordLayout(const Key64& recordKey);

// The receiver number a key source was derived from (only S0..S3 count); any
// other key gives an arbitrary number.
std::uint32_t receiverNumberFromKeySource(const Key64& source, const Key64& masks);

} // namespace torvalink::programmer
