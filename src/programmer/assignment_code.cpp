#include "programmer/assignment_code.h"

namespace torvalink::programmer {

namespace {

constexpr int kSetCodes = 210;

// The 210 four-entry sets of 1..10 in lexicographic order, code 1 first.
constexpr std::array<std::array<int, 4>, kSetCodes> makeSets() {
    std::array<std::array<int, 4>, kSetCodes> sets{};
    std::size_t n = 0;
    for (int a = 1; a <= 10; ++a)
        for (int b = a + 1; b <= 10; ++b)
            for (int c = b + 1; c <= 10; ++c)
                for (int d = c + 1; d <= 10; ++d)
                    sets[n++] = {a, b, c, d};
    return sets;
}

constexpr auto kSets = makeSets();

int buttonSlot(std::uint8_t buttonValue) {
    switch (buttonValue) {
    case 2:
        return 0;
    case 4:
        return 1;
    case 8:
        return 2;
    case 1:
        return 3;
    default:
        return -1;
    }
}

constexpr std::array<std::uint8_t, 4> kButtonValues{2, 4, 8, 1};

std::optional<CodedEntry> openingUnder(int entry, std::uint8_t code) {
    if (code == 0)
        return std::nullopt;
    const auto entries = assignmentEntries(code);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == entry)
            return CodedEntry{code, kButtonValues[i]};
    return std::nullopt;
}

} // namespace

std::array<int, 4> assignmentEntries(std::uint8_t code) {
    if (code == 0)
        return {0, 0, 0, 0};
    if (code < kFirstBlockCode)
        return kSets[code - 1];
    const int first = (code - kFirstBlockCode) * 4 + 1;
    return {first, first + 1, first + 2, first + 3};
}

int entryForButton(std::uint8_t code, std::uint8_t buttonValue) {
    const int slot = buttonSlot(buttonValue);
    return slot < 0 ? 0 : assignmentEntries(code)[static_cast<std::size_t>(slot)];
}

std::string okresl_br(std::uint8_t numer, std::uint8_t klawisz) {
    const int entry = entryForButton(numer, klawisz);
    return entry == 0 ? std::string() : std::to_string(entry);
}

std::uint8_t assignmentCodeFor(const std::array<int, 4>& entriesByButton) {
    for (int code = 1; code <= 255; ++code)
        if (assignmentEntries(static_cast<std::uint8_t>(code)) == entriesByButton)
            return static_cast<std::uint8_t>(code);
    return 0;
}

std::optional<CodedEntry> codeOpening(int entry, std::uint8_t preferred) {
    if (auto under = openingUnder(entry, preferred))
        return under;
    for (int code = 1; code <= 255; ++code)
        if (auto under = openingUnder(entry, static_cast<std::uint8_t>(code)))
            return under;
    return std::nullopt;
}

} // namespace torvalink::programmer
