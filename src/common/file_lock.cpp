/*
 * Makes writers of a shared file take turns across processes through an exclusive lock on a
 * separate lock file. acquire opens or creates that file, retries a non-blocking lock every few
 * milliseconds, and on success increments a counter stored at kGenerationOffset. Waiters watch
 * that counter to tell a queue of short holders from one holder that keeps the lock. The returned
 * FileLock owns the handle or descriptor and gives up the lock when it is destroyed or moved over.
 */
#include "common/file_lock.h"

#include "common/atomic_file.h"

#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace torvalink {

namespace {

// Pause between two attempts. The deadline is checked only between pauses, so "busy" may come up
// to this much later than the patience alone would give.
constexpr auto kRetryInterval = std::chrono::milliseconds(5);

// Each holder counts itself in the lock file, beside the locked byte. A
// waiter's patience is for one holder: while holders keep changing, writers
// are getting their turns and the wait goes on, however long the queue.
constexpr std::uint64_t kGenerationOffset = 8;

#ifdef _WIN32
std::string reason(DWORD code) {
    return "system error " + std::to_string(code);
}
#else
std::string reason(int code) {
    return std::strerror(code);
}
#endif

Error busy(const std::filesystem::path& lockFile) {
    return makeError(displayPath(lockFile) +
                     ": the file is being changed by another program; try again later");
}

} // namespace

Result<FileLock> FileLock::acquire(const std::filesystem::path& lockFile,
                                   std::chrono::milliseconds patience) {
    // The deadline is not fixed: it moves forward whenever the counter shows that a new holder has
    // taken over.
    auto deadline = std::chrono::steady_clock::now() + patience;
    FileLock lock;
#ifdef _WIN32
    HANDLE handle = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return makeError(displayPath(lockFile) + ": cannot open: " + reason(::GetLastError()));
    // From here on, lock owns the handle, so every error return below closes it through the
    // destructor.
    lock.m_handle = handle;
    // The counter sits outside the single byte locked at offset 0 because Windows refuses reads of
    // a range that another process holds locked. A file still too short to hold the counter reads
    // as 0.
    const auto generation = [handle] {
        std::uint64_t value = 0;
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(kGenerationOffset);
        DWORD got = 0;
        if (!::ReadFile(handle, &value, sizeof value, &got, &at) || got != sizeof value)
            return std::uint64_t{0};
        return value;
    };
    std::uint64_t seen = generation();
    for (;;) {
        OVERLAPPED whole{};
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &whole)) {
            // The counter is incremented only once the lock is held, so a change tells waiters
            // that a holder was replaced. The first holder of a new file writes 1.
            const std::uint64_t next = generation() + 1;
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(kGenerationOffset);
            DWORD put = 0;
            ::WriteFile(handle, &next, sizeof next, &put, &at);
            return lock;
        }
        const DWORD error = ::GetLastError();
        // Only the "already locked" answers lead to another attempt; any other failure is reported
        // at once.
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            return makeError(displayPath(lockFile) + ": cannot lock: " + reason(error));
        const auto now = std::chrono::steady_clock::now();
        // Example: with a patience of 20 s, a holder that keeps the lock for 15 s and then passes
        // it to another writer restarts the wait. "Busy" comes only once a single holder has kept
        // the lock for 20 s.
        if (const std::uint64_t current = generation(); current != seen) {
            seen = current;
            deadline = now + patience;
        } else if (now >= deadline) {
            return busy(lockFile);
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
#else
    // O_NOFOLLOW makes the open fail when the lock file's own name is a symbolic link. A newly
    // created lock file is readable and writable by its owner only.
    lock.m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock.m_fd < 0)
        return makeError(displayPath(lockFile) + ": cannot open: " + reason(errno));
    const int fd = lock.m_fd;
    const auto generation = [fd] {
        std::uint64_t value = 0;
        if (::pread(fd, &value, sizeof value, static_cast<off_t>(kGenerationOffset)) !=
            static_cast<ssize_t>(sizeof value))
            return std::uint64_t{0};
        return value;
    };
    std::uint64_t seen = generation();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const std::uint64_t next = generation() + 1;
            [[maybe_unused]] const ssize_t put =
                ::pwrite(fd, &next, sizeof next, static_cast<off_t>(kGenerationOffset));
            return lock;
        }
        const int error = errno;
        // EINTR, an attempt cut short by a signal, counts as a failed attempt, not as an error.
        if (error != EWOULDBLOCK && error != EINTR)
            return makeError(displayPath(lockFile) + ": cannot lock: " + reason(error));
        const auto now = std::chrono::steady_clock::now();
        if (const std::uint64_t current = generation(); current != seen) {
            seen = current;
            deadline = now + patience;
        } else if (now >= deadline) {
            return busy(lockFile);
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
#endif
}

// The members start empty, so the release inside the assignment has nothing to close.
FileLock::FileLock(FileLock&& other) noexcept {
    *this = std::move(other);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Any lock this object already holds is given up before it takes over the other object's
        // lock.
        release();
#ifdef _WIN32
        m_handle = std::exchange(other.m_handle, nullptr);
#else
        m_fd = std::exchange(other.m_fd, -1);
#endif
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() {
#ifdef _WIN32
    if (m_handle) {
        // Unlocks the same range that acquire locked: one byte at offset 0.
        OVERLAPPED whole{};
        ::UnlockFileEx(m_handle, 0, 1, 0, &whole);
        ::CloseHandle(m_handle);
        m_handle = nullptr;
    }
#else
    if (m_fd >= 0) {
        ::close(m_fd); // closing releases the lock
        m_fd = -1;
    }
#endif
}

} // namespace torvalink
