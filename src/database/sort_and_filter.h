#pragma once

// Filtering and sorting of the rows of a string grid (the receiver list and
// the programming log). Works on rows of UTF-8 cells; the grids are views over
// the result.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink {

using GridRow = std::vector<std::string>;

struct DateTimeParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads a cell as a date and time in the user's format; nullopt when it is none.
using DateReader = std::function<std::optional<DateTimeParts>(std::string_view)>;

// Keeps the rows whose text (every cell followed by CR LF) contains
// `FilterString`, both upper-cased, and sorts them by the cell in `SortCol`:
// two keys that are both 64-bit whole numbers compare by value, any other two
// by their sort text (key, "@", row text) with the letters A-Z compared
// without regard to case. With `isDateCol`, a key that `readDate` reads is
// compared as "yyyy.mm.dd hh:nn:ss". Rows come back unchanged, whatever their
// cells hold.
void SortAndFilterStringGrid(std::vector<GridRow>& rows, int SortCol, bool SortAsc,
                             std::string_view FilterString, bool isDateCol,
                             const DateReader& readDate = {});

// Upper case of UTF-8 text for the letters of Latin-1 and Latin Extended-A
// (every letter a database text can hold); other characters stay.
std::string upperCaseUtf8(std::string_view text);

// A whole number of 64 bits: optional sign and decimal digits, nothing else.
std::optional<long long> readWholeNumber(std::string_view text);

} // namespace torvalink
