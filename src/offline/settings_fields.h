#pragma once

// Rules of the receiver settings as the editors show them: the relay value
// behind a mode list and a time field, and the receiver number kept in three
// digit fields of 2, 3 and 3 characters.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvalink::offline {

// Items of the relay mode lists.
enum RelayMode : int { kBistable = 0, kMonostable = 1, kHoldToRun = 2 };

inline constexpr std::int32_t kRelayBistableValue = 0;
inline constexpr std::int32_t kRelayHoldToRunValue = 999;
inline constexpr std::int32_t kRelayTimeMin = 1;
inline constexpr std::int32_t kRelayTimeMax = 998;

// Item 0 gives 0, item 2 gives 999, any other item (or none, -1) the time.
std::int32_t encodeRelay(int modeIndex, std::int32_t seconds);

struct RelayChoice {
    int modeIndex;
    std::int32_t seconds; // within 1..998
};
// 0 is bistable and 999 hold-to-run, both with the time 1; anything else is
// monostable with that time, kept within range.
RelayChoice decodeRelay(std::int32_t value);

inline constexpr std::array<std::size_t, 3> kNumberFieldWidths{2, 3, 3};
using NumberFields = std::array<std::string, 3>;

// Leading zeros up to the width: "" gives "000", "7" gives "007".
std::string padDigits(std::string_view digits, std::size_t width);
NumberFields padNumberFields(const NumberFields& fields);
std::string joinNumberFields(const NumberFields& fields);
// Characters 1-2, 3-5 and 6-8; a shorter number gives shorter or empty fields.
NumberFields splitReceiverNumber(std::string_view number);
// Eight digits in fields of 2, 3 and 3, as a transfer needs.
bool numberFieldsComplete(const NumberFields& fields);

// "01234567-Gate": the padded number and the description, with characters
// that cannot stand in a file name replaced in both, so neither chooses a
// folder.
std::string proposedFileName(std::string_view paddedNumber, std::string_view description);

} // namespace torvalink::offline
