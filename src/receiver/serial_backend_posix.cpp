// Serial ports through termios: exclusive (TIOCEXCL and flock, so two
// programs never share a receiver link), raw 8-N-1, non-blocking reads of
// what FIONREAD reports. The reader waits in poll() on the device and on a
// wake-up pipe; an adapter pulled out makes every call fail with EIO at once,
// so a device in error is then left out of the wait to keep it from spinning,
// and is reported as lost.

#ifndef _WIN32

#include "common/system_error_text.h"
#include "receiver/serial_backend.h"
#include "receiver/serial_port_list.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace torvalink::receiver {

namespace {

bool speedOf(std::uint32_t bitRate, speed_t& speed) {
    switch (bitRate) {
    case 110:
        speed = B110;
        return true;
    case 300:
        speed = B300;
        return true;
    case 600:
        speed = B600;
        return true;
    case 1200:
        speed = B1200;
        return true;
    case 2400:
        speed = B2400;
        return true;
    case 4800:
        speed = B4800;
        return true;
    case 9600:
        speed = B9600;
        return true;
    case 19200:
        speed = B19200;
        return true;
    case 38400:
        speed = B38400;
        return true;
    case 57600:
        speed = B57600;
        return true;
    case 115200:
        speed = B115200;
        return true;
    default:
        return false;
    }
}

class PosixSerialBackend final : public SerialBackend {
public:
    PosixSerialBackend() {
        if (::pipe2(m_wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
            m_wakePipe[0] = m_wakePipe[1] = -1; // waits fall back to the fixed cycle
    }
    ~PosixSerialBackend() override {
        purgeAndClose();
        for (const int fd : m_wakePipe)
            if (fd >= 0)
                ::close(fd);
    }
    PosixSerialBackend(const PosixSerialBackend&) = delete;
    PosixSerialBackend& operator=(const PosixSerialBackend&) = delete;

    std::string_view portPrefix() const override { return "/dev/"; }

    Status open(const std::string& port, std::uint32_t bitRate) override {
        purgeAndClose();
        speed_t speed{};
        if (!speedOf(bitRate, speed))
            return makeError(port + ": " + std::to_string(bitRate) +
                             " bit/s is not supported on this system");
        const int fd = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return failure(port, "cannot open", errno, -1);
        if (!::isatty(fd))
            return failure(port, "is not a serial device", ENOTTY, fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return failure(port, "is in use by another program", errno, fd);
        if (::ioctl(fd, TIOCEXCL) != 0)
            return failure(port, "cannot be opened exclusively", errno, fd);
        termios tio{};
        if (::tcgetattr(fd, &tio) != 0)
            return failure(port, "cannot read the line settings", errno, fd);
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
        tio.c_cflag |= CS8 | CREAD | CLOCAL;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
            ::tcsetattr(fd, TCSANOW, &tio) != 0)
            return failure(port, "cannot set the line settings", errno, fd);
        m_fd = fd;
        m_bitRate = bitRate;
        m_lost.store(false);
        return {};
    }

    bool isOpen() const override { return m_fd >= 0; }

    std::size_t queuedInput() override {
        int waiting = 0;
        if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &waiting) != 0 || waiting < 0)
            return 0;
        return static_cast<std::size_t>(waiting);
    }

    std::size_t read(std::span<std::uint8_t> into) override {
        if (m_fd < 0 || into.empty())
            return 0;
        ssize_t got;
        do {
            got = ::read(m_fd, into.data(), into.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            noteError(errno);
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

    // tcdrain has no time limit: a stalled USB or Bluetooth adapter would hold
    // the reader thread, and with it Close and WriteBuff, for ever. The output
    // queue is watched instead, for as long as its bytes should take.
    bool waitUntilSent() override {
        if (m_fd < 0 || m_lost.load())
            return false;
        int queued = 0;
        const auto outputQueue = [&] {
            if (::ioctl(m_fd, TIOCOUTQ, &queued) == 0)
                return true;
            noteError(errno);
            queued = 0;
            return false; // cannot be told: taken as gone where the device is lost
        };
        if (!outputQueue())
            return !m_lost.load();
        if (queued <= 0)
            return true;
        const auto deadline = lineDeadline(static_cast<std::size_t>(queued));
        while (std::chrono::steady_clock::now() < deadline) {
            ::usleep(kDrainPollMicroseconds);
            if (!outputQueue())
                return !m_lost.load();
            if (queued <= 0)
                return true;
        }
        return false;
    }

    bool write(std::span<const std::uint8_t> bytes) override {
        if (m_fd < 0)
            return false;
        const auto deadline = lineDeadline(bytes.size());
        while (!bytes.empty()) {
            const ssize_t put = ::write(m_fd, bytes.data(), bytes.size());
            if (put > 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(put));
                continue;
            }
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                noteError(errno);
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd pfd{m_fd, POLLOUT, 0};
            if (::poll(&pfd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                return false;
        }
        return true;
    }

    void purgeAndClose() override {
        if (m_fd < 0)
            return;
        // Output is thrown away only when some is still stuck (it would hold
        // the close); what the driver has passed on already stays passed on
        // (on a pseudo-terminal a flush would take it back from the far side).
        int queued = 0;
        const bool stuck = ::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued > 0;
        ::tcflush(m_fd, stuck ? TCIOFLUSH : TCIFLUSH);
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd); // also releases the flock
        m_fd = -1;
    }

    bool waitForInput(std::chrono::milliseconds limit, bool watchInput) override {
        if (m_wakePipe[0] < 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        bool device = watchInput && m_fd >= 0;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return true;
            pollfd fds[2] = {{m_wakePipe[0], POLLIN, 0}, {m_fd, POLLIN, 0}};
            const int ready = ::poll(fds, device ? 2 : 1, static_cast<int>(left.count()));
            if (ready < 0 && errno != EINTR)
                return true;
            if (ready <= 0)
                continue;
            if (fds[0].revents != 0) {
                std::uint8_t drain[64];
                while (::read(m_wakePipe[0], drain, sizeof drain) > 0) {
                }
                return true;
            }
            // A hung-up device also reads as "readable": its errors come first.
            if (device && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0 &&
                (fds[1].revents & POLLIN) != 0)
                return true;
            if (device && (fds[1].revents & (POLLHUP | POLLNVAL)) != 0)
                m_lost.store(true);
            device = false; // hung up or in error: sleep out the rest unless woken
        }
    }

    void wake() override {
        if (m_wakePipe[1] < 0)
            return;
        const std::uint8_t byte = 1;
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t put = ::write(m_wakePipe[1], &byte, 1);
    }

    bool deviceLost() const override { return m_lost.load(); }

    std::vector<std::string> availablePorts() override {
        const char* extra = std::getenv("TORVALINK_EXTRA_PORTS");
        return listSerialDevices("/dev", "/sys/class/tty", extra ? extra : "");
    }

private:
    static constexpr useconds_t kDrainPollMicroseconds = 2000;

    // Twice the time the bytes take on the line, and a second for the driver.
    std::chrono::steady_clock::time_point lineDeadline(std::size_t bytes) const {
        return std::chrono::steady_clock::now() + std::chrono::seconds(1) +
               std::chrono::milliseconds(bytes * 20000 / m_bitRate);
    }

    // Errors that mean the device itself is gone, not a passing condition.
    void noteError(int err) {
        if (err == EIO || err == ENXIO || err == ENODEV)
            m_lost.store(true);
    }

    static Error failure(const std::string& port, const char* what, int err, int fd) {
        if (fd >= 0)
            ::close(fd);
        return makeError(port + ": " + what + ": " + systemErrorText(err));
    }

    int m_fd = -1;
    std::uint32_t m_bitRate = 9600;
    int m_wakePipe[2] = {-1, -1};
    std::atomic<bool> m_lost{false};
};

} // namespace

std::unique_ptr<SerialBackend> makePlatformSerialBackend() {
    return std::make_unique<PosixSerialBackend>();
}

} // namespace torvalink::receiver

#endif
