#pragma once

// An exclusive lock on a small file of its own (e.g. "db.xml.lock" beside
// "db.xml"), held by every writer of a shared file around its
// load-change-save, so that the program and torvalink-cli never interleave.
// The lock file is created when missing and never removed: removing it would
// let two writers lock two different files. The operating system releases the
// lock when its holder ends, even when it is killed.

#include "common/result.h"

#include <chrono>
#include <filesystem>

namespace torvalink {

class FileLock {
public:
    // Waits for the lock; a holder that keeps it longer than `patience` is
    // reported as "busy". Holders that come and go in the meantime (a queue
    // of writers) do not use up the patience: each one starts it afresh.
    static Result<FileLock> acquire(const std::filesystem::path& lockFile,
                                    std::chrono::milliseconds patience = std::chrono::seconds(20));

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    FileLock() = default;
    void release();

#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

} // namespace torvalink
