#include "programmer/decryption_key.h"

#include <algorithm>

namespace torvalink::programmer {

CipherKeys cipherKeysFrom(const InstallationSettings& settings) {
    return CipherKeys{settings.makerKey, settings.receiverMasks, settings.ownFormatKey,
                      settings.ownFormatTagA, settings.ownFormatTagB};
}

Key64 receiverKeySource(std::int64_t receiverNumber, const Key64& masks) {
    const auto n = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(receiverNumber, 0, kHighestReceiverNumber));
    Key64 source{};
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>((n >> (8 * (i % 4))) ^ masks[i]);
    return source;
}

Key64 toRecordLayout(const Key64& source) {
    Key64 key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = source[(i + 6) % 8];
    return key;
}

Key64 fromRecordLayout(const Key64& recordKey) {
    Key64 source{};
    for (std::size_t i = 0; i < source.size(); ++i)
        source[(i + 6) % 8] = recordKey[i];
    return source;
}

std::uint32_t receiverNumberFromKeySource(const Key64& source, const Key64& masks) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        n |= std::uint32_t{static_cast<std::uint8_t>(source[i] ^ masks[i])} << (8 * i);
    return n;
}

} // namespace torvalink::programmer
