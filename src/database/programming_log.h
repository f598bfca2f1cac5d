#pragma once

// The programming log of one receiver: the rows of its grid, the preview of a
// transmitter's button assignment, and the list as CSV text or as a printable
// HTML page. The window only shows what is decided here.

#include "database/receiver_records.h"
#include "database/sort_and_filter.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink {

inline constexpr int kLogColumns = 6; // Lp., date, position, serial, wireless, note
inline constexpr int kLogDateColumn = 1;
inline constexpr int kLogSerialColumn = 3;
inline constexpr int kLogNoteColumn = 5;

// Texts of the language table the grid shows.
struct LogTexts {
    std::string firstFree; // position column of a first-free entry
    std::string yes;       // wireless programming
    std::string no;
};

// The receiver element a log shows: that of the last record of `baza` with
// this number, active or deleted; nullopt when there is none.
std::optional<std::string> logReceiverHandle(const std::vector<Todbiornik>& baza,
                                             std::string_view numer);

// One row per entry in document order; column 0 is left for the running number.
std::vector<GridRow> logRows(const std::vector<TransmitterEntry>& entries, const LogTexts& texts);

// Sort state of the grid; newest first when the window opens.
struct LogSort {
    int column = kLogDateColumn;
    bool ascending = false;

    // A click on a header: columns 1..5 count; the sort column reverses,
    // another one becomes the sort column, ascending. False when ignored.
    bool clickColumn(int clicked);
};

// Filters and sorts the rows (dates chronologically through `readDate`),
// numbers the shown rows from 1, and leaves one empty row when none is shown.
void arrangeLogRows(std::vector<GridRow>& rows, const LogSort& sort, std::string_view search,
                    const DateReader& readDate);

// A row that stands for an entry (not the empty row).
bool isEntryRow(const GridRow& row);

// The first entry with this serial and date, compared as text.
const TransmitterEntry* findLogEntry(const std::vector<TransmitterEntry>& entries,
                                     std::string_view serial, std::string_view data);

// The preview fields of an entry: e1..e8 the two-button presses A x1..A x4,
// B x1..B x4; e9..e12 the four-button buttons A..D. "X" marks a button with
// no entry assigned.
struct LogPreview {
    std::array<std::string, 8> twoButton;
    std::array<std::string, 4> fourButton;
};

// An entry written by wired programming (kb other than "0").
bool isWiredEntry(const TransmitterEntry& entry);

LogPreview logPreview(const TransmitterEntry& entry);

// The shown rows as CSV (common/csv_writer.h): the header row and every entry
// row, same columns as the grid.
std::string logCsv(const std::vector<std::string>& header, const std::vector<GridRow>& rows);

// The file name proposed for an export: "historia_<receiver>_<yyyy-mm-dd>.<extension>";
// a number that is not eight digits is left out, so it never decides a path.
std::string logExportFileName(std::string_view numer, int year, int month, int day,
                              std::string_view extension);

// A printable page of the shown rows: the title, a line under it and a table
// with the header row. Every text is escaped.
std::string logHtml(std::string_view title, std::string_view subtitle,
                    const std::vector<std::string>& header, const std::vector<GridRow>& rows);

} // namespace torvalink
