#pragma once

// TWcom: the serial port component the receiver window talks through. It
// opens a port with fixed line settings and runs one reader thread that, once
// per cycle, writes the queued frame and picks up what the driver received,
// at most 512 bytes at a time. The window polls ReadByte from a timer and is
// woken (OnDataReady) as soon as a chunk is there, so that an answer is read
// when it arrives rather than at the next tick. It moves bytes and knows
// nothing of the receiver protocol.
//
// The transfer state is shared by every TWcom of the process, so one port is
// open per process at a time; a second instance's Open fails as a busy port.

#include "receiver/serial_backend.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace torvalink::receiver {

enum class TSetBitRate {
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000,
};

std::uint32_t bitRateValue(TSetBitRate rate);

class TWcom {
public:
    using TNotifyEvent = std::function<void(TWcom& Sender)>;
    using TEvent_z_potwierdzeniem_wykonania = std::function<void(TWcom& Sender, bool& DoIt)>;
    using TEvent_z_zwracanym_bajtem = std::function<void(TWcom& Sender, std::uint8_t data)>;

    static constexpr std::size_t kTransmitBufferSize = 512;
    static constexpr std::size_t kReceiveBufferSize = 1024;
    static constexpr std::size_t kChunkSize = 512;

    explicit TWcom(std::unique_ptr<SerialBackend> backend = makePlatformSerialBackend());
    ~TWcom();
    TWcom(const TWcom&) = delete;
    TWcom& operator=(const TWcom&) = delete;

    // Published properties.
    TSetBitRate BitRate = TSetBitRate::br9600;
    std::int32_t InputBuffSize = 1024;  // carried only; Open does not use it
    std::int32_t OutputBuffSize = 1024; // carried only; Open does not use it
    std::string Port;                   // must start with the backend's prefix

    // True from a successful Open until Close.
    bool Connected() const { return m_connected; }

    TEvent_z_potwierdzeniem_wykonania OnBeforeOpen;
    TNotifyEvent OnAfterOpen;
    TEvent_z_potwierdzeniem_wykonania OnBeforeClose;
    TNotifyEvent OnAfterClose;
    TEvent_z_zwracanym_bajtem OnException; // bad port name, data 0
    // Declared for the window's designer; the component never raises these.
    TNotifyEvent OnRxBuffFull;
    TNotifyEvent OnTxBuffEmpty;
    TEvent_z_zwracanym_bajtem OnRxByte;
    TEvent_z_zwracanym_bajtem OnTxBuffFull;
    // Called on the reader thread each time it has handed over a chunk that
    // ReadByte can take now (a reply arrives in one to three of them: waking
    // only for the one that ends it would leave the first ones to the next
    // tick). Set it while closed; it must only post work to its own thread.
    std::function<void()> OnDataReady;

    // Opens Port and starts the reader thread. A port that cannot be opened
    // leaves the component closed without an event; LastError says why.
    void Open();
    // Lets a queued frame leave (within kCloseDrainLimit), stops the reader
    // thread and closes the port; a frame still queued then is discarded (as
    // is one queued while the port was closed, at Open) and
    // FrameLostAtClose says so.
    void Close();
    // Hands out the next received byte; tr tells whether there was one.
    std::uint8_t ReadByte(bool& tr);
    // Queues count bytes (at most 512) of data for writing. Where data is
    // shorter than count the transmit buffer keeps its old bytes. Waits only
    // while an earlier frame is still queued.
    void WriteBuff(std::span<const std::uint8_t> data, std::int32_t count);
    // Replaces PortList with the machine's serial ports, sorted.
    void GetAvailablePorts(std::vector<std::string>& PortList);

    // Waits, at most `limit`, until the queued frame has left the port.
    // False when it has not, or when a frame since the last Flush did not
    // wholly leave (a failed write, a stalled adapter).
    bool Flush(std::chrono::milliseconds limit = kCloseDrainLimit);
    // The last Close threw away a frame that had not left the port.
    bool FrameLostAtClose() const { return m_frameLostAtClose; }
    // The device has gone (unplugged, hung up) while open; the link is dead.
    bool LinkLost() const;

    // How long Close lets a queued frame leave: a frame takes milliseconds,
    // a stalled adapter is given up on after its write and drain bounds.
    static constexpr std::chrono::milliseconds kCloseDrainLimit{3000};

    // Why the last Open failed, for support; empty after a good Open.
    const std::string& LastError() const { return m_lastError; }

private:
    std::unique_ptr<SerialBackend> m_backend;
    bool m_connected = false;
    bool m_frameLostAtClose = false;
    std::string m_lastError;
};

// Queues a command while the port is open and drops it otherwise; returns
// whether it was queued.
bool sendFrame(TWcom& port, std::span<const std::uint8_t> frame);

} // namespace torvalink::receiver
