#include "receiver/wcom.h"

#include "receiver/link_timing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace torvalink::receiver {

namespace {

// The transfer state lives at unit level: one port per process. The flags are
// the hand-over points between the window's thread and the reader thread:
// each is stored with release after the data it guards is written and loaded
// with acquire before that data is read.
struct TransferState {
    std::array<std::uint8_t, TWcom::kTransmitBufferSize> transmitBuffer{};
    std::int32_t transmitCount = 0;
    std::atomic<bool> writePending{false};
    // A frame taken from the transmit buffer did not wholly leave the port.
    std::atomic<bool> frameFailed{false};

    std::array<std::uint8_t, TWcom::kReceiveBufferSize> receiveBuffer{};
    std::int32_t receiveCount = 0;
    std::int32_t readPosition = 0;
    std::atomic<bool> dataAvailable{false};

    std::atomic<bool> run{true};
    std::mutex lock; // taken by the reader thread only

    // Lets Close cut the reader's sleep short instead of waiting out the cycle.
    std::mutex sleepMutex;
    std::condition_variable wake;
    // Told each time the reader has finished with a queued frame.
    std::condition_variable frameDone;

    std::thread reader;
    // The owner's OnDataReady, fixed while the reader runs.
    std::function<void()> dataReady;
    SerialBackend* port = nullptr;
    const TWcom* owner = nullptr; // the instance whose port is open
};

TransferState& unit() {
    static TransferState state;
    return state;
}

void readerCycle(TransferState& s, SerialBackend& port) {
    std::int32_t count = 0;
    bool pending = false;
    {
        std::lock_guard guard(s.lock);
        pending = s.writePending.load(std::memory_order_acquire);
        if (pending) // the count belongs to the window's thread until the flag is set
            count = s.transmitCount;
    }
    if (pending) {
        // Each frame is waited out after its write, so everything written
        // earlier has left the port before the next one goes, and a frame
        // counts as gone only once it has left.
        bool left = false;
        {
            std::lock_guard guard(s.lock);
            left = port.write(std::span<const std::uint8_t>(s.transmitBuffer.data(),
                                                            static_cast<std::size_t>(count)));
        }
        left = port.waitUntilSent() && left;
        if (!left)
            s.frameFailed.store(true, std::memory_order_release);
        {
            std::lock_guard guard(s.lock);
            s.writePending.store(false, std::memory_order_release);
        }
        s.writePending.notify_all();
        { std::lock_guard sleeper(s.sleepMutex); }
        s.frameDone.notify_all();
    }

    // An answer is read as soon as it arrives; a chunk the window has not
    // taken yet is left alone until it is taken (ReadByte wakes us then).
    const bool chunkWaiting = s.dataAvailable.load(std::memory_order_acquire);
    if (s.run.load(std::memory_order_acquire) &&
        !port.waitForInput(
            std::chrono::duration_cast<std::chrono::milliseconds>(linkInterval(kReaderCycle)),
            !chunkWaiting)) {
        std::unique_lock sleeper(s.sleepMutex);
        s.wake.wait_for(sleeper, linkInterval(kReaderCycle),
                        [&s] { return !s.run.load(std::memory_order_acquire); });
    }

    bool handedOver = false;
    {
        std::lock_guard guard(s.lock);
        if (s.dataAvailable.load(std::memory_order_acquire))
            return;
        // Buffer, count and position are all written before the flag publishes them.
        s.readPosition = 0;
        const std::size_t waiting = port.queuedInput();
        if (waiting > 0) {
            const std::size_t got = port.read(std::span<std::uint8_t>(
                s.receiveBuffer.data(), std::min(waiting, TWcom::kChunkSize)));
            if (got > 0) {
                s.receiveCount = static_cast<std::int32_t>(got);
                s.dataAvailable.store(true, std::memory_order_release);
                handedOver = true;
            }
        }
    }
    if (handedOver && s.dataReady)
        s.dataReady();
}

void readerThread(SerialBackend* port) {
    TransferState& s = unit();
    do {
        readerCycle(s, *port);
    } while (s.run.load(std::memory_order_acquire));
}

void stopReader(TransferState& s, SerialBackend& port) {
    {
        std::lock_guard sleeper(s.sleepMutex);
        s.run.store(false, std::memory_order_release);
    }
    s.wake.notify_all();
    port.wake();
    if (s.reader.joinable())
        s.reader.join();
}

// A frame still queued belongs to the link it was meant for: it must never
// reach the next port opened, which may be another receiver. Returns whether
// there was one.
bool discardQueuedFrame(TransferState& s) {
    const bool discarded = s.writePending.exchange(false, std::memory_order_acq_rel);
    s.writePending.notify_all();
    return discarded;
}

// Waits until the reader has finished with the queued frame, at most `limit`.
// False when a frame is still queued or one did not wholly leave the port
// since the last call.
bool waitForQueuedFrame(TransferState& s, std::chrono::milliseconds limit) {
    {
        std::unique_lock sleeper(s.sleepMutex);
        s.frameDone.wait_for(sleeper, limit,
                             [&s] { return !s.writePending.load(std::memory_order_acquire); });
    }
    const bool failed = s.frameFailed.exchange(false, std::memory_order_acq_rel);
    return !s.writePending.load(std::memory_order_acquire) && !failed;
}

// Ends the reader thread (never while it holds the lock: it stops between
// cycles), then discards what is pending here and in the driver and closes
// the device. Returns whether a frame was thrown away.
bool releasePort(TransferState& s, SerialBackend& port) {
    stopReader(s, port);
    const bool discarded = discardQueuedFrame(s);
    port.purgeAndClose();
    s.dataReady = nullptr;
    s.port = nullptr;
    s.owner = nullptr;
    s.dataAvailable.store(false, std::memory_order_release);
    return discarded;
}

} // namespace

std::uint32_t bitRateValue(TSetBitRate rate) {
    static constexpr std::array<std::uint32_t, 15> kRates{110,   300,   600,    1200,   2400,
                                                          4800,  9600,  14400,  19200,  38400,
                                                          56000, 57600, 115200, 128000, 256000};
    return kRates.at(static_cast<std::size_t>(rate));
}

TWcom::TWcom(std::unique_ptr<SerialBackend> backend) : m_backend(std::move(backend)) {
    TransferState& s = unit();
    if (s.owner != nullptr)
        return; // another instance has the port open: its state stays as it is
    s.receiveCount = 0;
    s.readPosition = 0;
    s.dataAvailable.store(false, std::memory_order_release);
    s.writePending.store(false, std::memory_order_release);
    s.run.store(true, std::memory_order_release);
}

TWcom::~TWcom() {
    TransferState& s = unit();
    if (s.owner != this)
        return;
    // No events while the owner is being torn down, but the device is closed.
    releasePort(s, *m_backend);
}

void TWcom::Open() {
    if (Port.compare(0, m_backend->portPrefix().size(), m_backend->portPrefix()) != 0) {
        if (OnException)
            OnException(*this, 0);
        return;
    }
    bool doIt = true;
    if (OnBeforeOpen)
        OnBeforeOpen(*this, doIt);
    if (!doIt)
        return;
    TransferState& s = unit();
    if (m_connected)
        return;
    if (s.owner != nullptr) {
        m_lastError = Port + ": another port is open in this program";
        return;
    }
    const Status opened = m_backend->open(Port, bitRateValue(BitRate));
    if (!opened) {
        m_lastError = opened.error();
        return;
    }
    discardQueuedFrame(s); // queued while no port was open
    s.frameFailed.store(false, std::memory_order_release);
    m_frameLostAtClose = false;
    s.run.store(true, std::memory_order_release);
    s.dataReady = OnDataReady;
    try {
        s.reader = std::thread(readerThread, m_backend.get());
    } catch (const std::system_error& e) {
        s.dataReady = nullptr;
        m_backend->purgeAndClose();
        m_lastError = Port + ": cannot start the reader thread: " + e.what();
        return;
    }
    s.port = m_backend.get();
    s.owner = this;
    m_lastError.clear();
    m_connected = true;
    if (OnAfterOpen)
        OnAfterOpen(*this);
}

void TWcom::Close() {
    bool doIt = true;
    if (OnBeforeClose)
        OnBeforeClose(*this, doIt);
    if (!doIt)
        return;
    TransferState& s = unit();
    // The last command before a close still goes out, within a bound.
    if (s.owner == this && !Flush(kCloseDrainLimit))
        m_frameLostAtClose = true;
    m_connected = false;
    if (s.owner == this && releasePort(s, *m_backend))
        m_frameLostAtClose = true;
    if (s.owner == nullptr)
        s.dataAvailable.store(false, std::memory_order_release);
    if (OnAfterClose)
        OnAfterClose(*this);
}

std::uint8_t TWcom::ReadByte(bool& tr) {
    tr = false;
    TransferState& s = unit();
    if (!s.dataAvailable.load(std::memory_order_acquire))
        return 0;
    const std::uint8_t byte = s.receiveBuffer[static_cast<std::size_t>(s.readPosition++)];
    if (s.readPosition >= s.receiveCount) {
        s.receiveBuffer.fill(0);
        s.dataAvailable.store(false, std::memory_order_release);
        if (s.port != nullptr)
            s.port->wake(); // the next chunk may be waiting already
    }
    tr = true;
    return byte;
}

void TWcom::WriteBuff(std::span<const std::uint8_t> data, std::int32_t count) {
    if (count <= 0)
        return;
    TransferState& s = unit();
    if (s.writePending.load(std::memory_order_acquire)) {
        // Only the reader thread clears the flag: without one, waiting would
        // never end, and the frame already queued must not be overwritten.
        if (s.owner == nullptr)
            return;
        while (s.writePending.load(std::memory_order_acquire))
            s.writePending.wait(true, std::memory_order_acquire);
    }
    const auto n = std::min(static_cast<std::size_t>(count), kTransmitBufferSize);
    std::copy_n(data.begin(), std::min(n, data.size()), s.transmitBuffer.begin());
    s.transmitCount = static_cast<std::int32_t>(n);
    s.writePending.store(true, std::memory_order_release);
    if (s.port != nullptr)
        s.port->wake();
}

bool TWcom::Flush(std::chrono::milliseconds limit) {
    TransferState& s = unit();
    if (s.owner != this)
        return !s.writePending.load(std::memory_order_acquire);
    return waitForQueuedFrame(s, limit);
}

bool TWcom::LinkLost() const {
    return m_connected && m_backend->deviceLost();
}

void TWcom::GetAvailablePorts(std::vector<std::string>& PortList) {
    PortList = m_backend->availablePorts();
}

bool sendFrame(TWcom& port, std::span<const std::uint8_t> frame) {
    if (!port.Connected())
        return false;
    port.WriteBuff(frame, static_cast<std::int32_t>(frame.size()));
    return true;
}

} // namespace torvalink::receiver
