#pragma once

// Waits on an open connection for the receiver's settings, its table and its
// service code, for callers that need the whole download at once (the
// command-line client). Ends with the table, or with a reason when the link
// closes or no table comes in time.

#include "receiver/online_table.h"
#include "receiver/receiver_replies.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class QTimer;

namespace torvalink::receiver {

class ReceiverConnection;

class TableDownload : public QObject {
    Q_OBJECT

public:
    // No table within this time ends the download.
    static constexpr std::chrono::milliseconds kTableTimeout{60000};
    // After TableEnd the service code is awaited this long past the opening
    // (it answers the status request sent 3 s after the opening).
    static constexpr std::chrono::milliseconds kServiceCodeWait{5000};

    explicit TableDownload(ReceiverConnection& connection, QObject* parent = nullptr);

    // Starts waiting; call right after the port opened.
    void start();

    bool done() const { return m_done; }
    // Empty on success.
    const QString& error() const { return m_error; }
    // Every position the receiver announced came before TableEnd; when not,
    // announced and received say how many.
    bool complete() const { return m_complete; }
    int announced() const { return m_announced; }
    int received() const { return m_received; }

    std::optional<ReceiverInfo> info;
    std::optional<ServiceCode> serviceCode;
    OnlineTable table;

signals:
    void progress(int received, int total);
    void finished();

private:
    void maybeFinish();
    void fail(const QString& reason);

    ReceiverConnection& m_connection;
    QTimer* m_timeout;
    QTimer* m_serviceWait;
    bool m_tableEnded = false;
    bool m_done = false;
    bool m_complete = false;
    int m_announced = 0;
    int m_received = 0;
    QString m_error;
};

} // namespace torvalink::receiver
