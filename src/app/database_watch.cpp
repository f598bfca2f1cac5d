#include "app/database_watch.h"

#include "common/atomic_file.h"
#include "database/receiver_database.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace torvalink::app {

namespace {

constexpr int kBusyRetryMs = 500;     // how soon a busy program looks again
constexpr int kWaitingRetryMs = 5000; // how often transmitters waiting try again

QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(displayPath(path));
}

} // namespace

DatabaseWatch::DatabaseWatch(ReceiverDatabase& db, std::function<bool()> idle, QObject* parent)
    : QObject(parent), m_db(db), m_idle(std::move(idle)) {
    setObjectName(QStringLiteral("DatabaseWatch"));
    m_watcher = new QFileSystemWatcher(this);
    m_check = new QTimer(this);
    m_check->setSingleShot(true);
    m_retry = new QTimer(this);
    m_retry->setInterval(kWaitingRetryMs);
    // Saves rename a new file over the old one, which ends the watch of the
    // file itself: its folder is watched too.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DatabaseWatch::fileTouched);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DatabaseWatch::fileTouched);
    connect(m_check, &QTimer::timeout, this, &DatabaseWatch::checkWhenIdle);
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (!m_idle || m_idle())
            recordWaiting();
    });
}

void DatabaseWatch::follow() {
    const std::filesystem::path file = writeTarget(m_db.DBfile());
    if (file.empty())
        return;
    const QString path = pathText(file);
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_watcher->directories().contains(folder)) {
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        m_watcher->addPath(folder);
    }
    if (!m_watcher->files().contains(path)) {
        if (!m_watcher->files().isEmpty())
            m_watcher->removePaths(m_watcher->files());
        if (QFileInfo::exists(path))
            m_watcher->addPath(path);
    }
}

void DatabaseWatch::fileTouched() {
    // Folder events come for every file beside the database too; the check
    // itself is cheap and tells whether the database is what changed.
    if (!m_check->isActive())
        m_check->start(0);
}

void DatabaseWatch::checkWhenIdle() {
    if (!m_db.loaded())
        return;
    if (m_idle && !m_idle()) {
        m_check->start(kBusyRetryMs);
        return;
    }
    follow();
    const auto changed = m_db.changedOnDisk();
    if (changed && *changed) {
        const std::vector<Todbiornik> before = m_db.baza();
        // A file another program left unreadable is not taken: the program
        // keeps what it has, and its next save reports the file's problem.
        if (m_db.wczytaj_dane(m_db.DBfile()))
            emit reloaded(before);
    }
    if (!waiting().empty())
        recordWaiting();
}

EditResult DatabaseWatch::record(ProgrammedTransmitter programmed) {
    const std::size_t before = waiting().size();
    EditResult result = m_recorder.record(m_db, std::move(programmed));
    if (waiting().size() != before)
        emit waitingChanged();
    if (waiting().empty())
        m_retry->stop();
    else if (!m_retry->isActive())
        m_retry->start();
    return result;
}

void DatabaseWatch::recordWaiting() {
    const std::size_t before = waiting().size();
    if (before == 0)
        return;
    (void)m_recorder.recordWaiting(m_db);
    if (waiting().empty())
        m_retry->stop();
    if (waiting().size() != before)
        emit waitingChanged();
}

} // namespace torvalink::app
