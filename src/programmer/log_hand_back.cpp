#include "programmer/log_hand_back.h"

#include "database/programming_log.h"
#include "database/sort_and_filter.h"

namespace torvalink::programmer {

namespace {

int entryItem(long long value) {
    return value >= 0 && value <= kMaxEntry ? static_cast<int>(value) : 0;
}

long long storedValue(const std::string& text) {
    return readWholeNumber(text).value_or(0);
}

} // namespace

Todczyt_odb LogHandBack::identity(Todczyt_odb current) const {
    current.numer_odbiornika = receiver;
    current.numer_seryjny5 = static_cast<std::uint8_t>(serial & 0xFF);
    current.numer_seryjny4 = static_cast<std::uint8_t>((serial >> 8) & 0xFF);
    current.numer_seryjny3 = static_cast<std::uint8_t>((serial >> 16) & 0xFF);
    current.numer_seryjny2 = 0;
    return current;
}

ProgrammingForm logForm(const std::string& receiverNumber, const TransmitterEntry& entry) {
    ProgrammingForm form;
    form.receiverNumber = receiverNumber;
    const auto kind = readWholeNumber(entry.kr);
    form.kindIndex = kind && *kind >= kKindIndexLocal && *kind <= kKindIndexWithPosition
                         ? static_cast<int>(*kind)
                         : kKindIndexWithPosition;
    const auto position = readWholeNumber(entry.nrp);
    form.position =
        position && *position >= 0 && *position <= INT32_MAX ? static_cast<int>(*position) : 1;

    if (isWiredEntry(entry)) {
        // cb4 is button A, cb3 B, cb2 C, cb1 D; the two-button selectors stay inactive.
        long long sum = 0;
        for (std::size_t button = 0; button < 4; ++button) {
            sum += storedValue(entry.cb[button]) + 1;
            form.selectors[3 - button] = entryItem(sum);
        }
        return form;
    }
    for (std::size_t i = 0; i < form.selectors.size(); ++i)
        form.selectors[i] = entryItem(storedValue(entry.cb[i]));
    return form;
}

std::optional<LogHandBack> logHandBack(const std::string& receiverNumber,
                                       const std::string& selectedSerial,
                                       const TransmitterEntry* entry) {
    const auto serial = readWholeNumber(selectedSerial);
    const auto receiver = readWholeNumber(receiverNumber);
    if (!serial || *serial < 0 || !receiver || *receiver < 0 || *receiver > UINT32_MAX)
        return std::nullopt;
    LogHandBack handBack;
    handBack.receiver = static_cast<std::uint32_t>(*receiver);
    handBack.serial = static_cast<std::uint32_t>(*serial & 0xFFFFFF);
    if (entry)
        handBack.form = logForm(receiverNumber, *entry);
    return handBack;
}

} // namespace torvalink::programmer
