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
//   and an assignment code in bits 20..27.
//
// A remote transmitter makes every press say the entry its record gives that
// function: it sends the assignment code and the button value under which that
// entry is opened. It keeps one code, that of the entries of slots 1..4 (its
// four buttons, or A and B pressed once and twice), while those are four
// different entries one code holds, whatever buttons they sit on; an entry
// outside it goes under the first code that holds it. A press of an inactive
// function, or of several buttons at once, opens nothing: code 0.
//
// Which slot a press starts follows the button layout: four buttons A, B, C, D
// (values 2, 4, 8, 1) start slots 4, 3, 2, 1; on a two-button transmitter A
// (value 2) pressed n times starts slot 2n and B (value 4) slot 2n - 1.

#include "programmer/assignment_code.h"
#include "programmer/programming_form.h"
#include "programmer/programming_record.h"
#include "programmer/received_code.h"

#include <cstdint>
#include <optional>

namespace torvalink::programmer {

// The code a remote transmitter keeps for slots 1..4, 0 when no code holds them.
std::uint8_t mainAssignmentCode(const EntrySlots& slots);

// The slot (0-based) that a press starts, if it starts one.
std::optional<std::size_t> pressedSlot(ButtonLayout layout, std::uint8_t buttons, int times);

// The assignment code and button value a remote transmitter sends for a press.
CodedEntry remoteBroadcast(const EntrySlots& slots, ButtonLayout layout, std::uint8_t buttons,
                           int times);

class VirtualTransmitter {
public:
    explicit VirtualTransmitter(const ProgrammingRecord& record,
                                ButtonLayout layout = ButtonLayout::FourButton)
        : m_record(record), m_layout(layout) {}

    const ProgrammingRecord& record() const { return m_record; }
    void program(const ProgrammingRecord& record) { m_record = record; }

    ButtonLayout layout() const { return m_layout; }
    void setLayout(ButtonLayout layout) { m_layout = layout; }

    // Presses buttons (a value 0..15; several bits for several buttons held),
    // on a two-button transmitter `times` in a row (1..4).
    ReceivedCodeBytes press(std::uint8_t buttons, int times = 1);

private:
    ProgrammingRecord m_record;
    ButtonLayout m_layout;
};

} // namespace torvalink::programmer
