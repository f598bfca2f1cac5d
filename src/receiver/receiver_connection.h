#pragma once

// The connection to one receiver, shared by the management window and
// torvalink-cli: the serial port component, the timers of the link (status
// request, polling, keep-alive, watchdog, reopen), the frame collector and the
// reply dispatcher. Every reply leaves as its own signal; no widget is
// touched here.

#include "receiver/receiver_commands.h"
#include "receiver/receiver_replies.h"
#include "receiver/serial_backend.h"
#include "receiver/write_handshake.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <set>

class QTimer;

namespace torvalink::receiver {

class FrameCollector;
class TWcom;

class ReceiverConnection : public QObject {
    Q_OBJECT

public:
    explicit ReceiverConnection(QObject* parent = nullptr, std::unique_ptr<SerialBackend> backend =
                                                               makePlatformSerialBackend());
    ~ReceiverConnection() override;

    // The machine's serial ports, sorted (plus TORVALINK_EXTRA_PORTS).
    QStringList availablePorts();

    // Opens the port; opened() follows, or openFailed() with the reason.
    bool open(const QString& port);
    // Closes the port (closed() follows) and drops a pending reopen. A
    // queued command is let out first, within a bound; false when one was
    // thrown away instead.
    bool close();
    // Closes the port and opens the same one again after 2 s.
    void reconnect();

    bool isOpen() const;
    QString portName() const { return m_portName; }
    // TableEnd has come since the port opened: records are additions now.
    bool tableLoaded() const { return m_tableLoaded; }
    // ReceiverInfo or DataPresent has come since the port opened.
    bool onlineDataPresent() const { return m_onlineDataPresent; }
    // What has been read from this receiver since the port opened: a field
    // not read (or typed for it) is never sent back to it.
    bool settingsRead() const { return m_settingsRead; }
    bool serviceCodeRead() const { return m_serviceCodeRead; }
    // A reopen is pending (after a reconnect or a lost link).
    bool reopenPending() const;
    // TableEnd has come and every position ReceiverInfo announced came before it.
    bool downloadComplete() const;
    // Positions ReceiverInfo announced, and distinct positions that came before TableEnd.
    int announcedTransmitters() const { return m_announced; }
    int downloadedTransmitters() const { return static_cast<int>(m_downloaded.size()); }

    // Queues a command while the port is open, pausing the polling while the
    // frame is handed over and polling again 100 ms later. False when closed.
    // A write the receiver answers is noted for `command` (newCommand()), so
    // its answer goes to that command only (writeAnswered).
    bool send(const Frame& frame, std::uint64_t command = 0);
    // A deletion leaves the polling alone and cancels a status request that
    // has not gone out yet.
    bool sendDelete(std::uint16_t position);
    // Queues a command without touching the polling (the transfer's settings step).
    bool sendWhilePolling(const Frame& frame, std::uint64_t command = 0);
    // Queues a command the receiver does not answer and waits (bounded) until
    // it has left the port: true only then.
    bool sendAndDrain(const Frame& frame);

    // A fresh tag for the sends of one command.
    std::uint64_t newCommand() { return m_nextCommand++; }
    // Writes sent whose answer has not come yet.
    std::size_t answersOwed() const { return m_answers.owed(); }
    // Takes the owed answers as lost.
    void forgetOwedAnswers() { m_answers.forget(); }

    // The link's timers, named as in the window's design; tests look at them.
    QTimer* statusRequestTimer = nullptr; // StatusRequest once, 3 s after the port opens
    QTimer* pollTimer = nullptr;          // polling
    QTimer* keepAliveTimer = nullptr;     // KeepAlive every 3.5 s once the table has loaded
    QTimer* watchdogTimer = nullptr;      // watchdog: 10 s without an answer is a lost link
    QTimer* reopenTimer = nullptr;        // reopen after a reconnect (2 s) or a lost link (20 s)

    // Bytes taken from the port per polling tick, at most.
    static constexpr int kBytesPerPoll = 21;

signals:
    void opened();
    void closed();
    void openFailed(const QString& reason);
    // The watchdog ran out, or (deviceGone) the port's device went away: the
    // port has been closed and reopens in 20 s.
    void linkLost(bool deviceGone);

    void serviceCode(const torvalink::receiver::ServiceCode& reply);
    void receiverInfo(const torvalink::receiver::ReceiverInfo& reply);
    void transmitterRecord(const torvalink::receiver::TransmitterRecord& reply);
    void tableEnd();
    void transmitterDeleted(const torvalink::receiver::TransmitterDeleted& reply);
    void writeDone();
    void writeAgain();
    // WriteDone or WriteAgain, with the command it answers (0: none that
    // waits; an answer owed to an earlier command goes to that one).
    void writeAnswered(quint64 command, bool writeAgain);
    void keepAliveAnswer();
    void displayText(const torvalink::receiver::DisplayText& reply);
    void transmitterDeactivated(const torvalink::receiver::TransmitterDeactivated& reply);
    void dataPresent();

private:
    class Dispatcher;

    void afterOpen();
    void beforeClose();
    void afterClose();
    void poll(int maxBytes);
    void takeArrivedBytes();
    void sendStatusRequest();
    void sendKeepAlive();
    void watchdogExpired();
    void linkGone(bool deviceGone);
    bool queue(const Frame& frame, std::uint64_t command);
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
    bool m_settingsRead = false;
    bool m_serviceCodeRead = false;
    bool m_polling = false;
    bool m_sentWhilePolling = false;
    AnswerSequence m_answers;
    std::uint64_t m_nextCommand = 1;
    int m_announced = 0;
    std::set<std::uint16_t> m_downloaded;   // positions that came before TableEnd
    std::atomic<bool> m_wakePending{false}; // set on the serial reader's thread
};

} // namespace torvalink::receiver
