#pragma once

// A transmitter as the programmer sees it: it holds the programming record last
// written into it and, for each button press, sends the 9-byte code that the
// programmer hands over. Used by the programmer simulator and by tests.
//
// What it broadcasts:
// - hopping part: counter, check byte, the record's kind and the buttons,
//   enciphered with the record's key (the counter goes up by one per press and
//   is kept in the record, so reading back shows the presses);
// - serial field: local, manager and other kinds the 28 bits of R2..R5; remote
//   kinds the 20 bits of R3..R5 (with position: the position in bits 0..10)
//   and the assignment code in bits 20..27.
//
// The assignment code is derived from entry slots 1..4 read as the four-button
// layout (button value 1 = slot 1, 8 = slot 2, 4 = slot 3, 2 = slot 4): the set
// code when the four entries are different members of 1..10 that rise in button
// order 2, 4, 8, 1; otherwise the block code when they are 4k+1..4k+4 in that
// order; otherwise 0. So under the code each single button opens its slot's entry.

#include "programmer/programming_record.h"
#include "programmer/received_code.h"

#include <cstdint>

namespace torvalink::programmer {

std::uint8_t assignmentCodeForSlots(const EntrySlots& slots);

class VirtualTransmitter {
public:
    explicit VirtualTransmitter(const ProgrammingRecord& record) : m_record(record) {}

    const ProgrammingRecord& record() const { return m_record; }
    void program(const ProgrammingRecord& record) { m_record = record; }

    // The serial field the transmitter broadcasts (28 bits).
    std::uint32_t broadcastSerial() const;

    // Presses buttons (a value 0..15; several bits for several buttons held).
    ReceivedCodeBytes press(std::uint8_t buttons);

private:
    ProgrammingRecord m_record;
};

} // namespace torvalink::programmer
