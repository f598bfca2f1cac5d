/*
 * Translates between the programming form's eight entry selectors and a record's eight entry
 * slots, builds the record to write from a RecordRequest, and turns a record read back into
 * changes for the form. Both directions go through selectorSlots, so the two slot maps alone tie
 * cb1..cb8 to slots. buildProgrammingRecord asks the CipherBuffers to set up a key before copying
 * its working key. readBackFill decodes a record's key through the same buffers to find its
 * receiver number.
 */
#include "programmer/record_building.h"

#include <string>

namespace torvalink::programmer {

namespace {

// The index is the selector and the value the 0-based slot: with two buttons cb1 lands in slot 8,
// cb4 in slot 2 and cb5 in slot 1.
constexpr std::array<std::size_t, 8> kTwoButtonSlots{7, 5, 3, 1, 0, 2, 4, 6};
// Four buttons map cb1..cb5 straight to slots 1..5, then swap: cb6 fills slot 7 and cb7 slot 6.
constexpr std::array<std::size_t, 8> kFourButtonSlots{0, 1, 2, 3, 4, 6, 5, 7};
constexpr std::size_t kLocalSlot = 7; // a local transmitter carries cb4 in slot 8
constexpr std::size_t kCb4 = 3;

std::uint8_t slotValue(int item) {
    // Item 0, negatives and anything above kMaxEntry all become the inactive marker, so a slot
    // holds only 1..kMaxEntry or kInactiveSlot.
    return item >= 1 && item <= kMaxEntry ? static_cast<std::uint8_t>(item) : kInactiveSlot;
}

std::uint8_t byteOf(std::uint32_t value, int shift) {
    // The cast keeps only the low eight bits, so byteOf(0x0ABCDEF1, 16) is 0xBC.
    return static_cast<std::uint8_t>(value >> shift);
}

} // namespace

const std::array<std::size_t, 8>& selectorSlots(ButtonLayout layout) {
    // Every layout other than TwoButton, None included, uses the four-button map.
    return layout == ButtonLayout::TwoButton ? kTwoButtonSlots : kFourButtonSlots;
}

const EntrySelectors& defaultSelectors(ButtonLayout layout) {
    static constexpr EntrySelectors kFourButton = {4, 3, 2, 1, 2, 4, 6, 8};
    static constexpr EntrySelectors kTwoButton = {7, 5, 3, 1, 2, 4, 6, 8};
    // None gets the two-button defaults here, unlike in selectorSlots.
    return layout == ButtonLayout::FourButton ? kFourButton : kTwoButton;
}

EntrySlots slotsFromSelectors(const EntrySelectors& selectors, ButtonLayout layout) {
    EntrySlots slots{};
    const auto& map = selectorSlots(layout);
    // Example, two-button layout: cb1 = 7 writes slots[7] = 7, and cb2 = 0 writes the inactive
    // marker into slots[5].
    for (std::size_t i = 0; i < selectors.size(); ++i)
        slots[map[i]] = slotValue(selectors[i]);
    return slots;
}

EntrySelectors selectorsFromSlots(const EntrySlots& slots, ButtonLayout layout) {
    EntrySelectors selectors{};
    const auto& map = selectorSlots(layout);
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        const std::uint8_t value = slots[map[i]];
        // The inverse of slotValue: an inactive slot or a 0 reads back as selector 0.
        selectors[i] = value >= 1 && value <= kMaxEntry ? value : 0;
    }
    return selectors;
}

Result<ProgrammingRecord> buildProgrammingRecord(const RecordRequest& q, CipherBuffers& buffers) {
    // The first failing check is the one reported, so a form missing both kind and layout asks for
    // the kind.
    if (q.kindIndex < kKindIndexLocal || q.kindIndex > kKindIndexWithPosition)
        return makeError("choose the kind of transmitter first");
    if (q.layout == ButtonLayout::None)
        return makeError("choose the button layout first");
    const bool local = q.kindIndex == kKindIndexLocal;
    if (!local && q.receiverNumber < 0)
        return makeError("a remote transmitter needs the receiver it is for");
    // The position is checked only for the kind with position; the first-free kind ignores
    // q.position.
    if (q.kindIndex == kKindIndexWithPosition && (q.position < 0 || q.position > kMaxPosition))
        return makeError("the position must be between 0 and " + std::to_string(kMaxPosition));

    const std::uint32_t s = q.serialSource;
    ProgrammingRecord r;
    // Must run before workingKey() is read: a local record takes the key for 0, a remote one the
    // key for its receiver number.
    buffers.WprowadzDecryptionKey(local ? 0 : 1, true, local ? 0 : q.receiverNumber);
    r.key = buffers.workingKey();
    if (local) {
        r.kind = static_cast<std::uint8_t>(TransmitterKind::Local);
        // Only the low nibble of the top byte is kept, so the serial is 28 bits: 0x1ABCDEF1 yields
        // 0x0A, 0xBC, 0xDE, 0xF1.
        r.serialByte2 = byteOf(s, 24) & 0x0F;
        r.serialByte3 = byteOf(s, 16);
        r.serialByte4 = byteOf(s, 8);
        r.serialByte5 = byteOf(s, 0);
        // A local record enables only slot 8, filled from cb4; the other selectors and the layout
        // are ignored.
        r.entrySlots.fill(kInactiveSlot);
        r.entrySlots[kLocalSlot] = slotValue(q.selectors[kCb4]);
        return r;
    }

    // When a read-back transmitter is reused, its serial bytes and counter replace the serial
    // source; otherwise the counter starts at 0.
    const Todczyt_odb* reuse = q.reuse ? &*q.reuse : nullptr;
    r.counter = reuse ? static_cast<std::uint16_t>(reuse->licznik) : 0;
    r.serialByte3 = reuse ? reuse->numer_seryjny3 & 0x0F : byteOf(s, 16) & 0x0F;
    const std::uint8_t byte4 = reuse ? reuse->numer_seryjny4 : byteOf(s, 8);
    if (q.kindIndex == kKindIndexFirstFree) {
        r.kind = static_cast<std::uint8_t>(TransmitterKind::RemoteFirstFree);
        r.serialByte2 = kFirstFreeMarker;
        r.serialByte4 = byte4;
        r.serialByte5 = reuse ? reuse->numer_seryjny5 : byteOf(s, 0);
    } else {
        const auto p = static_cast<std::uint32_t>(q.position);
        r.kind = static_cast<std::uint8_t>(TransmitterKind::RemoteWithPosition);
        r.serialByte2 = 0;
        // The top five bits of byte 4 come from the serial, the low three take position bits
        // 8..10, and byte 5 takes the low eight: position 1000 (0x3E8) gives low bits 3 and byte 5
        // 0xE8.
        r.serialByte4 = static_cast<std::uint8_t>((byte4 & 0xF8) | ((p >> 8) & 0x07));
        r.serialByte5 = byteOf(p, 0);
    }
    r.entrySlots = slotsFromSelectors(q.selectors, q.layout);
    return r;
}

ReadBackFill readBackFill(const ProgrammingRecordBytes& echo, ButtonLayout layout,
                          std::span<const std::int32_t> receiverNumbers, CipherBuffers& buffers) {
    ReadBackFill fill;
    const auto parsed = ProgrammingRecord::fromBytes(echo);
    const ProgrammingRecord& record = *parsed; // 27 bytes: never refused
    switch (static_cast<TransmitterKind>(record.kind)) {
    case TransmitterKind::Local:
        fill.kindIndex = kKindIndexLocal;
        fill.position = 0;
        return fill;
    case TransmitterKind::Manager:
        fill.kindIndex = kKindIndexNone;
        // A manager record carries a 32-bit number in bytes 2..5, most significant first; the
        // 64-bit type keeps values above INT32_MAX positive.
        fill.position = std::int64_t{echo[2]} << 24 | std::int64_t{echo[3]} << 16 |
                        std::int64_t{echo[4]} << 8 | echo[5];
        return fill;
    case TransmitterKind::RemoteFirstFree:
    case TransmitterKind::RemoteWithPosition:
        break;
    default:
        // An unrecognised kind byte leaves the whole form unchanged.
        return fill;
    }
    const std::uint32_t n = buffers.odkodujDKey(std::span<const std::uint8_t, 8>(record.key));
    fill.receiverNumber = n;
    // No break: when several candidates share the number, the last one's index is kept.
    for (std::size_t i = 0; i < receiverNumbers.size(); ++i)
        if (receiverNumbers[i] >= 0 && static_cast<std::uint32_t>(receiverNumbers[i]) == n)
            fill.receiverIndex = i;
    if (!fill.receiverIndex) {
        // Nothing else is filled, so the form keeps its kind, position and selectors.
        fill.unknownReceiver = true;
        return fill;
    }
    fill.identity = Todczyt_odb::fromRecord(record, n);
    const bool withPosition =
        record.kind == static_cast<std::uint8_t>(TransmitterKind::RemoteWithPosition);
    fill.kindIndex = withPosition ? kKindIndexWithPosition : kKindIndexFirstFree;
    fill.position = withPosition ? record.position() : 0;
    // The selectors are read through the caller's current layout, not one taken from the record.
    fill.selectors = selectorsFromSlots(record.entrySlots, layout);
    return fill;
}

} // namespace torvalink::programmer
