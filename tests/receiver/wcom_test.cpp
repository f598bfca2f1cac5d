#include "pty_link.h"
#include "receiver/link_timing.h"
#include "receiver/serial_port_list.h"
#include "receiver/wait_until.h"
#include "receiver/wcom.h"
#include "support/temp_dir.h"

#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace torvalink::receiver {
namespace {

using test::waitUntil;
using Bytes = std::vector<std::uint8_t>;

// A TWcom on one end of a pseudo-terminal; the test plays the device on the
// other end. The reader cycle runs five times faster than real time.
class WcomPty : public ::testing::Test {
protected:
    void SetUp() override {
        setLinkTimeScale(0.2);
        auto created = sim::PtyLink::create();
        ASSERT_TRUE(created) << created.error();
        link.emplace(std::move(*created));
        port.BitRate = TSetBitRate::br19200;
        port.Port = link->path();
        port.OnBeforeOpen = [this](TWcom&, bool&) { events += "B"; };
        port.OnAfterOpen = [this](TWcom&) { events += "A"; };
        port.OnBeforeClose = [this](TWcom&, bool&) { events += "b"; };
        port.OnAfterClose = [this](TWcom&) { events += "a"; };
        port.OnException = [this](TWcom&, std::uint8_t data) {
            events += "E" + std::to_string(data);
        };
    }
    void TearDown() override { setLinkTimeScale(1.0); }

    void deviceWrites(const Bytes& bytes) const {
        ASSERT_EQ(::write(link->masterFd(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    // Reads from the device side until `count` bytes came.
    Bytes deviceReads(std::size_t count) const {
        Bytes got;
        waitUntil([&] {
            std::uint8_t buffer[1024];
            const ssize_t n = ::read(link->masterFd(), buffer, sizeof buffer);
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
            return got.size() >= count;
        });
        return got;
    }

    // Takes bytes with ReadByte until it reports none.
    Bytes takeChunk() {
        Bytes chunk;
        bool tr = false;
        for (std::uint8_t b = port.ReadByte(tr); tr; b = port.ReadByte(tr))
            chunk.push_back(b);
        return chunk;
    }

    Bytes waitForChunk() {
        Bytes chunk;
        waitUntil([&] { return !(chunk = takeChunk()).empty(); });
        return chunk;
    }

    std::optional<sim::PtyLink> link;
    TWcom port;
    std::string events;
};

TEST_F(WcomPty, BadPortNamesRaiseOnExceptionAndOpenNothing) {
    for (const char* name : {"", "dev/pts/0", "/DEV/pts/0", "COM3", "com3"}) {
        events.clear();
        port.Port = name;
        port.Open();
        EXPECT_EQ(events, "E0") << name;
        EXPECT_FALSE(port.Connected()) << name;
    }
}

TEST_F(WcomPty, OpenAndCloseRaiseTheirEventsInOrder) {
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError();
    port.Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(events, "BAba");

    // Either DoIt=false cancels its operation.
    events.clear();
    port.OnBeforeOpen = [this](TWcom&, bool& doIt) { events += "B", doIt = false; };
    port.Open();
    EXPECT_FALSE(port.Connected());
    port.OnBeforeOpen = nullptr;
    port.Open();
    port.OnBeforeClose = [this](TWcom&, bool& doIt) { events += "b", doIt = false; };
    port.Close();
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(events, "BAb");
    port.OnBeforeClose = nullptr;
    port.Close();
}

TEST_F(WcomPty, PortInUseStaysClosedWithoutAnEvent) {
    const int other = ::open(link->path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    port.Open();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(events, "B"); // no OnAfterOpen, no OnException
    EXPECT_NE(port.LastError().find("in use"), std::string::npos) << port.LastError();
    ::close(other);

    // Something that is not a serial device is refused too.
    port.Port = "/dev/null";
    port.Open();
    EXPECT_FALSE(port.Connected());
    EXPECT_NE(port.LastError().find("/dev/null"), std::string::npos);
}

TEST_F(WcomPty, OnePortPerProgram) {
    port.Open();
    ASSERT_TRUE(port.Connected());
    auto second = sim::PtyLink::create();
    ASSERT_TRUE(second);
    TWcom other;
    other.Port = second->path();
    other.Open();
    EXPECT_FALSE(other.Connected());
    EXPECT_TRUE(port.Connected());
    // Closing the instance that never opened leaves the open one alone.
    other.Close();
    deviceWrites({1, 2, 3});
    EXPECT_EQ(waitForChunk(), (Bytes{1, 2, 3}));
}

TEST_F(WcomPty, WriteBuffCountZeroAndShortData) {
    port.Open();
    ASSERT_TRUE(port.Connected());
    const Bytes first{1, 2, 3, 4, 5};
    port.WriteBuff(first, 5);
    EXPECT_EQ(deviceReads(5), first);

    port.WriteBuff(Bytes{0x77}, 0); // queues nothing
    port.WriteBuff(Bytes{9}, 3);    // bytes 1 and 2 keep what the buffer held
    EXPECT_EQ(deviceReads(3), (Bytes{9, 2, 3}));

    // A count beyond the transmit buffer is cut to it.
    Bytes big(600, 0x42);
    port.WriteBuff(big, 600);
    port.WriteBuff(Bytes{0x0D}, 1);
    const Bytes got = deviceReads(513);
    ASSERT_EQ(got.size(), 513u);
    EXPECT_EQ(got.back(), 0x0D);
}

// A driver whose input queue holds what the test put there, all of it at
// once: a pseudo-terminal hands bytes over in its own time, which would make
// the chunk sizes depend on the machine's speed.
class QueuedInputBackend final : public SerialBackend {
public:
    explicit QueuedInputBackend(Bytes input) : m_input(std::move(input)) {}
    std::string_view portPrefix() const override { return "/dev/"; }
    Status open(const std::string&, std::uint32_t) override {
        m_open = true;
        return {};
    }
    bool isOpen() const override { return m_open; }
    std::size_t queuedInput() override { return m_input.size() - m_taken; }
    std::size_t read(std::span<std::uint8_t> into) override {
        const std::size_t n = std::min(into.size(), queuedInput());
        std::copy_n(m_input.begin() + static_cast<std::ptrdiff_t>(m_taken), n, into.begin());
        m_taken += n;
        return n;
    }
    bool waitUntilSent() override { return true; }
    bool write(std::span<const std::uint8_t>) override { return true; }
    void purgeAndClose() override { m_open = false; }
    std::vector<std::string> availablePorts() override { return {}; }

private:
    Bytes m_input;
    std::size_t m_taken = 0;
    bool m_open = false;
};

TEST_F(WcomPty, SixHundredWaitingBytesComeAs512Then88) {
    Bytes sent(600);
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<std::uint8_t>(i * 7);
    TWcom queued(std::make_unique<QueuedInputBackend>(sent)); // waiting before the port opens
    queued.Port = "/dev/queued";
    bool tr = true;
    EXPECT_EQ(queued.ReadByte(tr), 0);
    EXPECT_FALSE(tr);

    queued.Open();
    ASSERT_TRUE(queued.Connected());
    const auto chunkOf = [&queued] {
        Bytes chunk;
        waitUntil([&] {
            bool got = false;
            for (std::uint8_t b = queued.ReadByte(got); got; b = queued.ReadByte(got))
                chunk.push_back(b);
            return !chunk.empty();
        });
        return chunk;
    };
    const Bytes first = chunkOf();
    ASSERT_EQ(first.size(), 512u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), sent.begin()));
    // Taking the chunk wakes the reader: the rest comes as a chunk of its own.
    const Bytes rest = chunkOf();
    ASSERT_EQ(rest.size(), 88u);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), sent.begin() + 512));
    queued.Close();
}

// The last command before a close still reaches the device.
TEST_F(WcomPty, FrameQueuedRightBeforeCloseLeavesFirst) {
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        port.Open();
        ASSERT_TRUE(port.Connected());
        const Bytes code{0x0A, 'E', 0x10, 0x20, 0x00, 0x0D};
        port.WriteBuff(code, 6);
        port.Close();
        EXPECT_FALSE(port.FrameLostAtClose());
        EXPECT_EQ(deviceReads(6), code);
    }
}

// An unplugged adapter is a lost link at once, and what was queued for it is
// known not to have left.
TEST_F(WcomPty, UnpluggedAdapterIsALostLinkAndItsFrameDidNotLeave) {
    setLinkTimeScale(1.0);
    port.Open();
    ASSERT_TRUE(port.Connected());
    EXPECT_FALSE(port.LinkLost());
    link->hangUp();
    EXPECT_TRUE(waitUntil([&] { return port.LinkLost(); }));
    port.WriteBuff(Bytes{0x0A, 'Y', 0x0D}, 3);
    EXPECT_FALSE(port.Flush());
    port.Close();
    EXPECT_FALSE(port.LinkLost()) << "closed";
}

TEST_F(WcomPty, CloseDiscardsWhatWasReceived) {
    port.Open();
    deviceWrites({1, 2, 3});
    ASSERT_TRUE(waitUntil([&] {
        bool tr = false;
        port.ReadByte(tr); // takes one byte; two stay in the chunk
        return tr;
    }));
    port.Close();
    bool tr = true;
    port.ReadByte(tr);
    EXPECT_FALSE(tr);
}

TEST_F(WcomPty, FrameQueuedAtCloseNeverReachesTheNextPort) {
    port.Open();
    ASSERT_TRUE(port.Connected());
    port.WriteBuff(Bytes{0x0A, 'L', 1, 2, 0x0D}, 5); // may or may not leave before Close
    port.Close();
    port.WriteBuff(Bytes{0x0A, 'L', 3, 4, 0x0D}, 5); // no port takes it
    auto other = sim::PtyLink::create();
    ASSERT_TRUE(other);
    port.Port = other->path();
    port.Open();
    ASSERT_TRUE(port.Connected());
    port.WriteBuff(Bytes{0x0A, 'Y', 0x0D}, 3);
    Bytes got;
    ASSERT_TRUE(waitUntil([&] {
        std::uint8_t buffer[64];
        const ssize_t n = ::read(other->masterFd(), buffer, sizeof buffer);
        if (n > 0)
            got.insert(got.end(), buffer, buffer + n);
        return got.size() >= 3;
    }));
    EXPECT_EQ(got, (Bytes{0x0A, 'Y', 0x0D})) << "only what was written to this port arrives";
    port.Close();
}

double processCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

TEST_F(WcomPty, UnpluggedAdapterDoesNotSpinTheReader) {
    port.Open();
    ASSERT_TRUE(port.Connected());
    link->hangUp(); // every call on the port now fails with EIO at once
    port.WriteBuff(Bytes{1, 2, 3}, 3);
    const double before = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // about 15 reader cycles
    const double used = processCpuSeconds() - before;
    EXPECT_LT(used, 0.1) << "the reader thread is spinning";
    bool tr = true;
    port.ReadByte(tr);
    EXPECT_FALSE(tr);
    port.Close();
    EXPECT_FALSE(port.Connected());
}

TEST(SerialPortList, MachineDevicesAndExtraPortsSortedIgnoringCase) {
    torvalink::test::TempDir dev, sys;
    for (const char* name : {"ttyS0", "ttyS1", "ttyS10", "ttyUSB0", "ttyACM0", "rfcomm0", "tty1",
                             "ttyprintk", "console", "ttyS"})
        std::ofstream(dev / name).put('x');
    // ttyS1 is one of the kernel's empty UART slots.
    for (auto [name, type] : {std::pair{"ttyS0", "4"}, std::pair{"ttyS1", "0"}}) {
        std::filesystem::create_directories(sys / name);
        std::ofstream(sys / name / "type") << type << "\n";
    }
    const std::string d = dev.path().string();
    const auto ports = listSerialDevices(dev.path(), sys.path(), "COM2:COM10::com1:COM2");
    const std::vector<std::string> expected{d + "/rfcomm0", d + "/ttyACM0", d + "/ttyS0",
                                            d + "/ttyS10",  d + "/ttyUSB0", "com1",
                                            "COM10",        "COM2"};
    EXPECT_EQ(ports, expected);
}

TEST_F(WcomPty, AvailablePortsIncludeTheExtraPorts) {
    ::setenv("TORVALINK_EXTRA_PORTS", link->path().c_str(), 1);
    std::vector<std::string> ports{"stale"};
    port.GetAvailablePorts(ports);
    ::unsetenv("TORVALINK_EXTRA_PORTS");
    EXPECT_NE(std::find(ports.begin(), ports.end(), link->path()), ports.end());
    EXPECT_EQ(std::find(ports.begin(), ports.end(), "stale"), ports.end());
}

} // namespace
} // namespace torvalink::receiver
