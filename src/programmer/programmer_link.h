#pragma once

// One owner's link to the USB programmer: finds it by its product string,
// loses and finds it again as devices come and go, sends commands and waits
// for their replies with events flowing. The main window and the
// add-transmitter dialog each own one; both open the device themselves and
// both receive every report.

#include "programmer/hid_transport.h"
#include "programmer/programmer_reports.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>

class QTimer;

namespace torvalink::programmer {

class ProgrammerLink : public QObject {
    Q_OBJECT

public:
    using Owner = ProgrammerReplyState::Owner;

    // A transaction gives up after this long without its reply (35 ticks of Timer2).
    static constexpr int kTickMs = 100;
    static constexpr int kTimeoutTicks = 35;
    static constexpr int kModeAttempts = 4;
    static constexpr int kStatusSettleMs = 2500;
    // Devices are enumerated this often to notice arrivals and removals.
    static constexpr int kWatchMs = 1000;

    // Without a transport there is never a programmer.
    ProgrammerLink(std::shared_ptr<HidTransport> transport, Owner owner, QObject* parent = nullptr);
    ~ProgrammerLink() override;

    // Enumerates and starts watching for devices arriving and leaving.
    void start();
    // Releases the device and stops watching.
    void release();

    // The programmer-present flag.
    bool present() const { return m_present; }

    // Looks for the programmer and opens it when there is no current device.
    bool HIDEnumerate();
    // Any device arrived or left: release the current device, enumerate again.
    void HIDDeviceChange();
    // Writes one output report from the start of the buffer; false when there
    // is no device or the write failed (a transaction then times out).
    bool SendBufferToUsb(std::span<const std::uint8_t> buffer);
    // A report from the device, on this object's thread.
    void ReceiveUsb(std::uint8_t reportId, std::span<const std::uint8_t> data);

    // SetMode with up to four attempts, each waiting for its echo; only while
    // the programmer is present. The outcome is not reported.
    void WyslijTrybProgramatora(std::uint8_t Tryb);
    // Status read: true when a transmitter is ready. statusReadPending() stays
    // true when no status came back at all.
    bool R_EEPROM();
    bool statusReadPending() const { return m_statusPending; }

    // Sends a command and waits for a reply; true when one came in time and
    // its length byte was right.
    bool transaction(Command command, std::span<const std::uint8_t> payload);
    // WriteRecord with a record; compare recordEcho() with what was sent.
    bool writeRecord(const ProgrammingRecordBytes& record);
    // WriteRecord as a read request; the record is then recordEcho().
    bool readRecord();
    ProgrammingRecordBytes recordEcho() const { return m_replies.recordEcho(); }
    // Sends a configuration frame without waiting.
    bool sendConfigFrame(std::span<const std::uint8_t, kConfigFrameSize> frame);

    const ProgrammerReplyState& replies() const { return m_replies; }
    bool timedOut() const { return m_timedOut; }
    // Why the programmer was seen but could not be opened (empty otherwise).
    const std::string& lastOpenError() const { return m_openError; }

signals:
    void presenceChanged(bool present);
    void codeReceived(const torvalink::programmer::ReceivedCodeBytes& code);
    void configAcknowledged();

private:
    void waitFor(const std::function<bool()>& received);
    void Timer2Timer();
    void watchDevices();
    void setPresent(bool present);
    std::set<std::string> devicePaths();

    std::shared_ptr<HidTransport> m_transport;
    std::unique_ptr<HidDevice> m_device;
    quint64 m_generation = 0; // reports of a released device are dropped
    ProgrammerReplyState m_replies;
    OutputReport m_out{};
    bool m_present = false;
    bool m_reportedPresent = false; // what presenceChanged said last
    bool m_timedOut = false;
    bool m_statusPending = false;
    int m_ticks = 0;
    QTimer* Timer2 = nullptr;
    QTimer* m_watch = nullptr;
    std::set<std::string> m_knownPaths;
    std::string m_openError;
};

} // namespace torvalink::programmer
