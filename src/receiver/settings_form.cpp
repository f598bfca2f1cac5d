#include "receiver/settings_form.h"

#include "database/receiver_edits.h"
#include "receiver/receiver_protocol.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace torvalink::receiver {

std::uint16_t relayValue(int modeIndex, std::int32_t seconds) {
    if (modeIndex == kBistable)
        return kRelayBistable;
    if (modeIndex == kHoldToRun)
        return kRelayHoldToRun;
    return static_cast<std::uint16_t>(std::clamp(seconds, 0, 0xFFFF));
}

RelayChoice relayChoice(std::int32_t value) {
    if (value == kRelayBistable)
        return {kBistable, kRelayTimeMin};
    if (value == kRelayHoldToRun)
        return {kHoldToRun, kRelayTimeMin};
    return {kMonostable, std::clamp(value, kRelayTimeMin, kRelayTimeMax)};
}

ReceiverSettings settingsWithinRange(const ReceiverSettings& settings) {
    constexpr auto kLongestTime = static_cast<std::uint16_t>(kRelayTimeMax);
    constexpr auto kLastEntry = static_cast<std::uint8_t>(kEntryMax);
    ReceiverSettings s = settings;
    for (std::uint16_t* relay : {&s.relay1, &s.relay2})
        if (*relay > kRelayHoldToRun)
            *relay = kLongestTime;
    s.entry1 = std::min(s.entry1, kLastEntry);
    s.entry2 = std::min(s.entry2, kLastEntry);
    return s;
}

NumberFields numberFields(std::uint32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09u", static_cast<unsigned>(number));
    const std::string text(digits);
    // The last eight digits; a number past eight digits shows its low ones.
    return splitReceiverNumber(std::string_view(text).substr(text.size() - 8));
}

std::optional<std::uint32_t> numberOfFields(const NumberFields& fields) {
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& text = fields[i];
        if (text.empty() || text.size() > kNumberFieldWidths[i] ||
            text.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        number = number * (i == 0 ? 1u : 1000u) + fieldNumber(text);
    }
    return number;
}

std::string padDigits(std::string_view digits, std::size_t width) {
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
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].size() != kNumberFieldWidths[i])
            return false;
    return isReceiverNumber(joinNumberFields(fields));
}

std::uint32_t fieldNumber(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

SettingsForm settingsForm(const ReceiverSettings& settings) {
    SettingsForm form;
    form.opis = settings.description;
    form.numer = numberFields(settings.number);
    const RelayChoice relays[2] = {relayChoice(settings.relay1), relayChoice(settings.relay2)};
    for (std::size_t i = 0; i < 2; ++i) {
        form.mode[i] = relays[i].modeIndex;
        form.time[i] = std::to_string(relays[i].seconds);
    }
    form.entry = {std::to_string(settings.entry1), std::to_string(settings.entry2)};
    return form;
}

std::optional<ReceiverSettings> receiverSettings(const SettingsForm& form) {
    const auto number = numberOfFields(form.numer);
    if (!number)
        return std::nullopt;
    ReceiverSettings s;
    s.number = *number;
    s.relay1 = relayValue(form.mode[0], static_cast<std::int32_t>(fieldNumber(form.time[0])));
    s.relay2 = relayValue(form.mode[1], static_cast<std::int32_t>(fieldNumber(form.time[1])));
    s.entry1 = static_cast<std::uint8_t>(fieldNumber(form.entry[0]));
    s.entry2 = static_cast<std::uint8_t>(fieldNumber(form.entry[1]));
    s.description = form.opis;
    return s;
}

bool SettingsDifferences::anyBesidesServiceCode() const {
    const auto any = [](const auto& flags) {
        return std::any_of(flags.begin(), flags.end(), [](bool b) { return b; });
    };
    return opis || any(numer) || any(mode) || any(time) || any(entry);
}

SettingsDifferences compareSettings(const SettingsForm& current, const SettingsForm& next) {
    // A letter the receiver cannot hold would otherwise differ after every transfer.
    const auto stored = [](const std::string& text) {
        return textAsSent(text, kDescriptionLength);
    };
    SettingsDifferences d;
    d.opis = stored(current.opis) != stored(next.opis);
    for (std::size_t i = 0; i < 3; ++i)
        d.numer[i] = current.numer[i] != next.numer[i];
    for (std::size_t i = 0; i < 2; ++i) {
        d.mode[i] = current.mode[i] != next.mode[i];
        d.time[i] = current.time[i] != next.time[i];
        d.entry[i] = current.entry[i] != next.entry[i];
    }
    d.serviceCode = current.serviceCode != next.serviceCode;
    return d;
}

} // namespace torvalink::receiver
