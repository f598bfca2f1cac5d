#pragma once

// The monitoring list's rows: the events it records, their order when a
// column header is clicked, and their export as CSV (one day, or every day file
// of a date range).

#include "receiver/history_store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::receiver {

// Columns of the monitoring list, in their order on screen.
enum HistoryColumn {
    kColumnLp,
    kColumnData,
    kColumnPoz,
    kColumnOpis,
    kColumnWjazd,
    kHistoryColumns
};

// The list's column caption, also the CSV's header.
const char* historyColumnCaption(int column, bool english);

// A transmitter opened an entry: the gate of relay 1 when the display's sign
// names relay 1, otherwise the gate of relay 2.
HistoryEntry entryEvent(std::uint16_t position, std::string name, std::string_view relay,
                        std::string_view gateOfRelay1, std::string_view gateOfRelay2);
HistoryEntry deactivationEvent(std::int32_t number, bool english);
HistoryEntry additionEvent(std::uint16_t position, std::uint32_t serial, bool english);

// Stable sort by one column: lp and position by value, the others as text
// without regard to case.
void sortHistory(std::vector<HistoryEvent>& rows, int column, bool descending);

// The rows as CSV (common/csv_writer.h), the column captions first.
std::string historyCsv(const std::vector<HistoryEvent>& rows, bool english);

struct RangeExport {
    std::string csv;
    int daysWithEvents = 0;
    int events = 0;
    std::vector<std::string> problems; // day files that could not be read in full
};

// Every day file of the receiver from `from` to `to` (both included, in
// calendar order) as one CSV; a day that cannot be read in full adds what it
// holds and a problem.
RangeExport exportHistoryRange(const HistoryStore& store, std::string_view number,
                               const CivilTime& from, const CivilTime& to, bool english);

} // namespace torvalink::receiver
