// The program's side of the link (TWcom, polled like the window's timer, and
// the frame collector) talking to the receiver simulator over a
// pseudo-terminal at the real line rate.

#include "background_simulator.h"
#include "polling_timer.h"
#include "receiver/frame_collector.h"
#include "receiver/wait_until.h"
#include "receiver/wcom.h"

#include <gtest/gtest.h>
#include <map>

namespace torvalink::receiver {
namespace {

struct Window : ReplyHandler {
    std::map<std::uint16_t, TransmitterRecord> table;
    ReceiverInfo info;
    std::string letters;
    void onReceiverInfo(const ReceiverInfo& r) override {
        info = r;
        letters += 'i';
    }
    void onTransmitterRecord(const TransmitterRecord& r) override {
        table[r.position] = r;
        letters += 'r';
    }
    void onTableEnd(const TableEnd&) override { letters += 'k'; }
    void onServiceCode(const ServiceCode&) override { letters += 'S'; }
    void onWriteDone(const WriteDone&) override { letters += 'w'; }
    void onWriteAgain(const WriteAgain&) override { letters += 'h'; }
    void onKeepAliveAnswer(const KeepAliveAnswer&) override { letters += 'Y'; }
    void onTransmitterDeleted(const TransmitterDeleted&) override { letters += 'l'; }
};

using sim::pollUntil;

void expectTable(const Window& window, const sim::ReceiverState& state) {
    ASSERT_EQ(window.table.size(), state.table.size());
    EXPECT_EQ(window.info.positions, state.table.size());
    EXPECT_EQ(window.info.settings, state.settings);
    for (const auto& [position, t] : state.table) {
        const TransmitterRecord& r = window.table.at(position);
        EXPECT_EQ(r.serial, t.serial) << position;
        EXPECT_EQ(r.blocked, t.blocked) << position;
        EXPECT_EQ(r.remote, t.remote) << position;
        EXPECT_EQ(r.counter, t.counter) << position;
        EXPECT_EQ(r.mask, t.mask) << position;
        EXPECT_EQ(r.name, t.name) << position;
    }
}

// A simulator with the program's port open on it.
class Link {
public:
    void start(const sim::ReceiverState& state, const sim::Faults& faults, bool hangUp = false) {
        sim::RunOptions options;
        options.connectDelay = std::chrono::milliseconds(20);
        options.hangUpWhenDropped = hangUp;
        auto started = sim::BackgroundSimulator::start(state, faults, options);
        ASSERT_TRUE(started) << started.error();
        simulator = std::move(*started);
        port.BitRate = TSetBitRate::br19200;
        port.Port = simulator->path();
        port.Open();
        ASSERT_TRUE(port.Connected()) << port.LastError();
    }
    bool pollUntilTableEnd() {
        return pollUntil(port, collector,
                         [&] { return window.letters.find('k') != std::string::npos; });
    }

    std::unique_ptr<sim::BackgroundSimulator> simulator;
    TWcom port;
    Window window;
    FrameCollector collector{window};
};

class Conversation : public ::testing::TestWithParam<int> {};

TEST_P(Conversation, DownloadsTheTableAndAnswersCommands) {
    const sim::ReceiverState state = sim::generateReceiver(40);
    sim::Faults faults;
    faults.garbage = GetParam();
    faults.writeAgain = 1;
    Link link;
    ASSERT_NO_FATAL_FAILURE(link.start(state, faults));
    TWcom& port = link.port;
    Window& window = link.window;
    ASSERT_TRUE(link.pollUntilTableEnd());
    EXPECT_EQ(window.letters, "i" + std::string(40, 'r') + "k");
    expectTable(window, state);

    // A transfer's write: WriteAgain once, then WriteDone for the same command.
    const Frame write = encode(WriteTransmitter{41, 4242, false, true, 3, 0x10001, "Nowy pilot"});
    window.letters.clear();
    ASSERT_TRUE(sendFrame(port, write));
    ASSERT_TRUE(pollUntil(port, link.collector, [&] { return window.letters == "h"; }));
    ASSERT_TRUE(sendFrame(port, write));
    sendFrame(port, encode(KeepAlive{}));
    sendFrame(port, encode(DeleteTransmitter{3}));
    ASSERT_TRUE(pollUntil(port, link.collector, [&] { return window.letters.size() == 4; }));
    EXPECT_EQ(window.letters, "hwYl");
    const auto stored =
        link.simulator->call([](sim::SimulatedReceiver& r) { return r.state().table; });
    EXPECT_EQ(stored.at(41).name, "Nowy pilot");
    EXPECT_FALSE(stored.count(3));
    port.Close();
    EXPECT_FALSE(sendFrame(port, encode(KeepAlive{}))) << "dropped while closed";
}

INSTANTIATE_TEST_SUITE_P(CleanAndNoisyLine, Conversation, ::testing::Values(0, 6));

TEST(ConversationLink, DroppedLinkComesBackWhenThePortIsReopened) {
    const sim::ReceiverState state = sim::generateReceiver(8);
    sim::Faults faults;
    faults.dropAfterRecords = 3;
    Link link;
    ASSERT_NO_FATAL_FAILURE(link.start(state, faults));
    ASSERT_TRUE(
        pollUntil(link.port, link.collector, [&] { return link.window.table.size() == 3; }));
    sendFrame(link.port, encode(KeepAlive{}));
    ASSERT_TRUE(link.simulator->call([](sim::SimulatedReceiver& r) { return r.linkDropped(); }));

    // What the window does after its watchdog: close, reopen, fresh download.
    link.port.Close();
    link.collector.reset();
    link.window = {};
    ASSERT_TRUE(test::waitUntil([&] { return !link.simulator->loop().connected(); }));
    link.port.Open();
    ASSERT_TRUE(link.pollUntilTableEnd());
    expectTable(link.window, state);
}

TEST(ConversationLink, HangUpComesOnlyAfterTheProgramReadTheLastRecord) {
    const sim::ReceiverState state = sim::generateReceiver(8);
    sim::Faults faults;
    faults.dropAfterRecords = 5;
    Link link;
    ASSERT_NO_FATAL_FAILURE(link.start(state, faults, true));
    EXPECT_TRUE(pollUntil(link.port, link.collector, [&] { return link.window.table.size() == 5; }))
        << link.window.table.size() << " of 5 records arrived before the hang-up";
}

TEST(ConversationLink, StrayByteCostsOnlyTheCommandItBroke) {
    const sim::ReceiverState state = sim::generateReceiver(2);
    Link link;
    ASSERT_NO_FATAL_FAILURE(link.start(state, {}));
    ASSERT_TRUE(link.pollUntilTableEnd());
    link.window.letters.clear();
    // A status request's first byte ('S') arrives without the rest, right
    // before a keep-alive: the keep-alive is still answered.
    const Frame keepAlive = encode(KeepAlive{});
    Frame bytes{'S'};
    bytes.insert(bytes.end(), keepAlive.begin(), keepAlive.end());
    ASSERT_TRUE(sendFrame(link.port, bytes));
    EXPECT_TRUE(pollUntil(link.port, link.collector, [&] { return link.window.letters == "Y"; }))
        << link.window.letters;
}

} // namespace
} // namespace torvalink::receiver
