#include "common/csv_writer.h"

namespace torvalink {

namespace {

// A run of dashes alone ("---") computes nothing and reads as the mark it is.
bool looksLikeFormula(std::string_view cell) {
    if (cell.empty() || cell.find_first_not_of('-') == std::string_view::npos)
        return false;
    return std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos;
}

} // namespace

CsvWriter::CsvWriter() : m_out("\xEF\xBB\xBF") {}

void CsvWriter::beginCell() {
    if (m_rowStarted)
        m_out += kSeparator;
    m_rowStarted = true;
}

CsvWriter& CsvWriter::text(std::string_view cell) {
    beginCell();
    const bool formula = looksLikeFormula(cell);
    // A comma is quoted too: a spreadsheet set to split on commas still
    // keeps each cell whole.
    const bool quote = formula || cell.find_first_of(";,\"\r\n") != std::string_view::npos;
    if (!quote) {
        m_out += cell;
        return *this;
    }
    m_out += '"';
    if (formula)
        m_out += '\'';
    for (const char c : cell) {
        if (c == '"')
            m_out += '"';
        m_out += c;
    }
    m_out += '"';
    return *this;
}

CsvWriter& CsvWriter::number(std::int64_t value) {
    beginCell();
    m_out += std::to_string(value);
    return *this;
}

void CsvWriter::endRow() {
    m_out += "\r\n";
    m_rowStarted = false;
}

void CsvWriter::row(const std::vector<std::string>& cells) {
    for (const std::string& cell : cells)
        text(cell);
    endRow();
}

} // namespace torvalink
