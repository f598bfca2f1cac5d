/*
 * Pure helpers between the editors' widgets and stored values. They turn a relay's mode and time
 * into one number and back, split, pad and join the receiver number in fields of 2, 3 and 3, and
 * build a file name from the number and description. The helpers share no state.
 */
#include "offline/settings_fields.h"

#include "database/receiver_edits.h"

#include <algorithm>

namespace torvalink::offline {

std::int32_t encodeRelay(int modeIndex, std::int32_t seconds) {
    if (modeIndex == kBistable)
        return kRelayBistableValue;
    if (modeIndex == kHoldToRun)
        return kRelayHoldToRunValue;
    // Monostable, or no selection, stores the seconds as given, without clamping: mode 1 with 30
    // gives 30.
    return seconds;
}

RelayChoice decodeRelay(std::int32_t value) {
    if (value == kRelayBistableValue)
        return {kBistable, kRelayTimeMin};
    if (value == kRelayHoldToRunValue)
        return {kHoldToRun, kRelayTimeMin};
    // Values out of range are clamped: 1500 shows as monostable 998 and -3 as monostable 1.
    return {kMonostable, std::clamp(value, kRelayTimeMin, kRelayTimeMax)};
}

std::string padDigits(std::string_view digits, std::size_t width) {
    // A field longer than the width is kept whole, not cut: padDigits("12345", 3) gives "12345".
    std::string padded(width > digits.size() ? width - digits.size() : 0, '0');
    padded += digits;
    return padded;
}

NumberFields padNumberFields(const NumberFields& fields) {
    NumberFields padded;
    for (std::size_t i = 0; i < fields.size(); ++i)
        padded[i] = padDigits(fields[i], kNumberFieldWidths[i]);
    return padded;
}

std::string joinNumberFields(const NumberFields& fields) {
    return fields[0] + fields[1] + fields[2];
}

NumberFields splitReceiverNumber(std::string_view number) {
    NumberFields fields;
    // start moves by the full width even past the end of the number. So "1234" gives "12", "34"
    // and "".
    std::size_t start = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (start < number.size())
            fields[i] = std::string(number.substr(start, kNumberFieldWidths[i]));
        start += kNumberFieldWidths[i];
    }
    return fields;
}

bool numberFieldsComplete(const NumberFields& fields) {
    // Digits only: a field filled from a file or the receiver bypasses the typing check.
    return fields[0].size() == 2 && fields[1].size() == 3 && fields[2].size() == 3 &&
           isReceiverNumber(joinNumberFields(fields));
}

std::string proposedFileName(std::string_view paddedNumber, std::string_view description) {
    std::string name;
    for (std::string_view part : {paddedNumber, std::string_view("-"), description}) {
        for (char c : part) {
            const bool unsafe = static_cast<unsigned char>(c) < 0x20 ||
                                std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
            name += unsafe ? '_' : c;
        }
    }
    return name;
}

} // namespace torvalink::offline
