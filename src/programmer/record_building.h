#pragma once

// Building the programming record from the programming form, and filling the
// form from a record read back out of a transmitter. The programming view and
// `torvalink-cli record build` both go through here.

#include "common/result.h"
#include "programmer/cipher_buffers.h"
#include "programmer/programming_form.h"
#include "programmer/programming_record.h"

#include <cstdint>
#include <optional>
#include <span>

namespace torvalink::programmer {

// The largest position a remote transmitter with position number can carry (11 bits).
inline constexpr std::int32_t kMaxPosition = 2047;

// The slot (0-based, slot 1 = index 0) that each selector cb1..cb8 fills.
const std::array<std::size_t, 8>& selectorSlots(ButtonLayout layout);

// The entries cb1..cb8 offer when a layout is chosen.
const EntrySelectors& defaultSelectors(ButtonLayout layout);

// Selector item index k (1..99) writes k, anything else 0xFF (inactive).
EntrySlots slotsFromSelectors(const EntrySelectors& selectors, ButtonLayout layout);
// The other way: a slot's value is the item index, 0 when inactive or not an entry.
EntrySelectors selectorsFromSlots(const EntrySlots& slots, ButtonLayout layout);

struct RecordRequest {
    int kindIndex = kKindIndexWithPosition;
    ButtonLayout layout = ButtonLayout::FourButton;
    EntrySelectors selectors{};
    // The serial source: the pending time-based serial (0 when none is
    // pending), or for the kind with position a random number below 2^28.
    std::uint32_t serialSource = 0;
    std::int32_t receiverNumber = -1; // -1: none chosen
    std::int32_t position = -1;
    // The transmitter read back, when the record is for the same transmitter:
    // its serial bytes and counter are kept.
    std::optional<Todczyt_odb> reuse;
};

// The record the programming view writes. Refuses a kind that cannot be
// programmed, a remote kind without a receiver, a position outside 0..2047 for
// the kind with position, and a form without a button layout.
Result<ProgrammingRecord> buildProgrammingRecord(const RecordRequest& request,
                                                 CipherBuffers& buffers);

// What a record read back changes in the programming form.
struct ReadBackFill {
    std::optional<int> kindIndex;
    std::optional<std::int64_t> position; // the manager number may exceed an int
    std::optional<EntrySelectors> selectors;
    // Remote kinds: the receiver the record's key belongs to.
    std::int64_t receiverNumber = -1;
    // Index into the candidate list of the last receiver with that number.
    std::optional<std::size_t> receiverIndex;
    // Set when the receiver was found: the next programming keeps this identity.
    std::optional<Todczyt_odb> identity;
    // A remote record whose receiver is not among the candidates.
    bool unknownReceiver = false;
};

// The fill rules by the record's kind byte; `receiverNumbers` are the present
// receivers (negative: not a number, skipped).
ReadBackFill readBackFill(const ProgrammingRecordBytes& echo, ButtonLayout layout,
                          std::span<const std::int32_t> receiverNumbers, CipherBuffers& buffers);

} // namespace torvalink::programmer
