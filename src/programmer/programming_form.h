#pragma once

// What the programming view's form holds, as the rules outside the window see
// it: the transmitter kind, the receiver, the position and the entry selectors.
// The programming log hands an entry back in this shape; a read-back record
// fills parts of it.

#include <array>
#include <string>

namespace torvalink::programmer {

// Indexes of the kind selector (comRodzajPilota).
inline constexpr int kKindIndexLocal = 0;
inline constexpr int kKindIndexFirstFree = 1;
inline constexpr int kKindIndexWithPosition = 2;
// A manager read back: the selector shows no valid choice.
inline constexpr int kKindIndexNone = 3;

// The transmitter's buttons: two buttons pressed up to four times, or four buttons.
enum class ButtonLayout { None, TwoButton, FourButton };

// Item indexes of the entry selectors cb1..cb8: 0 inactive, k entry k (1..99).
using EntrySelectors = std::array<int, 8>;
inline constexpr int kMaxEntry = 99;

struct ProgrammingForm {
    int kindIndex = kKindIndexWithPosition;
    std::string receiverNumber; // eight digits; empty: no receiver chosen
    int position = 1;           // edtPozycja_NrManagera
    EntrySelectors selectors{};
};

} // namespace torvalink::programmer
