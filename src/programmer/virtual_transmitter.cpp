#include "programmer/virtual_transmitter.h"

#include "programmer/assignment_code.h"
#include "programmer/decryption_key.h"
#include "programmer/keeloq.h"

namespace torvalink::programmer {

std::uint8_t assignmentCodeForSlots(const EntrySlots& entrySlots) {
    // Button values 2, 4, 8, 1 sit in slots 4, 3, 2, 1.
    return assignmentCodeFor({entrySlots[3], entrySlots[2], entrySlots[1], entrySlots[0]});
}

std::uint32_t VirtualTransmitter::broadcastSerial() const {
    const std::uint32_t serial = m_record.serialNumber();
    if (!isRemoteKind(m_record.kind))
        return serial;
    return serial | std::uint32_t{assignmentCodeForSlots(m_record.entrySlots)} << 20;
}

ReceivedCodeBytes VirtualTransmitter::press(std::uint8_t buttons) {
    ++m_record.counter;
    const std::uint32_t serial = broadcastSerial();
    ReceivedCode code;
    code.bytes[4] = static_cast<std::uint8_t>(serial);
    code.bytes[5] = static_cast<std::uint8_t>(serial >> 8);
    code.bytes[6] = static_cast<std::uint8_t>(serial >> 16);
    code.bytes[7] = static_cast<std::uint8_t>(((serial >> 24) & 0x0Fu) | (buttons & 0x0Fu) << 4);
    HoppingFields hopping;
    hopping.counter = m_record.counter;
    hopping.check = code.checkByte();
    hopping.kind = static_cast<std::uint8_t>(m_record.kind & 0x0Fu);
    hopping.buttons = static_cast<std::uint8_t>(buttons & 0x0Fu);
    const std::uint64_t key = keyFromBytes(fromRecordLayout(m_record.key));
    blockToBytes(keeloqEncrypt(hopping.toBlock(), key),
                 std::span<std::uint8_t, 4>(code.bytes.data(), 4));
    return code.bytes;
}

} // namespace torvalink::programmer
