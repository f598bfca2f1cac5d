#pragma once

// The per-day entry-history files of every receiver, under one folder:
// <folder>/<receiver number>/dd-mm-yyyy.xml. Each event is written at once, the
// whole file atomically, under the lock of the receiver's folder (its file
// ".lock"), so that windows and programs writing the same day lose nothing;
// a day file that cannot be read as history is never overwritten but moved
// aside, and the event starts a fresh file. A receiver folder or day file that
// is a link leading out of the folder is refused. The clock decides which day
// is today.

#include "common/civil_time.h"
#include "common/result.h"
#include "receiver/history_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::receiver {

// What happened, before it gets its time and running number.
struct HistoryEntry {
    std::int32_t poz = 0;
    std::string opis;
    std::string wjazd;
};

class HistoryStore {
public:
    using Clock = std::function<CivilTime()>;

    HistoryStore(std::filesystem::path folder, Clock clock);

    // Only exactly eight decimal digits name a receiver's folder.
    static bool isReceiverNumber(std::string_view number);

    const std::filesystem::path& folder() const { return m_folder; }
    CivilTime now() const { return m_clock(); }
    std::filesystem::path dayFile(std::string_view number, const CivilTime& day) const;

    struct Day {
        std::vector<HistoryEvent> events;
        std::string error; // empty when the whole day was read
    };
    // The events of one day; a missing day is empty. Creates the receiver's
    // folder when it is missing.
    Day load(std::string_view number, const CivilTime& day) const;

    struct Appended {
        HistoryEvent event;
        CivilTime day;
        bool newFile = false;
        // Set when today's file could not be read and was moved aside: the
        // path it was moved to, and why.
        std::filesystem::path brokenMovedTo;
        std::string brokenReason;
    };
    // Writes the event to today's file of the receiver, stamped with the clock.
    // The first write of a day file also removes temporaries a killed writer
    // left beside it.
    Result<Appended> append(std::string_view number, HistoryEntry entry);

    // The name of the lock file in each receiver's folder.
    static constexpr const char* kLockName = ".lock";

private:
    Status checkInsideFolder(const std::filesystem::path& path) const;

    // The day file this store wrote last, so that the next event of the day
    // need not read and parse it again while nobody else has touched it.
    struct WrittenDay {
        std::filesystem::path path;
        std::string bytes;
        std::size_t rootEnd = 0; // where the root's closing tag starts
        std::int32_t lastLp = 0;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
    };

    std::optional<AppendedHistory> appendToWritten(const std::filesystem::path& path,
                                                   const HistoryEvent& event) const;
    void remember(const std::filesystem::path& path, AppendedHistory written);

    std::filesystem::path m_folder;
    Clock m_clock;
    std::optional<WrittenDay> m_written;
    std::filesystem::path m_cleaned; // the day file whose stale temporaries are gone
};

} // namespace torvalink::receiver
