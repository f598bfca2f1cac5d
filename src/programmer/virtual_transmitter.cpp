#include "programmer/virtual_transmitter.h"

#include "programmer/decryption_key.h"
#include "programmer/keeloq.h"

#include <algorithm>

namespace torvalink::programmer {

std::uint8_t mainAssignmentCode(const EntrySlots& slots) {
    std::array<int, 4> entries{slots[0], slots[1], slots[2], slots[3]};
    std::sort(entries.begin(), entries.end());
    // A code's entries rise in its button order 2, 4, 8, 1.
    return assignmentCodeFor(entries);
}

std::optional<std::size_t> pressedSlot(ButtonLayout layout, std::uint8_t buttons, int times) {
    if (layout == ButtonLayout::TwoButton) {
        if (times < 1 || times > 4 || (buttons != 2 && buttons != 4))
            return std::nullopt;
        const std::size_t slot = 2 * static_cast<std::size_t>(times) - (buttons == 2 ? 1 : 2);
        return slot;
    }
    switch (buttons) {
    case 1:
        return 0;
    case 8:
        return 1;
    case 4:
        return 2;
    case 2:
        return 3;
    default:
        return std::nullopt;
    }
}

CodedEntry remoteBroadcast(const EntrySlots& slots, ButtonLayout layout, std::uint8_t buttons,
                           int times) {
    const auto slot = pressedSlot(layout, buttons, times);
    if (slot && slots[*slot] != kInactiveSlot)
        if (const auto coded = codeOpening(slots[*slot], mainAssignmentCode(slots)))
            return *coded;
    return {0, buttons};
}

ReceivedCodeBytes VirtualTransmitter::press(std::uint8_t buttons, int times) {
    ++m_record.counter;
    buttons &= 0x0Fu;
    std::uint32_t serial = m_record.serialNumber();
    if (isRemoteKind(m_record.kind)) {
        const CodedEntry sent = remoteBroadcast(m_record.entrySlots, m_layout, buttons, times);
        serial |= std::uint32_t{sent.code} << 20;
        buttons = sent.buttonValue;
    }
    ReceivedCode code;
    code.bytes[4] = static_cast<std::uint8_t>(serial);
    code.bytes[5] = static_cast<std::uint8_t>(serial >> 8);
    code.bytes[6] = static_cast<std::uint8_t>(serial >> 16);
    code.bytes[7] = static_cast<std::uint8_t>(((serial >> 24) & 0x0Fu) | buttons << 4);
    HoppingFields hopping;
    hopping.counter = m_record.counter;
    hopping.check = code.checkByte();
    hopping.kind = static_cast<std::uint8_t>(m_record.kind & 0x0Fu);
    hopping.buttons = buttons;
    const std::uint64_t key = keyFromBytes(fromRecordLayout(m_record.key));
    blockToBytes(keeloqEncrypt(hopping.toBlock(), key),
                 std::span<std::uint8_t, 4>(code.bytes.data(), 4));
    return code.bytes;
}

} // namespace torvalink::programmer
