#include "receiver/table_download.h"

#include "receiver/link_timing.h"
#include "receiver/receiver_connection.h"

#include <QTimer>

namespace torvalink::receiver {

namespace {
int scaledMs(std::chrono::milliseconds nominal) {
    return std::max(
        1,
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(linkInterval(nominal)).count()));
}
} // namespace

TableDownload::TableDownload(ReceiverConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection), m_timeout(new QTimer(this)),
      m_serviceWait(new QTimer(this)) {
    m_timeout->setSingleShot(true);
    m_serviceWait->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("no table from the receiver within %1 s")
                 .arg(kTableTimeout.count() / 1000));
    });
    connect(m_serviceWait, &QTimer::timeout, this, &TableDownload::maybeFinish);

    connect(&connection, &ReceiverConnection::receiverInfo, this, [this](const ReceiverInfo& r) {
        info = r;
        emit progress(static_cast<int>(table.size()), r.positions);
    });
    connect(&connection, &ReceiverConnection::transmitterRecord, this,
            [this](const TransmitterRecord& r) {
                table.store_transmitter(recordOf(r));
                emit progress(static_cast<int>(table.size()), info ? info->positions : 0);
            });
    connect(&connection, &ReceiverConnection::serviceCode, this, [this](const ServiceCode& s) {
        serviceCode = s;
        maybeFinish();
    });
    connect(&connection, &ReceiverConnection::tableEnd, this, [this] {
        m_tableEnded = true;
        maybeFinish();
    });
    connect(&connection, &ReceiverConnection::closed, this, [this] {
        if (!m_tableEnded)
            fail(QStringLiteral("the link closed before the table had arrived"));
        else
            maybeFinish();
    });
}

void TableDownload::start() {
    m_timeout->start(scaledMs(kTableTimeout));
    m_serviceWait->start(scaledMs(kServiceCodeWait));
}

void TableDownload::maybeFinish() {
    if (m_done || !m_tableEnded)
        return;
    // The service code is worth a short wait; without it the table still counts.
    if (!serviceCode && m_serviceWait->isActive() && m_connection.isOpen())
        return;
    m_done = true;
    m_complete = m_connection.downloadComplete();
    m_announced = m_connection.announcedTransmitters();
    m_received = m_connection.downloadedTransmitters();
    m_timeout->stop();
    m_serviceWait->stop();
    emit finished();
}

void TableDownload::fail(const QString& reason) {
    if (m_done)
        return;
    m_done = true;
    m_error = reason;
    m_timeout->stop();
    m_serviceWait->stop();
    emit finished();
}

} // namespace torvalink::receiver
