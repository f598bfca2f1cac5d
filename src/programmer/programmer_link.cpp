#include "programmer/programmer_link.h"

#include "ui/wait.h"

#include <QMetaObject>
#include <QTimer>
#include <vector>

namespace torvalink::programmer {

ProgrammerLink::ProgrammerLink(std::shared_ptr<HidTransport> transport, Owner owner,
                               QObject* parent)
    : QObject(parent), m_transport(std::move(transport)), m_replies(owner) {
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer2, &QTimer::timeout, this, &ProgrammerLink::Timer2Timer);
    m_watch = new QTimer(this);
    connect(m_watch, &QTimer::timeout, this, &ProgrammerLink::watchDevices);
}

ProgrammerLink::~ProgrammerLink() {
    // Joins the device's reader before anything it posts to could go away.
    m_device.reset();
}

void ProgrammerLink::start() {
    if (!m_transport)
        return;
    m_knownPaths = devicePaths();
    HIDEnumerate();
    m_watch->start(ui::scaledInterval(kWatchMs));
}

void ProgrammerLink::release() {
    m_watch->stop();
    m_device.reset();
    ++m_generation;
    setPresent(false);
}

std::set<std::string> ProgrammerLink::devicePaths() {
    std::set<std::string> paths;
    for (const HidDeviceInfo& d : m_transport->enumerate())
        paths.insert(d.path);
    return paths;
}

void ProgrammerLink::watchDevices() {
    // hidapi has no arrival events: a changed device list is a device change.
    // Without a device, look again anyway: a quick unplug and replug between
    // two looks leaves the list as it was.
    std::set<std::string> paths = devicePaths();
    if (paths != m_knownPaths) {
        m_knownPaths = std::move(paths);
        HIDDeviceChange();
    } else if (!m_device) {
        HIDEnumerate();
    }
}

void ProgrammerLink::setPresent(bool present) {
    m_present = present;
    if (m_reportedPresent == present)
        return;
    m_reportedPresent = present;
    emit presenceChanged(present);
}

bool ProgrammerLink::HIDEnumerate() {
    if (!m_transport || m_device)
        return m_present;
    const auto found = findByProduct(m_transport->enumerate(), kProgrammerProductString);
    if (!found)
        return false;
    const quint64 generation = ++m_generation;
    // The handlers run on the device's reader thread: the report is copied and
    // handed to this object's thread. Destroying the device joins that thread,
    // and events still queued for a released device are dropped by generation.
    HidDeviceHandlers handlers;
    handlers.onReport = [this, generation](std::uint8_t id, std::span<const std::uint8_t> data) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, id, bytes = std::vector<std::uint8_t>(data.begin(), data.end())] {
                if (generation == m_generation)
                    ReceiveUsb(id, bytes);
            },
            Qt::QueuedConnection);
    };
    handlers.onRemoved = [this, generation] {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    HIDDeviceChange();
            },
            Qt::QueuedConnection);
    };
    auto opened = m_transport->open(*found, std::move(handlers));
    if (!opened) {
        m_openError = opened.error();
        return false;
    }
    m_openError.clear();
    m_device = std::move(*opened);
    m_replies.resizeReceiveBuffer(m_device->inputReportLength());
    setPresent(true);
    return true;
}

void ProgrammerLink::HIDDeviceChange() {
    m_device.reset();
    ++m_generation;
    // Gone and found again at once reads as no change: only the outcome is reported.
    m_present = false;
    HIDEnumerate();
    setPresent(m_present);
}

bool ProgrammerLink::SendBufferToUsb(std::span<const std::uint8_t> buffer) {
    if (!m_device || buffer.size() < kOutputReportSize)
        return false;
    return m_device->write(buffer.first(kOutputReportSize)).ok();
}

void ProgrammerLink::ReceiveUsb(std::uint8_t reportId, std::span<const std::uint8_t> data) {
    switch (m_replies.ReceiveUsb(reportId, data)) {
    case ReplyEvent::ReceivedCode:
        emit codeReceived(m_replies.receivedCode());
        break;
    case ReplyEvent::ConfigAck:
        emit configAcknowledged();
        break;
    case ReplyEvent::Ignored:
    case ReplyEvent::ModeEcho:
    case ReplyEvent::Reply:
        break;
    }
}

void ProgrammerLink::Timer2Timer() {
    if (++m_ticks >= kTimeoutTicks) {
        m_timedOut = true;
        Timer2->stop();
    }
}

void ProgrammerLink::waitFor(const std::function<bool()>& received) {
    m_ticks = 0;
    m_timedOut = false;
    Timer2->start(ui::scaledInterval(kTickMs));
    // The ticks decide the time-out; the loop's own limit only guards against
    // a starved timer.
    ui::processEventsUntil([&] { return m_timedOut || received(); },
                           2 * ui::scaledInterval(kTickMs * kTimeoutTicks) + 100);
    Timer2->stop();
    if (!received())
        m_timedOut = true;
}

bool ProgrammerLink::transaction(Command command, std::span<const std::uint8_t> payload) {
    m_replies.clearReplyFlags();
    m_replies.expectReply(replyFor(command));
    m_timedOut = false;
    fillOutputReport(m_out, command, payload);
    SendBufferToUsb(m_out);
    waitFor([this] { return m_replies.replyReceived(); });
    // A reply arriving after this is late: it must not finish the next transaction.
    m_replies.expectReply(std::nullopt);
    return m_replies.replyReceived() && !m_timedOut && m_replies.ok();
}

bool ProgrammerLink::writeRecord(const ProgrammingRecordBytes& record) {
    return transaction(Command::WriteRecord, record);
}

bool ProgrammerLink::readRecord() {
    const ProgrammingRecordBytes request = readRequestPayload(m_out);
    return transaction(Command::WriteRecord, request);
}

bool ProgrammerLink::sendConfigFrame(std::span<const std::uint8_t, kConfigFrameSize> frame) {
    fillOutputReport(m_out, Command::SendConfigFrame, frame);
    return SendBufferToUsb(m_out);
}

void ProgrammerLink::WyslijTrybProgramatora(std::uint8_t Tryb) {
    const std::uint8_t payload[] = {Tryb};
    // Unplugged meanwhile: the remaining attempts could only time out.
    for (int attempt = 0; attempt < kModeAttempts && m_present; ++attempt) {
        m_timedOut = false;
        m_replies.clearEchoFlag();
        fillOutputReport(m_out, Command::SetMode, payload);
        SendBufferToUsb(m_out);
        waitFor([this] { return m_replies.echoReceived(); });
        if (m_replies.echoReceived() && m_replies.echoedMode() == Tryb)
            return;
    }
}

bool ProgrammerLink::R_EEPROM() {
    m_statusPending = true;
    const std::array<std::uint8_t, kProgrammingRecordSize> zeros{};
    bool ready = false;
    if (transaction(Command::ReadStatus, zeros)) {
        ready = isTransmitterReady(m_replies.codeBuffer());
        m_statusPending = false;
    }
    ui::processEventsFor(ui::scaledInterval(kStatusSettleMs));
    WyslijTrybProgramatora(kModeProgramming);
    return ready;
}

} // namespace torvalink::programmer
