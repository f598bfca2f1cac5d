// Entry-history day files as they may be found on disk: reading the events and
// appending one more (which must read back with one event more).

#include "receiver/history_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace torvalink::receiver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const HistoryParse day = parseHistory(bytes, "day.xml");
    auto appended = appendHistoryEvent(
        bytes, HistoryEvent{"12:00, 01-01-2026", 7, "ą<&>\"", "1", 0}, "day.xml");
    if (appended.ok() != day.error.empty())
        std::abort();
    if (appended) {
        const HistoryParse again = parseHistory(appended->document, "day.xml");
        if (!again.error.empty() || again.events.size() != day.events.size() + 1 ||
            again.events.back() != appended->event)
            std::abort();
    }
    return 0;
}
