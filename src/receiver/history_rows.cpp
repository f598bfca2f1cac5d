#include "receiver/history_rows.h"

#include "common/csv_writer.h"
#include "database/sort_and_filter.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace torvalink::receiver {

namespace {

bool isNumberColumn(int column) {
    return column == kColumnLp || column == kColumnPoz;
}

std::int32_t numberOf(const HistoryEvent& e, int column) {
    return column == kColumnLp ? e.lp : e.poz;
}

const std::string& textOf(const HistoryEvent& e, int column) {
    switch (column) {
    case kColumnData:
        return e.data;
    case kColumnOpis:
        return e.opis;
    default:
        return e.wjazd;
    }
}

void appendRows(CsvWriter& csv, const std::vector<HistoryEvent>& rows) {
    for (const HistoryEvent& e : rows) {
        csv.number(e.lp).text(e.data).number(e.poz).text(e.opis).text(e.wjazd);
        csv.endRow();
    }
}

CsvWriter csvWithHeader(bool english) {
    CsvWriter csv;
    for (int c = 0; c < kHistoryColumns; ++c)
        csv.text(historyColumnCaption(c, english));
    csv.endRow();
    return csv;
}

std::chrono::sys_days toDays(const CivilTime& t) {
    return std::chrono::year_month_day{std::chrono::year{t.year},
                                       std::chrono::month{static_cast<unsigned>(t.month)},
                                       std::chrono::day{static_cast<unsigned>(t.day)}};
}

CivilTime toCivil(std::chrono::sys_days days) {
    const std::chrono::year_month_day ymd{days};
    return CivilTime{int{ymd.year()}, static_cast<int>(unsigned{ymd.month()}),
                     static_cast<int>(unsigned{ymd.day()})};
}

} // namespace

const char* historyColumnCaption(int column, bool english) {
    static constexpr std::array<std::array<const char*, 2>, kHistoryColumns> kCaptions{{
        {"LP", "Index"},
        {"Data i godzina", "Date/time"},
        {"Pozycja pilota", "Transmitter No."},
        {"Opis", "Info"},
        {"Wjazd", "Gate"},
    }};
    if (column < 0 || column >= kHistoryColumns)
        return "";
    return kCaptions[static_cast<std::size_t>(column)][english ? 1 : 0];
}

HistoryEntry entryEvent(std::uint16_t position, std::string name, std::string_view relay,
                        std::string_view gateOfRelay1, std::string_view gateOfRelay2) {
    return HistoryEntry{position, std::move(name),
                        std::string(relay == "1" ? gateOfRelay1 : gateOfRelay2)};
}

HistoryEntry deactivationEvent(std::int32_t number, bool english) {
    return HistoryEntry{
        0, (english ? "Transmiter disabled - " : "Pilot niekatywny - ") + std::to_string(number),
        english ? "auto" : "zdalny"};
}

HistoryEntry additionEvent(std::uint16_t position, std::uint32_t serial, bool english) {
    return HistoryEntry{
        position, (english ? "Transmitter added - " : "Dodano pilota - ") + std::to_string(serial),
        "---"};
}

void sortHistory(std::vector<HistoryEvent>& rows, int column, bool descending) {
    if (isNumberColumn(column)) {
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const HistoryEvent& a, const HistoryEvent& b) {
                             return descending ? numberOf(b, column) < numberOf(a, column)
                                               : numberOf(a, column) < numberOf(b, column);
                         });
        return;
    }
    // Compare upper-cased copies, made once per row.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        keys.emplace_back(upperCaseUtf8(textOf(rows[i], column)), i);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    std::vector<HistoryEvent> sorted;
    sorted.reserve(rows.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(rows[key.second]));
    rows = std::move(sorted);
}

std::string historyCsv(const std::vector<HistoryEvent>& rows, bool english) {
    CsvWriter csv = csvWithHeader(english);
    appendRows(csv, rows);
    return csv.take();
}

RangeExport exportHistoryRange(const HistoryStore& store, std::string_view number,
                               const CivilTime& from, const CivilTime& to, bool english) {
    RangeExport out;
    CsvWriter csv = csvWithHeader(english);
    if (!HistoryStore::isReceiverNumber(number)) {
        out.csv = csv.take();
        out.problems.push_back("\"" + std::string(number) +
                               "\" is not an eight-digit receiver number");
        return out;
    }
    for (std::chrono::sys_days day = toDays(from); day <= toDays(to); day += std::chrono::days{1}) {
        const HistoryStore::Day events = store.load(number, toCivil(day));
        if (!events.error.empty())
            out.problems.push_back(events.error);
        if (events.events.empty())
            continue;
        ++out.daysWithEvents;
        out.events += static_cast<int>(events.events.size());
        appendRows(csv, events.events);
    }
    out.csv = csv.take();
    return out;
}

} // namespace torvalink::receiver
