#pragma once

// What "programming again" from the programming log hands to the programming
// view: the form filled as the entry was programmed, and the transmitter's
// identity so that its serial number and counter are kept.

#include "database/receiver_records.h"
#include "programmer/programming_form.h"
#include "programmer/programming_record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvalink::programmer {

struct LogHandBack {
    std::optional<ProgrammingForm> form; // none when the entry is no longer in the database
    std::uint32_t receiver = 0;          // odczyt_odb.numer_odbiornika
    std::uint32_t serial = 0;            // the entry's serial; bits 0..23 identify the transmitter

    // The view's read-back identity with this transmitter's; the counter stays.
    Todczyt_odb identity(Todczyt_odb current) const;
};

// The form an entry was programmed with, for this receiver. A wired entry
// stores the gaps between the four buttons' entries; a wireless one each
// selector's item. An item that is negative or beyond the list becomes
// inactive; a position that is no number becomes 1, the field's minimum (the
// 0 of a transmitter without a position stays 0).
ProgrammingForm logForm(const std::string& receiverNumber, const TransmitterEntry& entry);

// Nullopt when the selected serial or the receiver number is not a number:
// then there is nothing to hand back (no entry was selected yet).
std::optional<LogHandBack> logHandBack(const std::string& receiverNumber,
                                       const std::string& selectedSerial,
                                       const TransmitterEntry* entry);

} // namespace torvalink::programmer
