#pragma once

// The connection to one receiver, shared by the management window and
// torvalink-cli: the serial port component, the timers of the link (status
// request, polling, keep-alive, watchdog, reopen), the frame collector and the
// reply dispatcher. Every reply leaves as its own signal; no widget is
// touched here.

#include "receiver/receiver_commands.h"
#include "receiver/receiver_replies.h"
#include "receiver/serial_backend.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTimer;

namespace torvalink::receiver {

class FrameCollector;
class TWcom;

class ReceiverConnection : public QObject {
    Q_OBJECT

public:
    explicit ReceiverConnection(QObject* parent = nullptr,
                                std::unique_ptr<SerialBackend> backend = makePlatformSerialBackend());
    ~ReceiverConnection() override;

    // The machine's serial ports, sorted (plus TORVALINK_EXTRA_PORTS).
    QStringList availablePorts();

    // Opens the port; opened() follows, or openFailed() with the reason.
    bool open(const QString& port);
    // Closes the port (closed() follows) and drops a pending reopen.
    void close();
    // Closes the port and opens the same one again after 2 s.
    void reconnect();

    bool isOpen() const;
    QString portName() const { return m_portName; }
    // TableEnd has come since the port opened: records are additions now.
    bool tableLoaded() const { return m_tableLoaded; }
    // ReceiverInfo or DataPresent has come since the port opened.
    bool onlineDataPresent() const { return m_onlineDataPresent; }
    // A reopen is pending (after a reconnect or a lost link).
    bool reopenPending() const;

    // Queues a command while the port is open, pausing the polling while the
    // frame is handed over and polling again 100 ms later. False when closed.
    bool send(const Frame& frame);
    // A deletion leaves the polling alone and cancels a status request that
    // has not gone out yet.
    bool sendDelete(std::uint16_t position);
    // Queues a command without touching the polling (the transfer's settings step).
    bool sendWhilePolling(const Frame& frame);

    // The link's timers, named as in the window's design; tests look at them.
    QTimer* Timer1 = nullptr; // StatusRequest once, 3 s after the port opens
    QTimer* Timer2 = nullptr; // polling
    QTimer* Timer4 = nullptr; // KeepAlive every 3.5 s once the table has loaded
    QTimer* Timer5 = nullptr; // watchdog: 10 s without an answer is a lost link
    QTimer* Timer6 = nullptr; // reopen after a reconnect (2 s) or a lost link (20 s)

    // Bytes taken from the port per polling tick, at most.
    static constexpr int kBytesPerPoll = 21;

signals:
    void opened();
    void closed();
    void openFailed(const QString& reason);
    // The watchdog ran out: the port has been closed and reopens in 20 s.
    void linkLost();

    void serviceCode(const torvalink::receiver::ServiceCode& reply);
    void receiverInfo(const torvalink::receiver::ReceiverInfo& reply);
    void transmitterRecord(const torvalink::receiver::TransmitterRecord& reply);
    void tableEnd();
    void transmitterDeleted(const torvalink::receiver::TransmitterDeleted& reply);
    void writeDone();
    void writeAgain();
    void keepAliveAnswer();
    void displayText(const torvalink::receiver::DisplayText& reply);
    void transmitterDeactivated(const torvalink::receiver::TransmitterDeactivated& reply);
    void dataPresent();

private:
    class Dispatcher;

    void afterOpen();
    void beforeClose();
    void afterClose();
    void poll();
    void sendStatusRequest();
    void sendKeepAlive();
    void watchdogExpired();
    void watchDownload();
    void reopen();
    void scheduleReopen(std::chrono::milliseconds delay);
    void resumePolling();

    std::unique_ptr<TWcom> m_port;
    std::unique_ptr<Dispatcher> m_dispatcher;
    std::unique_ptr<FrameCollector> m_collector;
    QString m_portName;
    QString m_reopenPort;
    bool m_tableLoaded = false;
    bool m_onlineDataPresent = false;
    bool m_polling = false;
    bool m_sentWhilePolling = false;
};

} // namespace torvalink::receiver
