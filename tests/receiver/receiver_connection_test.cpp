// The connection takes a reply as soon as the serial reader has its bytes,
// not at the next polling tick: here the tick is an hour away, so only the
// reader's wake can deliver it.

#include "device_frames.h"
#include "receiver/receiver_connection.h"
#include "support/gui_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace torvalink::receiver {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A device whose bytes arrive when the test sends them, each sending a chunk
// of its own: the reader waits for input as it does on a real port.
class ScriptedBackend final : public SerialBackend {
public:
    std::string_view portPrefix() const override { return "/dev/"; }
    Status open(const std::string&, std::uint32_t) override {
        m_open = true;
        return {};
    }
    bool isOpen() const override { return m_open; }
    std::size_t queuedInput() override {
        std::lock_guard guard(m_mutex);
        return m_input.size();
    }
    std::size_t read(std::span<std::uint8_t> into) override {
        std::lock_guard guard(m_mutex);
        const std::size_t n = std::min(into.size(), m_input.size());
        std::copy_n(m_input.begin(), n, into.begin());
        m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    }
    bool waitUntilSent() override { return true; }
    bool write(std::span<const std::uint8_t>) override { return true; }
    void purgeAndClose() override { m_open = false; }
    bool waitForInput(std::chrono::milliseconds limit, bool watchInput) override {
        std::unique_lock guard(m_mutex);
        m_changed.wait_for(guard, limit, [&] {
            return std::exchange(m_woken, false) || (watchInput && !m_input.empty());
        });
        return true;
    }
    void wake() override {
        std::lock_guard guard(m_mutex);
        m_woken = true;
        m_changed.notify_all();
    }
    std::vector<std::string> availablePorts() override { return {}; }

    void deviceSends(const Bytes& bytes) {
        std::lock_guard guard(m_mutex);
        m_input.insert(m_input.end(), bytes.begin(), bytes.end());
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::uint8_t> m_input;
    bool m_woken = false;
    bool m_open = false;
};

class ConnectionWake : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        auto owned = std::make_unique<ScriptedBackend>();
        device = owned.get();
        connection.emplace(nullptr, std::move(owned));
        ASSERT_TRUE(connection->open(QStringLiteral("/dev/scripted")));
        connection->statusRequestTimer->stop(); // no status request in the way
        connection->pollTimer->start(3600 * 1000);
    }
    void TearDown() override {
        connection.reset();
        GuiTest::TearDown();
    }

    ScriptedBackend* device = nullptr;
    std::optional<ReceiverConnection> connection;
};

TEST_F(ConnectionWake, ReplyIsTakenWhenItArrivesNotAtTheNextTick) {
    QSignalSpy answers(&*connection, &ReceiverConnection::keepAliveAnswer);
    device->deviceSends(sim::replyFrame(KeepAliveAnswer{}));
    EXPECT_TRUE(answers.wait(5000));
    EXPECT_TRUE(connection->pollTimer->isActive()) << "the tick stays for what the wake misses";
}

// A reply that comes in pieces: the piece without the frame's end is taken
// too, or the rest would wait behind it for the tick.
TEST_F(ConnectionWake, ReplyInPiecesIsTakenPieceByPiece) {
    QSignalSpy records(&*connection, &ReceiverConnection::receiverInfo);
    const Frame frame = sim::replyFrame(ReceiverInfo{});
    const std::size_t half = frame.size() / 2;
    device->deviceSends(Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(half)));
    QTRY_COMPARE_WITH_TIMEOUT(device->queuedInput(), 0u, 5000);
    device->deviceSends(Bytes(frame.begin() + static_cast<std::ptrdiff_t>(half), frame.end()));
    EXPECT_TRUE(records.wait(5000));
}

} // namespace
} // namespace torvalink::receiver
