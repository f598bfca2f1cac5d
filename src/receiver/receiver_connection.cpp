/*
 * Drives one serial link to a receiver. A TWcom port supplies bytes, which a polling tick or a
 * queued wake from the reader thread feeds into a FrameCollector; the collector hands whole
 * replies to the Dispatcher, which updates the connection's read flags and download bookkeeping
 * and re-emits each reply as a signal. Opening clears that state and schedules one status request.
 * Download replies start the watchdog, and TableEnd stops it and starts the keep-alive. A watchdog
 * expiry or a lost device closes the port and schedules a reopen of the last port name. Writes
 * answered with WriteDone or WriteAgain are noted in m_answers, so each answer carries the tag of
 * the command that sent it.
 */
#include "receiver/receiver_connection.h"

#include "receiver/frame_collector.h"
#include "receiver/link_timing.h"
#include "receiver/wcom.h"

#include <QTimer>
#include <chrono>

namespace torvalink::receiver {

namespace {

// Passes a nominal interval through linkInterval and clamps the result to at least 1 ms, so a
// scaled-down interval never becomes 0, which QTimer would fire on every pass of the event loop.
int ms(std::chrono::milliseconds nominal) {
    const auto scaled =
        std::chrono::duration_cast<std::chrono::milliseconds>(linkInterval(nominal));
    return std::max(1, static_cast<int>(scaled.count()));
}

// Polling intervals in ms, set by poll() and resumePolling(); unlike the ms() values they are not
// scaled.
constexpr int kPollBusy = 1;        // bytes came: poll again at once
constexpr int kPollIdle = 10;       // nothing came
constexpr int kPollAfterSend = 100; // a command was just queued

QTimer* namedTimer(QObject* parent, const char* name, bool singleShot) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setSingleShot(singleShot);
    return timer;
}

} // namespace

// Turns dispatched replies into the connection's state and signals.
class ReceiverConnection::Dispatcher : public ReplyHandler {
public:
    explicit Dispatcher(ReceiverConnection& c) : m_c(c) {}

    void onServiceCode(const ServiceCode& r) override {
        m_c.m_serviceCodeRead = true;
        emit m_c.serviceCode(r);
    }
    // Before TableEnd, ReceiverInfo restarts the download count: its positions become the
    // announced total and records already collected are dropped. After TableEnd only the flags and
    // the signal change. The watchdog restarts either way.
    void onReceiverInfo(const ReceiverInfo& r) override {
        m_c.m_onlineDataPresent = true;
        m_c.m_settingsRead = true;
        if (!m_c.m_tableLoaded) {
            m_c.m_announced = r.positions;
            m_c.m_downloaded.clear();
        }
        m_c.watchDownload();
        emit m_c.receiverInfo(r);
    }
    // Only records before TableEnd count toward the download. The set ignores a repeated position,
    // so a record sent twice counts once. Each counted record restarts the watchdog, which
    // therefore measures silence between records, not the length of the whole download.
    void onTransmitterRecord(const TransmitterRecord& r) override {
        if (!m_c.m_tableLoaded) {
            m_c.m_downloaded.insert(r.position);
            m_c.watchDownload();
        }
        emit m_c.transmitterRecord(r);
    }
    // From here on records no longer touch m_downloaded, and keep-alives take over from the
    // download watch.
    void onTableEnd(const TableEnd&) override {
        m_c.watchdogTimer->stop();
        m_c.keepAliveTimer->start(ms(kKeepAliveInterval));
        m_c.m_tableLoaded = true;
        emit m_c.tableEnd();
    }
    void onTransmitterDeleted(const TransmitterDeleted& r) override {
        emit m_c.transmitterDeleted(r);
    }
    // answered() pairs this answer with a command tag noted by queue(); when nothing is owed it
    // has no value and the signal carries 0.
    void onWriteDone(const WriteDone&) override {
        const auto command = m_c.m_answers.answered();
        emit m_c.writeDone();
        emit m_c.writeAnswered(command.value_or(0), false);
    }
    void onWriteAgain(const WriteAgain&) override {
        const auto command = m_c.m_answers.answered();
        emit m_c.writeAgain();
        emit m_c.writeAnswered(command.value_or(0), true);
    }
    // A keep-alive answer, like display text below, counts as life on the link and stops the
    // watchdog that sendKeepAlive started.
    void onKeepAliveAnswer(const KeepAliveAnswer&) override {
        m_c.watchdogTimer->stop();
        emit m_c.keepAliveAnswer();
    }
    void onDisplayText(const DisplayText& r) override {
        m_c.watchdogTimer->stop();
        emit m_c.displayText(r);
    }
    void onTransmitterDeactivated(const TransmitterDeactivated& r) override {
        emit m_c.transmitterDeactivated(r);
    }
    void onDataPresent(const DataPresent&) override {
        m_c.m_onlineDataPresent = true;
        emit m_c.dataPresent();
    }

private:
    ReceiverConnection& m_c;
};

// Members are built in declaration order, so the dispatcher exists before the collector that is
// given a reference to it.
ReceiverConnection::ReceiverConnection(QObject* parent, std::unique_ptr<SerialBackend> backend)
    : QObject(parent), m_port(std::make_unique<TWcom>(std::move(backend))),
      m_dispatcher(std::make_unique<Dispatcher>(*this)),
      m_collector(std::make_unique<FrameCollector>(*m_dispatcher)) {
    statusRequestTimer = namedTimer(this, "Timer1", true);
    pollTimer = namedTimer(this, "Timer2", false);
    keepAliveTimer = namedTimer(this, "Timer4", false);
    watchdogTimer = namedTimer(this, "Timer5", true);
    reopenTimer = namedTimer(this, "Timer6", false);
    // While bytes flow the tick runs at 1 ms; a precise timer keeps that interval from being
    // coarsened.
    pollTimer->setTimerType(Qt::PreciseTimer);
    connect(statusRequestTimer, &QTimer::timeout, this, &ReceiverConnection::sendStatusRequest);
    connect(pollTimer, &QTimer::timeout, this, [this] { poll(kBytesPerPoll); });
    connect(keepAliveTimer, &QTimer::timeout, this, &ReceiverConnection::sendKeepAlive);
    connect(watchdogTimer, &QTimer::timeout, this, &ReceiverConnection::watchdogExpired);
    connect(reopenTimer, &QTimer::timeout, this, &ReceiverConnection::reopen);

    m_port->BitRate = TSetBitRate::br19200;
    m_port->OnAfterOpen = [this](TWcom&) { afterOpen(); };
    m_port->OnBeforeClose = [this](TWcom&, bool&) { beforeClose(); };
    m_port->OnAfterClose = [this](TWcom&) { afterClose(); };
    // Bytes are taken as soon as the reader has them; the polling tick stays
    // for a wake that has not come. One wake waits in the queue at a time.
    m_port->OnDataReady = [this] {
        // exchange returns the old flag, so only the first wake after takeArrivedBytes cleared it
        // queues a call; later wakes from the reader thread are absorbed until then.
        if (!m_wakePending.exchange(true))
            QMetaObject::invokeMethod(this, &ReceiverConnection::takeArrivedBytes,
                                      Qt::QueuedConnection);
    };
}

ReceiverConnection::~ReceiverConnection() {
    // Closing from the destructor must not reach signals of a half-destroyed object.
    m_port->OnAfterOpen = nullptr;
    m_port->OnBeforeClose = nullptr;
    m_port->OnAfterClose = nullptr;
    m_port->Close();
}

QStringList ReceiverConnection::availablePorts() {
    std::vector<std::string> names;
    m_port->GetAvailablePorts(names);
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    return list;
}

// An empty name or an already open port changes nothing and just reports whether the port is open.
// The name is stored before opening, so reconnect and reopen use it even when this open fails.
bool ReceiverConnection::open(const QString& port) {
    if (port.isEmpty() || isOpen())
        return isOpen();
    m_portName = port;
    m_port->Port = port.toStdString();
    m_port->Open();
    if (!m_port->Connected()) {
        emit openFailed(QString::fromStdString(m_port->LastError()));
        return false;
    }
    return true;
}

bool ReceiverConnection::close() {
    reopenTimer->stop();
    m_port->Close();
    return !m_port->FrameLostAtClose();
}

// The port name is captured before closing because reopen() opens m_reopenPort, not m_portName.
void ReceiverConnection::reconnect() {
    m_reopenPort = m_portName;
    m_port->Close();
    scheduleReopen(kReconnectDelay);
}

bool ReceiverConnection::isOpen() const {
    return m_port->Connected();
}

bool ReceiverConnection::reopenPending() const {
    return reopenTimer->isActive();
}

// Counts more than the announced number as complete too, e.g. 12 distinct positions against 10
// announced.
bool ReceiverConnection::downloadComplete() const {
    return m_tableLoaded && downloadedTransmitters() >= m_announced;
}

// A frame is noted only if it went out and its reply is WriteDone or WriteAgain, so the owed count
// matches what the receiver will answer.
bool ReceiverConnection::queue(const Frame& frame, std::uint64_t command) {
    const bool sent = sendFrame(*m_port, frame);
    if (sent && answeredWithWriteDone(frame))
        m_answers.sent(command);
    return sent;
}

// Stopping the poll timer first keeps a tick from reading while the frame is handed over;
// resumePolling restarts it.
bool ReceiverConnection::send(const Frame& frame, std::uint64_t command) {
    pollTimer->stop();
    const bool sent = queue(frame, command);
    resumePolling();
    return sent;
}

bool ReceiverConnection::sendAndDrain(const Frame& frame) {
    return send(frame) && m_port->Flush();
}

// Unlike send, the poll timer keeps running and no answer is noted for this frame.
bool ReceiverConnection::sendDelete(std::uint16_t position) {
    statusRequestTimer->stop();
    return sendFrame(*m_port, encode(DeleteTransmitter{position}));
}

bool ReceiverConnection::sendWhilePolling(const Frame& frame, std::uint64_t command) {
    return queue(frame, command);
}

// When called from a handler inside poll(), m_sentWhilePolling tells poll not to overwrite the 100
// ms interval set here with its own.
void ReceiverConnection::resumePolling() {
    m_sentWhilePolling = m_polling;
    if (isOpen())
        pollTimer->start(kPollAfterSend);
}

// Each open starts with nothing read: flags, owed answers, the download count and any partly
// collected frame are cleared before the timers start.
void ReceiverConnection::afterOpen() {
    m_tableLoaded = false;
    m_onlineDataPresent = false;
    m_settingsRead = false;
    m_serviceCodeRead = false;
    m_answers.forget();
    m_announced = 0;
    m_downloaded.clear();
    m_collector->reset();
    statusRequestTimer->start(ms(kStatusRequestDelay));
    pollTimer->start(kPollIdle);
    emit opened();
}

void ReceiverConnection::beforeClose() {
    pollTimer->stop();
    statusRequestTimer->stop();
}

// The announced count and the downloaded set are left as they are; afterOpen clears them, and
// downloadComplete reads false meanwhile because m_tableLoaded is false.
void ReceiverConnection::afterClose() {
    keepAliveTimer->stop();
    watchdogTimer->stop();
    m_tableLoaded = false;
    m_onlineDataPresent = false;
    m_settingsRead = false;
    m_serviceCodeRead = false;
    m_answers.forget();
    m_collector->reset();
    emit closed();
}

// Clearing the flag first lets a wake that arrives during this poll queue another call.
void ReceiverConnection::takeArrivedBytes() {
    m_wakePending = false;
    // Only while polling is on: not between BeforeClose and the close itself.
    if (pollTimer->isActive())
        poll(static_cast<int>(TWcom::kChunkSize));
}

void ReceiverConnection::poll(int maxBytes) {
    // A handler that waits (a message box, a transaction) runs a nested event
    // loop; bytes stay in the port until the outer poll has finished.
    if (m_polling || !isOpen())
        return;
    // Checking for a lost device before reading closes the port and schedules a reopen at once,
    // without waiting for the watchdog.
    if (m_port->LinkLost()) {
        linkGone(true);
        return;
    }
    m_polling = true;
    m_sentWhilePolling = false;
    int interval = kPollIdle;
    // isOpen is checked again for each byte because a handler run by collect_byte may close the
    // port.
    for (int i = 0; i < maxBytes && isOpen(); ++i) {
        bool got = false;
        const std::uint8_t byte = m_port->ReadByte(got);
        // With maxBytes 21 and 5 bytes waiting, five are collected, the sixth read fails and the
        // next tick comes in 10 ms; if all 21 arrive, the next tick comes in 1 ms.
        if (!got) {
            interval = kPollIdle;
            break;
        }
        interval = kPollBusy;
        m_collector->collect_byte(byte);
    }
    m_polling = false;
    // A handler may have closed the port or sent a command, which set its own interval.
    if (isOpen() && pollTimer->isActive() && !m_sentWhilePolling)
        pollTimer->setInterval(interval);
}

void ReceiverConnection::sendStatusRequest() {
    if (isOpen())
        sendFrame(*m_port, encode(StatusRequest{}));
}

// The watchdog starts only if it is not already running, so keep-alives that go unanswered do not
// push its deadline back.
void ReceiverConnection::sendKeepAlive() {
    if (!isOpen())
        return;
    send(encode(KeepAlive{}));
    if (!watchdogTimer->isActive())
        watchdogTimer->start(ms(kLinkWatchdog));
}

void ReceiverConnection::watchDownload() {
    // A download that stops half way would otherwise leave the window loading
    // for ever: the watchdog runs from the first reply until TableEnd.
    watchdogTimer->start(ms(kLinkWatchdog));
}

void ReceiverConnection::watchdogExpired() {
    m_reopenPort = m_portName;
    if (!isOpen())
        return;
    linkGone(false);
}

// The watchdog ran out, or the device said it is gone (unplugged, hung up):
// that is known at once, not after the watchdog's 10 s.
void ReceiverConnection::linkGone(bool deviceGone) {
    m_reopenPort = m_portName;
    m_port->Close();
    emit linkLost(deviceGone);
    scheduleReopen(kReopenAfterLostLink);
}

void ReceiverConnection::scheduleReopen(std::chrono::milliseconds delay) {
    reopenTimer->start(ms(delay));
}

// reopenTimer repeats, so while the port is open it keeps checking on each timeout until the port
// has closed.
void ReceiverConnection::reopen() {
    // Opened by hand in the meantime: wait until it is closed again.
    if (isOpen())
        return;
    reopenTimer->stop();
    open(m_reopenPort);
}

} // namespace torvalink::receiver
