#include "database/programming_log.h"

#include "common/csv_writer.h"
#include "database/receiver_edits.h"

#include <cstdio>

namespace torvalink {

namespace {

constexpr const char* kNotAssigned = "X";

std::string markUnassigned(std::string value) {
    return value == "0" || value == "-1" ? std::string(kNotAssigned) : value;
}

// A wired entry stores the gaps between the buttons' entries: the entry of
// button n is the sum of the first n values plus n.
std::string wiredEntry(const TransmitterEntry& entry, int button) {
    long long sum = button;
    for (int i = 0; i < button; ++i) {
        const auto value = readWholeNumber(entry.cb[static_cast<std::size_t>(i)]);
        if (!value)
            return kNotAssigned;
        sum += *value;
    }
    return markUnassigned(std::to_string(sum));
}

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::optional<std::string> logReceiverHandle(const std::vector<Todbiornik>& baza,
                                             std::string_view numer) {
    std::optional<std::string> handle;
    for (const Todbiornik& r : baza)
        if (r.numer == numer)
            handle = r.zakodowany;
    return handle;
}

std::vector<GridRow> logRows(const std::vector<TransmitterEntry>& entries, const LogTexts& texts) {
    std::vector<GridRow> rows;
    rows.reserve(entries.size());
    for (const TransmitterEntry& e : entries)
        rows.push_back({std::string(), e.data, e.kr == "2" ? e.nrp : texts.firstFree, e.serial,
                        e.kb == "0" ? texts.yes : texts.no, e.note});
    return rows;
}

bool LogSort::clickColumn(int clicked) {
    if (clicked < 1 || clicked >= kLogColumns)
        return false;
    if (clicked == column) {
        ascending = !ascending;
    } else {
        column = clicked;
        ascending = true;
    }
    return true;
}

void arrangeLogRows(std::vector<GridRow>& rows, const LogSort& sort, std::string_view search,
                    const DateReader& readDate) {
    SortAndFilterStringGrid(rows, sort.column, sort.ascending, search,
                            sort.column == kLogDateColumn, readDate);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i][0] = std::to_string(i + 1);
    if (rows.empty())
        rows.push_back(GridRow(kLogColumns));
}

bool isEntryRow(const GridRow& row) {
    return !row.empty() && readWholeNumber(row[0]).has_value();
}

const TransmitterEntry* findLogEntry(const std::vector<TransmitterEntry>& entries,
                                     std::string_view serial, std::string_view data) {
    for (const TransmitterEntry& e : entries)
        if (e.serial == serial && e.data == data)
            return &e;
    return nullptr;
}

bool isWiredEntry(const TransmitterEntry& entry) {
    return entry.kb != "0";
}

LogPreview logPreview(const TransmitterEntry& entry) {
    LogPreview preview;
    const auto& cb = entry.cb;
    if (isWiredEntry(entry)) {
        preview.twoButton.fill(kNotAssigned);
        for (int button = 1; button <= 4; ++button)
            preview.fourButton[static_cast<std::size_t>(button - 1)] = wiredEntry(entry, button);
        return preview;
    }
    // Selector cb4 is A x1 / A, cb3 A x2 / B and so on: the stored order is
    // the programming view's, the preview reads in button order.
    preview.twoButton = {cb[3], cb[2], cb[1], cb[0], cb[4], cb[5], cb[6], cb[7]};
    preview.fourButton = {cb[3], cb[2], cb[1], cb[0]};
    for (std::string& field : preview.twoButton)
        field = markUnassigned(field);
    for (std::string& field : preview.fourButton)
        field = markUnassigned(field);
    return preview;
}

std::string logCsv(const std::vector<std::string>& header, const std::vector<GridRow>& rows) {
    CsvWriter csv;
    csv.row(header);
    for (const GridRow& row : rows)
        if (isEntryRow(row))
            csv.row(row);
    return csv.take();
}

std::string logExportFileName(std::string_view numer, int year, int month, int day,
                              std::string_view extension) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    std::string name = "historia_";
    if (isReceiverNumber(std::string(numer))) {
        name += numer;
        name += '_';
    }
    name += date;
    name += '.';
    name += extension;
    return name;
}

std::string logHtml(std::string_view title, std::string_view subtitle,
                    const std::vector<std::string>& header, const std::vector<GridRow>& rows) {
    std::string out = "<html><body><h2>";
    appendEscaped(out, title);
    out += "</h2><p>";
    appendEscaped(out, subtitle);
    out += "</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>";
    for (const std::string& cell : header) {
        out += "<th align=\"left\">";
        appendEscaped(out, cell);
        out += "</th>";
    }
    out += "</tr>";
    for (const GridRow& row : rows) {
        if (!isEntryRow(row))
            continue;
        out += "<tr>";
        for (const std::string& cell : row) {
            out += "<td>";
            appendEscaped(out, cell);
            out += "</td>";
        }
        out += "</tr>";
    }
    out += "</table></body></html>";
    return out;
}

} // namespace torvalink
