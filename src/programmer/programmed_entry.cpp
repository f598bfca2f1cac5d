#include "programmer/programmed_entry.h"

namespace torvalink::programmer {

std::optional<ProgrammedTransmitter>
programmedEntry(const ProgrammingForm& form, const ProgrammingRecord& record, std::string date) {
    if (form.kindIndex == kKindIndexLocal)
        return std::nullopt;
    TransmitterEntry entry;
    entry.kr = std::to_string(form.kindIndex);
    for (std::size_t i = 0; i < entry.cb.size(); ++i)
        entry.cb[i] = std::to_string(form.selectors[i]);
    entry.nrp = std::to_string(form.position);
    entry.kb.assign(1, '0'); // wireless
    entry.data = std::move(date);
    entry.serial = std::to_string(record.serialByte5 + 256u * record.serialByte4 +
                                  65536u * record.serialByte3);
    return ProgrammedTransmitter{form.receiverNumber, std::move(entry)};
}

} // namespace torvalink::programmer
