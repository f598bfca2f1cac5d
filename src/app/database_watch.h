#pragma once

// Follows the receiver database file while the program runs. When another
// program (torvalink-cli, a second copy of this one) saved it, the file is
// loaded again at the next idle moment, so that the program's next change is
// made on what the file holds. Also keeps the programmed transmitters the
// database could not take yet, and records them as soon as it can.

#include "database/receiver_edits.h"
#include "database/receiver_records.h"

#include <QObject>
#include <functional>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace torvalink {
class ReceiverDatabase;
}

namespace torvalink::app {

class DatabaseWatch : public QObject {
    Q_OBJECT

public:
    // `idle` tells whether nothing is going on that a reload may disturb (an
    // operation with the programmer, an open question).
    DatabaseWatch(ReceiverDatabase& db, std::function<bool()> idle, QObject* parent);

    // Follows the database file; called again whenever it was (re)loaded.
    void follow();

    // Records a transmitter just programmed; when the database cannot take it,
    // it waits and is recorded later.
    EditResult record(ProgrammedTransmitter programmed);
    const std::vector<ProgrammedTransmitter>& waiting() const { return m_recorder.waiting(); }
    // Tries to record those waiting now.
    void recordWaiting();

signals:
    // The file was loaded again; `before` are the receivers held until then.
    void reloaded(const std::vector<Todbiornik>& before);
    // The number of transmitters waiting to be recorded changed.
    void waitingChanged();

private:
    void fileTouched();
    void checkWhenIdle();

    ReceiverDatabase& m_db;
    std::function<bool()> m_idle;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_check = nullptr; // the next idle moment after the file was touched
    QTimer* m_retry = nullptr; // while transmitters wait to be recorded
    TransmitterRecorder m_recorder;
};

} // namespace torvalink::app
