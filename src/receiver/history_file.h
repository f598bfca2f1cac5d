#pragma once

// One day of a receiver's entry history as XML: a root `history` with one `log`
// element per event (attribute `data`; children `poz`, `opis`, `wjazd`, `lp`).
// Readers look the children up by name and skip other elements of the root.

#include "common/civil_time.h"
#include "common/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::receiver {

struct HistoryEvent {
    std::string data; // "hh:mm, dd-mm-yyyy"
    std::int32_t poz = 0;
    std::string opis;
    std::string wjazd;
    std::int32_t lp = 0;

    bool operator==(const HistoryEvent&) const = default;
};

// The events of a day file. `error` is empty when the whole file was read;
// otherwise it names the source and the line, and `events` holds the events
// read before the fault.
struct HistoryParse {
    std::vector<HistoryEvent> events;
    std::string error;
};

HistoryParse parseHistory(std::string_view bytes, const std::string& sourceName);

// The text of a new day file, before its first event.
std::string_view emptyHistory();

struct AppendedHistory {
    std::string document;
    HistoryEvent event; // as written, with its lp
};

// `document` with `event` as one more `log` element at the end of its root;
// everything already there is kept. The event's lp is one past the highest lp
// of the day (and never below the count of events), so a day never holds an
// lp twice. Fails, naming the source and line, when `document` cannot be read
// as a history file.
Result<AppendedHistory> appendHistoryEvent(std::string_view document, HistoryEvent event,
                                           const std::string& sourceName);

// The `log` element of an event exactly as appendHistoryEvent writes it.
std::string historyLogText(const HistoryEvent& event);

// "hh:mm, dd-mm-yyyy", the `data` of an event.
std::string formatEventTime(const CivilTime& time);
// "dd-mm-yyyy", the name of a day's file without ".xml".
std::string formatHistoryDay(const CivilTime& day);
bool sameDay(const CivilTime& a, const CivilTime& b);

} // namespace torvalink::receiver
