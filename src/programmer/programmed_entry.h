#pragma once

// The entry the database gets for a transmitter just programmed. The
// programming view and `torvalink-cli programmer program` both record it.

#include "database/receiver_edits.h"
#include "programmer/programming_form.h"
#include "programmer/programming_record.h"

#include <optional>
#include <string>

namespace torvalink::programmer {

// None for a local transmitter: it belongs to no receiver. Otherwise the
// form's kind, selectors and position, wireless, `date` as given, and the
// serial the transmitter broadcasts (R3..R5, as a decimal number).
std::optional<ProgrammedTransmitter>
programmedEntry(const ProgrammingForm& form, const ProgrammingRecord& record, std::string date);

} // namespace torvalink::programmer
