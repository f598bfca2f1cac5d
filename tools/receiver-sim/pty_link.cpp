#include "pty_link.h"

#include "common/system_error_text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace torvalink::receiver::sim {

using Clock = std::chrono::steady_clock;

Result<PtyLink> PtyLink::create() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0)
        return makeError("cannot create a pseudo-terminal: " + systemErrorText(errno));
    const char* name = nullptr;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        (name = ::ptsname(master)) == nullptr) {
        const int err = errno;
        ::close(master);
        return makeError("cannot set up the pseudo-terminal: " + systemErrorText(err));
    }
    // Raw from the start, so nothing the receiver sends is ever translated,
    // even before the program has set the line up.
    termios tio{};
    if (::tcgetattr(master, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    PtyLink link(master, name);
    // Open and close the far side once: from then on the master reports a
    // hang-up whenever no program has the port open.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0)
        ::close(slave);
    return link;
}

PtyLink::PtyLink(PtyLink&& other) noexcept
    : m_master(std::exchange(other.m_master, -1)), m_path(std::move(other.m_path)) {}

PtyLink::~PtyLink() {
    hangUp();
}

void PtyLink::hangUp() {
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

SimulatorLoop::SimulatorLoop(SimulatedReceiver& receiver, PtyLink& link, RunOptions options)
    : m_receiver(receiver), m_link(link), m_options(std::move(options)) {}

void SimulatorLoop::post(std::function<void(SimulatedReceiver&)> action) {
    std::lock_guard guard(m_postedMutex);
    m_posted.push_back(std::move(action));
}

void SimulatorLoop::runPosted() {
    std::vector<std::function<void(SimulatedReceiver&)>> actions;
    {
        std::lock_guard guard(m_postedMutex);
        actions.swap(m_posted);
    }
    for (auto& action : actions)
        action(m_receiver);
}

namespace {

std::chrono::nanoseconds byteTime(std::uint32_t bitRate) {
    return std::chrono::nanoseconds(10'000'000'000LL / bitRate);
}

} // namespace

// Hands the terminal the bytes whose time on the line has come.
void SimulatorLoop::pump(Clock::time_point now) {
    std::vector<std::uint8_t> fresh = m_receiver.takeOutput();
    if (!m_connected) {
        m_queue.clear();
        m_queueHead = 0;
        return;
    }
    const bool lineIdle = m_queueHead == m_queue.size();
    m_queue.insert(m_queue.end(), fresh.begin(), fresh.end());
    if (m_queueHead == m_queue.size())
        return;
    std::size_t due = m_queue.size() - m_queueHead;
    if (m_options.bitRate != 0) {
        const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / m_options.bitRate);
        if (lineIdle && m_lineFree < now)
            m_lineFree = now; // no credit for a pause; a late wake-up catches up
        if (m_lineFree > now)
            return;
        due =
            std::min<std::size_t>(due, static_cast<std::size_t>((now - m_lineFree) / byteTime) + 1);
    }
    const ssize_t put = ::write(m_link.masterFd(), m_queue.data() + m_queueHead, due);
    if (put <= 0) {
        m_lineFree = now; // the terminal is full: the line waits with it
        return;
    }
    if (m_options.onSent)
        m_options.onSent(std::span<const std::uint8_t>(m_queue.data() + m_queueHead,
                                                       static_cast<std::size_t>(put)),
                         now);
    m_queueHead += static_cast<std::size_t>(put);
    if (m_options.bitRate != 0)
        m_lineFree += put * std::chrono::nanoseconds(10'000'000'000LL / m_options.bitRate);
    if (m_queueHead == m_queue.size()) {
        m_queue.clear();
        m_queueHead = 0;
    }
}

// Closing the terminal throws away what the program has not read yet, so a
// hang-up waits until the terminal's input queue on the program's side is
// empty. That queue is looked at through a second descriptor of the far side;
// where that cannot be opened (a port opened exclusively, without root), a
// grace time stands in for it.
bool SimulatorLoop::farSideHasRead(Clock::time_point now) {
    constexpr auto kGrace = std::chrono::seconds(2);
    if (m_drainStarted == Clock::time_point{}) {
        m_drainStarted = now;
        m_farSide = ::open(m_link.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    // Empty for a few milliseconds on end (turns may follow each other much
    // faster): bytes just written may still be on their way into the queue.
    constexpr auto kSettle = std::chrono::milliseconds(3);
    int unread = 0;
    const bool empty = m_farSide >= 0 && ::ioctl(m_farSide, FIONREAD, &unread) == 0 && unread == 0;
    if (!empty)
        m_emptySince = {};
    else if (m_emptySince == Clock::time_point{})
        m_emptySince = now;
    const bool settled = m_emptySince != Clock::time_point{} && now - m_emptySince >= kSettle;
    if (!settled && now < m_drainStarted + kGrace)
        return false;
    m_emptySince = {};
    if (m_farSide >= 0)
        ::close(m_farSide);
    m_farSide = -1;
    m_drainStarted = {};
    return true;
}

void SimulatorLoop::takeInput(Clock::time_point now) {
    std::uint8_t buffer[512];
    ssize_t got;
    while ((got = ::read(m_link.masterFd(), buffer, sizeof buffer)) > 0) {
        const std::span<const std::uint8_t> bytes(buffer, static_cast<std::size_t>(got));
        if (!m_options.paceInput || m_options.bitRate == 0) {
            m_receiver.receive(bytes);
            continue;
        }
        if (m_inboundHead == m_inbound.size())
            m_inboundNext = now + byteTime(m_options.bitRate); // the line was idle
        m_inbound.insert(m_inbound.end(), bytes.begin(), bytes.end());
    }
    receiveDue(now);
}

// Hands the receiver the paced bytes whose 10 bit times have passed.
void SimulatorLoop::receiveDue(Clock::time_point now) {
    std::size_t due = 0;
    while (m_inboundHead + due < m_inbound.size() && m_inboundNext <= now) {
        ++due;
        m_inboundNext += byteTime(m_options.bitRate);
    }
    if (due > 0)
        m_receiver.receive(std::span<const std::uint8_t>(m_inbound.data() + m_inboundHead, due));
    m_inboundHead += due;
    if (m_inboundHead == m_inbound.size()) {
        m_inbound.clear();
        m_inboundHead = 0;
    }
}

void SimulatorLoop::run(const std::atomic<bool>& stop) {
    bool connectPending = false;
    Clock::time_point openedAt{};
    while (!stop.load() && m_link.masterFd() >= 0) {
        runPosted();
        const auto now = Clock::now();

        pollfd probe{m_link.masterFd(), POLLIN, 0};
        ::poll(&probe, 1, 0);
        const bool hungUp = (probe.revents & POLLHUP) != 0;
        // The last command before the program closed the port is still taken in.
        if (m_connected && hungUp && (probe.revents & POLLIN))
            takeInput(now);
        if (!m_connected && !hungUp) {
            m_connected = true;
            connectPending = true;
            openedAt = now;
        } else if (m_connected && hungUp) {
            m_connected = false;
            connectPending = false;
            m_receiver.disconnect();
        }
        if (connectPending && now >= openedAt + m_options.connectDelay) {
            connectPending = false;
            m_receiver.connect();
        }
        if (m_connected && (probe.revents & POLLIN))
            takeInput(now);
        receiveDue(now);
        pump(now);
        if (m_options.hangUpWhenDropped && m_receiver.linkDropped() && m_queue.empty() &&
            farSideHasRead(now)) {
            m_link.hangUp();
            break;
        }

        // Sleep until a byte is due, the program sends, or a control line comes.
        // To the nanosecond: a wait rounded up to whole milliseconds would
        // add up to a millisecond to every byte's time on the line.
        std::chrono::nanoseconds wait = std::chrono::milliseconds(m_connected ? 5 : 10);
        if (m_connected && !m_queue.empty() && m_lineFree > Clock::now())
            wait = std::min<std::chrono::nanoseconds>(wait, m_lineFree - Clock::now());
        else if (m_connected && !m_queue.empty())
            wait = std::chrono::milliseconds(1); // the terminal is full: let the program read
        if (m_inboundHead < m_inbound.size())
            wait = std::min<std::chrono::nanoseconds>(
                wait, std::max<std::chrono::nanoseconds>(m_inboundNext - Clock::now(), {}));
        pollfd fds[2];
        nfds_t count = 0;
        if (m_connected)
            fds[count++] = {m_link.masterFd(), POLLIN, 0};
        if (m_options.controlFd >= 0)
            fds[count++] = {m_options.controlFd, POLLIN, 0};
        const timespec timeout{static_cast<time_t>(wait.count() / 1'000'000'000),
                               static_cast<long>(wait.count() % 1'000'000'000)};
        ::ppoll(fds, count, &timeout, nullptr);
        if (m_options.controlFd >= 0 && (fds[count - 1].revents & (POLLIN | POLLHUP))) {
            char text[256];
            const ssize_t got = ::read(m_options.controlFd, text, sizeof text);
            if (got <= 0) {
                m_options.controlFd = -1; // end of input: keep running without control
                continue;
            }
            for (ssize_t i = 0; i < got; ++i) {
                if (text[i] != '\n') {
                    m_controlLine += text[i];
                    continue;
                }
                if (m_options.onControlLine)
                    m_options.onControlLine(m_controlLine);
                m_controlLine.clear();
            }
        }
    }
}

} // namespace torvalink::receiver::sim
