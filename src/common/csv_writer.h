#pragma once

// One CSV writer for every export, made for the spreadsheets installers open
// the files in: UTF-8 with a byte-order mark (so the Polish letters survive),
// ';' between cells (what a Polish spreadsheet splits on), CR LF after each
// row, and RFC 4180 quoting of any cell holding ';' or ',', a quote or a line
// break. A text cell that a spreadsheet would take for a formula (it starts
// with = + - @, a tab or a CR) is written with a leading apostrophe, so a name
// from a receiver or a note stays a text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink {

class CsvWriter {
public:
    static constexpr char kSeparator = ';';

    CsvWriter();

    // A cell holding a text of the user's or a device's.
    CsvWriter& text(std::string_view cell);
    // A cell holding a number the program counted: written as it stands.
    CsvWriter& number(std::int64_t value);
    void endRow();
    // Every cell a text, then the end of the row.
    void row(const std::vector<std::string>& cells);

    const std::string& csv() const { return m_out; }
    std::string take() { return std::move(m_out); }

private:
    void beginCell();

    std::string m_out;
    bool m_rowStarted = false;
};

} // namespace torvalink
