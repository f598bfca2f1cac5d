#include "app/single_instance.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#endif

namespace torvalink::app {

#ifdef _WIN32

SingleInstanceLock::SingleInstanceLock() {
    SetLastError(ERROR_SUCCESS);
    m_mutex = CreateMutexW(nullptr, FALSE, L"TORVALINK_VELMORA");
    // Any error after the call (the mutex exists, or it could not be made) means: do not run.
    m_acquired = m_mutex != nullptr && GetLastError() == ERROR_SUCCESS;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (m_mutex)
        CloseHandle(m_mutex);
}

#else

SingleInstanceLock::SingleInstanceLock() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    m_lock = std::make_unique<QLockFile>(folder + QStringLiteral("/TORVALINK_VELMORA.lock"));
    // A lock left by a crashed instance is taken over (QLockFile checks its process id).
    m_lock->setStaleLockTime(0);
    m_acquired = m_lock->tryLock(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

#endif

} // namespace torvalink::app
