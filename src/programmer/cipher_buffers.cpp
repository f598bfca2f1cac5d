#include "programmer/cipher_buffers.h"

#include <algorithm>

namespace torvalink::programmer {

void CipherBuffers::WprowadzDecryptionKey(std::uint8_t Rodzaj, bool Kodowanie,
                                          std::int64_t NumerOdbiornika) {
    m_keySource =
        Rodzaj == 0 ? m_keys.makerKey : receiverKeySource(NumerOdbiornika, m_keys.receiverMasks);
    m_workingKey = Kodowanie ? toRecordLayout(m_keySource) : m_keySource;
}

void CipherBuffers::Decrypt() {
    std::copy_n(m_code.begin(), m_block.size(), m_block.begin());
    DecryptVelmora();
    std::copy(m_block.begin(), m_block.end(), m_code.begin());
}

void CipherBuffers::DecryptVelmora() {
    blockToBytes(keeloqDecrypt(blockFromBytes(m_block), keyFromBytes(m_workingKey)), m_block);
}

std::uint32_t CipherBuffers::odkodujDKey(std::span<const std::uint8_t, 8> recordKey,
                                         bool /*Kodowanie*/) {
    Key64 stored{};
    std::copy(recordKey.begin(), recordKey.end(), stored.begin());
    m_keySource = fromRecordLayout(stored);
    return receiverNumberFromKeySource(m_keySource, m_keys.receiverMasks);
}

} // namespace torvalink::programmer
