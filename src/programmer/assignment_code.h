#pragma once

// Assignment codes (serial bits 20..27 of remote transmitters): which gate entry
// each single button opens. Codes 1..210 are the sets of four different entries
// from 1..10 in lexicographic order; codes 211..255 are blocks of four
// consecutive entries from (code - 211) * 4 + 1. Button value 2 opens the first
// entry, 4 the second, 8 the third and 1 the fourth. Code 0 opens nothing.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace torvalink::programmer {

inline constexpr std::uint8_t kFirstBlockCode = 211;

// The four entries of a code in button order 2, 4, 8, 1; all zero for code 0.
std::array<int, 4> assignmentEntries(std::uint8_t code);

// The entry that a button value opens under a code, 0 when none (code 0, or a
// button value other than 1, 2, 4, 8).
int entryForButton(std::uint8_t code, std::uint8_t buttonValue);

// The entry label's text: the entry in decimal, empty when none.
std::string okresl_br(std::uint8_t numer, std::uint8_t klawisz);

// The code under which buttons 2, 4, 8 and 1 open the given entries, preferring
// a set code to a block code; 0 when no code does.
std::uint8_t assignmentCodeFor(const std::array<int, 4>& entriesByButton);

// A code and the button value that opens an entry under it.
struct CodedEntry {
    std::uint8_t code = 0;
    std::uint8_t buttonValue = 0;
};

// How `entry` is opened: under `preferred` when that code holds it, else under
// the first code that does (the sets come before the blocks); nothing for an
// entry that no code holds.
std::optional<CodedEntry> codeOpening(int entry, std::uint8_t preferred = 0);

} // namespace torvalink::programmer
