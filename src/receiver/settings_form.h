#pragma once

// The receiver-settings form as every editor shows it (the online panel, the
// offline panel and both groups of the summary): relay mode lists beside a
// time field, the receiver number in three digit fields of 2, 3 and 3
// characters, two entry numbers and the service code, and the conversions
// between these fields and the settings a receiver or a file holds.

#include "receiver/receiver_protocol.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvalink::receiver {

// Items of the relay mode lists.
enum RelayMode : int { kBistable = 0, kMonostable = 1, kHoldToRun = 2 };

inline constexpr std::int32_t kRelayTimeMin = 1;
inline constexpr std::int32_t kRelayTimeMax = 998;
inline constexpr int kEntryMax = 99;

// Item 0 gives 0, item 2 gives 999, any other item (or none, -1) the time.
std::uint16_t relayValue(int modeIndex, std::int32_t seconds);

struct RelayChoice {
    int modeIndex;
    std::int32_t seconds; // within 1..998
};
// 0 is bistable and 999 hold-to-run, both with the time 1; anything else is
// monostable with that time, kept within range.
RelayChoice relayChoice(std::int32_t value);

// Settings as read from a receiver, within what the editors and the files
// take: a monostable time beyond 998 s reads as 998, an entry number beyond
// 99 as 99. The window shows these and every save of them writes these.
ReceiverSettings settingsWithinRange(const ReceiverSettings& settings);

inline constexpr std::array<std::size_t, 3> kNumberFieldWidths{2, 3, 3};
using NumberFields = std::array<std::string, 3>;

// The fields of a received receiver number: nine digits with leading zeros,
// of which the last eight are shown.
NumberFields numberFields(std::uint32_t number);
// The number the fields stand for: first·1 000 000 + second·1 000 + third.
// Empty when a field is empty, not all digits, or longer than its width.
std::optional<std::uint32_t> numberOfFields(const NumberFields& fields);

// Leading zeros up to the width: "" gives "000", "7" gives "007".
std::string padDigits(std::string_view digits, std::size_t width);
NumberFields padNumberFields(const NumberFields& fields);
std::string joinNumberFields(const NumberFields& fields);
// Characters 1-2, 3-5 and 6-8; a shorter number gives shorter or empty fields.
NumberFields splitReceiverNumber(std::string_view number);
// Eight digits in fields of 2, 3 and 3, as a transfer needs.
bool numberFieldsComplete(const NumberFields& fields);

// Parses the digits of a number field; empty or not a number gives 0.
std::uint32_t fieldNumber(std::string_view text);

// The settings as an editor holds them: texts as typed, mode item indexes.
struct SettingsForm {
    std::string opis;
    NumberFields numer;
    std::array<int, 2> mode{kMonostable, kMonostable}; // -1: no selection
    std::array<std::string, 2> time{"1", "1"};
    std::array<std::string, 2> entry{"1", "0"};
    std::string serviceCode = "0";
};

// Settings a receiver holds (see settingsWithinRange) as the form shows
// them; the service code stays "0".
SettingsForm settingsForm(const ReceiverSettings& settings);
// The settings the form stands for; none when a number field is not its
// digits (numberOfFields).
std::optional<ReceiverSettings> receiverSettings(const SettingsForm& form);

// Which fields of the new settings differ from the current ones.
struct SettingsDifferences {
    bool opis = false;
    std::array<bool, 3> numer{};
    std::array<bool, 2> mode{};
    std::array<bool, 2> time{};
    std::array<bool, 2> entry{};
    bool serviceCode = false;

    bool anyBesidesServiceCode() const;
};
// Descriptions are compared as the receiver stores them.
SettingsDifferences compareSettings(const SettingsForm& current, const SettingsForm& next);

} // namespace torvalink::receiver
