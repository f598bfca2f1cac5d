#include "receiver/history_store.h"

#include "common/atomic_file.h"
#include "common/file_lock.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

namespace torvalink::receiver {

namespace fs = std::filesystem;

namespace {

// Far beyond any real day (about 100 bytes an event), small enough to load.
constexpr std::uintmax_t kMaxDayFileSize = 64u * 1024 * 1024;

enum class Presence { Missing, Present, Unreadable };

struct DayBytes {
    Presence presence = Presence::Missing;
    std::string bytes;
    std::string error;
};

DayBytes readDayFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        return {};
    if (!fs::is_regular_file(status))
        return {Presence::Unreadable, {}, displayPath(path) + ": not a regular file"};
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return {Presence::Unreadable, {}, displayPath(path) + ": " + ec.message()};
    if (size > kMaxDayFileSize)
        return {Presence::Unreadable, {}, displayPath(path) + ": too large for a day of history"};
    Result<std::string> bytes = readWholeFile(path);
    if (!bytes)
        return {Presence::Unreadable, {}, bytes.error()};
    return {Presence::Present, std::move(bytes.value()), {}};
}

Status makeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return makeError(displayPath(folder) + ": cannot create the folder: " + ec.message());
    return {};
}

// "<file>.broken-yyyymmdd-hhmmss", with a counter should that be taken too.
Result<fs::path> moveAside(const fs::path& path, const CivilTime& now) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, ".broken-%04d%02d%02d-%02d%02d%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    fs::path target = path;
    target += stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) {
        target = path;
        target += std::string(stamp) + '-' + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec)
        return makeError(displayPath(path) +
                         ": cannot move the unreadable file aside: " + ec.message());
    return target;
}

// Where `path` leads, its links followed as far as they exist.
fs::path resolved(const fs::path& path, std::error_code& ec) {
    return fs::weakly_canonical(fs::absolute(path, ec), ec);
}

bool isWithin(const fs::path& path, const fs::path& folder) {
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

} // namespace

HistoryStore::HistoryStore(fs::path folder, Clock clock)
    : m_folder(std::move(folder)), m_clock(std::move(clock)) {}

bool HistoryStore::isReceiverNumber(std::string_view number) {
    if (number.size() != 8)
        return false;
    for (const char c : number)
        if (c < '0' || c > '9')
            return false;
    return true;
}

fs::path HistoryStore::dayFile(std::string_view number, const CivilTime& day) const {
    return m_folder / fs::path(number) / (formatHistoryDay(day) + ".xml");
}

HistoryStore::Day HistoryStore::load(std::string_view number, const CivilTime& day) const {
    if (!isReceiverNumber(number))
        return {{}, "\"" + std::string(number) + "\" is not an eight-digit receiver number"};
    if (Status made = makeFolder(m_folder / fs::path(number)); !made)
        return {{}, made.error()};
    const fs::path path = dayFile(number, day);
    if (Status inside = checkInsideFolder(path); !inside)
        return {{}, inside.error()};
    DayBytes file = readDayFile(path);
    if (file.presence == Presence::Missing)
        return {};
    if (file.presence == Presence::Unreadable)
        return {{}, std::move(file.error)};
    HistoryParse parsed = parseHistory(file.bytes, displayPath(path));
    return {std::move(parsed.events), std::move(parsed.error)};
}

Result<HistoryStore::Appended> HistoryStore::append(std::string_view number, HistoryEntry entry) {
    if (!isReceiverNumber(number))
        return makeError("\"" + std::string(number) + "\" is not an eight-digit receiver number");
    const CivilTime now = m_clock();
    if (Status made = makeFolder(m_folder / fs::path(number)); !made)
        return Error{made.error()};
    const fs::path path = dayFile(number, now);
    if (Status inside = checkInsideFolder(path); !inside)
        return Error{inside.error()};
    // Every writer of the receiver's days (another window, another program)
    // reads, appends and writes under this lock, so no event is lost.
    auto lock = FileLock::acquire(path.parent_path() / kLockName);
    if (!lock)
        return makeError(lock.error() + ", the event was not written");
    if (m_cleaned != path) {
        removeStaleTemporaries(path);
        m_cleaned = path;
    }

    Appended out;
    out.day = now;
    HistoryEvent event{formatEventTime(now), entry.poz, std::move(entry.opis),
                       std::move(entry.wjazd), 0};

    std::optional<AppendedHistory> next = appendToWritten(path, event);
    DayBytes file;
    if (!next)
        file = readDayFile(path);
    if (file.presence == Presence::Present) {
        Result<AppendedHistory> appended = appendHistoryEvent(file.bytes, event, displayPath(path));
        if (appended) {
            next = std::move(appended.value());
        } else {
            file.presence = Presence::Unreadable;
            file.error = appended.error();
        }
    }
    if (file.presence == Presence::Unreadable) {
        Result<fs::path> moved = moveAside(path, now);
        if (!moved)
            return makeError(file.error + "\n" + moved.error());
        out.brokenMovedTo = std::move(moved.value());
        out.brokenReason = std::move(file.error);
    }
    if (!next) {
        out.newFile = true;
        Result<AppendedHistory> fresh =
            appendHistoryEvent(emptyHistory(), std::move(event), displayPath(path));
        if (!fresh)
            return Error{fresh.error()};
        next = std::move(fresh.value());
    }
    if (Status written = writeFileAtomically(path, next->document); !written) {
        m_written.reset();
        return Error{written.error()};
    }
    out.event = next->event;
    remember(path, std::move(*next));
    return out;
}

Status HistoryStore::checkInsideFolder(const fs::path& path) const {
    std::error_code folderError, pathError;
    const fs::path folder = resolved(m_folder, folderError);
    const fs::path target = resolved(path, pathError);
    if (folderError || pathError)
        return makeError(displayPath(path) + ": cannot be checked: " +
                         (folderError ? folderError : pathError).message());
    if (!isWithin(target, folder))
        return makeError(displayPath(path) + ": a link leads out of the history folder (to " +
                         displayPath(target) + "), it is not used");
    return {};
}

std::optional<AppendedHistory> HistoryStore::appendToWritten(const fs::path& path,
                                                             const HistoryEvent& event) const {
    if (!m_written || m_written->path != path)
        return std::nullopt;
    std::error_code sizeError, timeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    const fs::file_time_type modified = fs::last_write_time(path, timeError);
    if (sizeError || timeError || size != m_written->size || modified != m_written->modified)
        return std::nullopt;
    AppendedHistory next{{}, event};
    next.event.lp = m_written->lastLp + 1;
    const std::string log = historyLogText(next.event);
    next.document.reserve(m_written->bytes.size() + log.size());
    next.document.append(m_written->bytes, 0, m_written->rootEnd);
    next.document += log;
    next.document.append(m_written->bytes, m_written->rootEnd);
    return next;
}

void HistoryStore::remember(const fs::path& path, AppendedHistory written) {
    m_written.reset();
    // The root holds at least this event, so the text ends with its closing tag.
    const std::size_t rootEnd = written.document.rfind("</");
    std::error_code sizeError, timeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    const fs::file_time_type modified = fs::last_write_time(path, timeError);
    if (rootEnd == std::string::npos || sizeError || timeError)
        return;
    m_written =
        WrittenDay{path, std::move(written.document), rootEnd, written.event.lp, size, modified};
}

} // namespace torvalink::receiver
