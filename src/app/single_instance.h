#pragma once

// The per-user single-instance lock "TORVALINK_VELMORA": a named mutex on
// Windows, a lock file in the runtime folder elsewhere. Held for the life of
// the object.

#include <memory>

class QLockFile;

namespace torvalink::app {

class SingleInstanceLock {
public:
    SingleInstanceLock();
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another instance holds the lock, or the lock could not be made.
    bool acquired() const { return m_acquired; }

private:
    bool m_acquired = false;
#ifdef _WIN32
    void* m_mutex = nullptr;
#else
    std::unique_ptr<QLockFile> m_lock;
#endif
};

} // namespace torvalink::app
