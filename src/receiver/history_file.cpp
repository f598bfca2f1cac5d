#include "receiver/history_file.h"

#include "database/xml_string_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

namespace torvalink::receiver {

namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";
constexpr std::string_view kEmpty = R"(<?xml version="1.0" encoding="UTF-8" ?><history/>)";
constexpr unsigned kParseOptions = pugi::parse_default;
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

std::size_t lineAt(std::string_view text, std::ptrdiff_t offset) {
    const auto end =
        std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
}

// A decimal integer with an optional sign, as the whole text of an element.
bool readInteger(const char* text, std::int32_t& value) {
    const char* end = text + std::strlen(text);
    const char* begin = text;
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end && begin != end;
}

std::string where(const std::string& sourceName, std::string_view bytes, pugi::xml_node node) {
    return sourceName + ", line " + std::to_string(lineAt(bytes, node.offset_debug()));
}

struct ReadDay {
    pugi::xml_document document;
    std::vector<HistoryEvent> events;
    std::string error;
};

// Parses the document and reads its events; stops at the first fault.
void readDay(std::string_view bytes, const std::string& sourceName, ReadDay& day) {
    const pugi::xml_parse_result parsed =
        day.document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        day.error = sourceName + ", line " + std::to_string(lineAt(bytes, parsed.offset)) + ": " +
                    parsed.description();
        return;
    }
    for (pugi::xml_node log = day.document.document_element().child("log"); log;
         log = log.next_sibling("log")) {
        HistoryEvent event;
        event.data = log.attribute("data").value();
        event.opis = log.child_value("opis");
        event.wjazd = log.child_value("wjazd");
        if (!readInteger(log.child_value("poz"), event.poz)) {
            day.error = where(sourceName, bytes, log) + ": poz is not an integer";
            return;
        }
        if (!readInteger(log.child_value("lp"), event.lp)) {
            day.error = where(sourceName, bytes, log) + ": lp is not an integer";
            return;
        }
        day.events.push_back(std::move(event));
    }
}

void appendChild(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

// Texts come from the receiver's display and may hold control bytes.
HistoryEvent writable(HistoryEvent event) {
    for (std::string* text : {&event.data, &event.opis, &event.wjazd})
        *text = xmlText(*text);
    return event;
}

void appendLog(pugi::xml_node parent, const HistoryEvent& event) {
    pugi::xml_node log = parent.append_child("log");
    log.append_attribute("data").set_value(event.data.c_str());
    appendChild(log, "poz", std::to_string(event.poz));
    appendChild(log, "opis", event.opis);
    appendChild(log, "wjazd", event.wjazd);
    appendChild(log, "lp", std::to_string(event.lp));
}

} // namespace

HistoryParse parseHistory(std::string_view bytes, const std::string& sourceName) {
    ReadDay day;
    readDay(bytes, sourceName, day);
    return HistoryParse{std::move(day.events), std::move(day.error)};
}

std::string_view emptyHistory() {
    return kEmpty;
}

Result<AppendedHistory> appendHistoryEvent(std::string_view document, HistoryEvent event,
                                           const std::string& sourceName) {
    ReadDay day;
    readDay(document, sourceName, day);
    if (!day.error.empty())
        return makeError(std::move(day.error));

    std::int32_t highest = static_cast<std::int32_t>(day.events.size());
    for (const HistoryEvent& e : day.events)
        highest = std::max(highest, e.lp);
    event.lp = highest + 1;
    event = writable(std::move(event));

    appendLog(day.document.document_element(), event);

    AppendedHistory out{std::string(kDeclaration), std::move(event)};
    XmlStringWriter writer(out.document);
    day.document.save(writer, "", kSaveOptions, pugi::encoding_utf8);
    return out;
}

std::string historyLogText(const HistoryEvent& event) {
    pugi::xml_document document;
    appendLog(document, writable(event));
    std::string out;
    XmlStringWriter writer(out);
    document.save(writer, "", kSaveOptions, pugi::encoding_utf8);
    return out;
}

std::string formatEventTime(const CivilTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d, %02d-%02d-%04d", t.hour, t.minute, t.day, t.month,
                  t.year);
    return text;
}

std::string formatHistoryDay(const CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.day, t.month, t.year);
    return text;
}

bool sameDay(const CivilTime& a, const CivilTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

} // namespace torvalink::receiver
