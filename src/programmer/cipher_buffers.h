#pragma once

// The deciphering state of one window: key source, working key, code buffer and
// working block. Each window that deciphers owns its own instance; nothing is
// shared between instances. The buffers keep whatever the last call left in
// them, so every decryption is preceded by loading a key.

#include "programmer/decryption_key.h"
#include "programmer/keeloq.h"
#include "programmer/received_code.h"

#include <cstdint>
#include <span>

namespace torvalink::programmer {

class CipherBuffers {
public:
    explicit CipherBuffers(const CipherKeys& keys) : m_keys(keys) {}

    // Rodzaj 0: the maker key (NumerOdbiornika ignored); otherwise the key of
    // that receiver number, clamped to 0..99999999. Kodowanie false lays the key
    // out for deciphering, true as a programming record stores it.
    void WprowadzDecryptionKey(std::uint8_t Rodzaj, bool Kodowanie, std::int64_t NumerOdbiornika);

    // Deciphers code buffer bytes 0..3 in place; bytes 4.. stay as they are.
    void Decrypt();
    // Deciphers the working block in place.
    void DecryptVelmora();

    // The receiver number behind the eight key bytes of a read-back programming
    // record (R14..R21). Leaves the unrotated key in the key source. Kodowanie is
    // not used: records always hold the rotated layout.
    std::uint32_t odkodujDKey(std::span<const std::uint8_t, 8> recordKey, bool Kodowanie = true);

    const CipherKeys& keys() const { return m_keys; }
    const Key64& keySource() const { return m_keySource; }
    const Key64& workingKey() const { return m_workingKey; }
    void setWorkingKey(const Key64& key) { m_workingKey = key; }
    ReceivedCodeBytes& codeBuffer() { return m_code; }
    const ReceivedCodeBytes& codeBuffer() const { return m_code; }
    BlockBytes& workingBlock() { return m_block; }
    const BlockBytes& workingBlock() const { return m_block; }

private:
    CipherKeys m_keys;
    Key64 m_keySource{};
    Key64 m_workingKey{};
    ReceivedCodeBytes m_code{};
    BlockBytes m_block{};
};

} // namespace torvalink::programmer
