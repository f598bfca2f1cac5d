#include "programmer/programmer_link.h"
#include "programmer/simulated_programmer.h"
#include "programmer/test_keys.h"
#include "support/gui_fixture.h"
#include "ui/wait.h"

#include <QElapsedTimer>
#include <QTimer>

namespace torvalink::programmer {
namespace {

class ProgrammerLinkTest : public torvalink::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        sim = std::make_shared<SimulatedProgrammer>(
            factoryTransmitterRecord(test::testKeys().makerKey, 0x1234567));
        link = std::make_unique<ProgrammerLink>(sim, ProgrammerLink::Owner::MainWindow);
        link->start();
        ASSERT_TRUE(link->present());
    }
    void TearDown() override {
        link.reset();
        GuiTest::TearDown();
    }

    std::size_t writesOf(Command command) const {
        std::size_t n = 0;
        for (const OutputReport& r : sim->writtenReports())
            n += r[1] == static_cast<std::uint8_t>(command);
        return n;
    }
    // Changes the replies with this code before they are sent.
    void alterReplies(ReplyCode code, std::function<void(std::vector<std::uint8_t>&)> change) {
        sim->setReplyFilter([code, change](std::vector<std::uint8_t>& reply) {
            if (reply[0] == static_cast<std::uint8_t>(code))
                change(reply);
            return true;
        });
    }
    static bool waitFor(const std::function<bool()>& done) {
        return ui::processEventsUntil(done, 2000);
    }

    std::shared_ptr<SimulatedProgrammer> sim;
    std::unique_ptr<ProgrammerLink> link;
};

TEST_F(ProgrammerLinkTest, ModeRequestStopsAtTheRightEchoOrAfterFourAttempts) {
    link->WyslijTrybProgramatora(kModeListening);
    EXPECT_EQ(sim->mode(), kModeListening);
    EXPECT_EQ(writesOf(Command::SetMode), 1u);

    // An echo of another mode, or none at all: four attempts, then silence.
    alterReplies(ReplyCode::ModeEcho, [](auto& reply) { reply[2] = kModeReceiverList; });
    link->WyslijTrybProgramatora(kModeProgramming);
    EXPECT_EQ(writesOf(Command::SetMode), 5u);
    EXPECT_FALSE(link->timedOut()); // every attempt got an answer, just the wrong one

    sim->setReplyFilter([](auto&) { return false; });
    link->WyslijTrybProgramatora(kModeProgramming);
    EXPECT_EQ(writesOf(Command::SetMode), 9u);
    EXPECT_TRUE(link->timedOut());
    EXPECT_TRUE(responder.boxes.isEmpty());
}

TEST_F(ProgrammerLinkTest, StatusReadGivesReadyNotReadyOrNoAnswer) {
    struct Case {
        SimulatedProgrammer::Placement placement;
        bool ready;
        bool pending;
    };
    for (const Case c : {Case{SimulatedProgrammer::Placement::Ready, true, false},
                         Case{SimulatedProgrammer::Placement::NotReady, false, false},
                         Case{SimulatedProgrammer::Placement::Absent, false, true}}) {
        sim->setPlacement(c.placement);
        link->WyslijTrybProgramatora(kModeListening);
        EXPECT_EQ(link->R_EEPROM(), c.ready);
        EXPECT_EQ(link->statusReadPending(), c.pending);
        EXPECT_EQ(sim->mode(), kModeProgramming); // every status read ends in programming mode
    }
    // Bytes 6..10 = 0xFF with byte 11 = 1 is not ready, whatever else the block says.
    sim->setPlacement(SimulatedProgrammer::Placement::Ready);
    alterReplies(ReplyCode::StatusBlock, [](auto& reply) { reply[2 + 11] = 1; });
    EXPECT_FALSE(link->R_EEPROM());
    EXPECT_FALSE(link->statusReadPending());
}

TEST_F(ProgrammerLinkTest, RecordEchoNeedsLengthByte27) {
    sim->setPlacement(SimulatedProgrammer::Placement::Ready);
    ProgrammingRecord record = sim->transmitter().record();
    record.kind = 1;
    ASSERT_TRUE(link->writeRecord(record.toBytes()));
    EXPECT_EQ(link->recordEcho(), record.toBytes());
    ASSERT_TRUE(link->readRecord());
    EXPECT_EQ(link->recordEcho(), record.toBytes());

    alterReplies(ReplyCode::RecordEcho, [](auto& reply) {
        reply[1] = 26;
        reply[2] ^= 0xFF;
    });
    EXPECT_FALSE(link->readRecord());
    EXPECT_TRUE(link->replies().replyReceived());
    EXPECT_FALSE(link->timedOut());
    EXPECT_EQ(link->recordEcho(), record.toBytes()); // the buffer kept the last good echo
}

TEST_F(ProgrammerLinkTest, AReplyOfAnotherCommandDoesNotFinishTheTransaction) {
    // The programmer answers a status read with a record echo: the status read
    // is not answered (no "ready" for a transmitter that is not).
    sim->setPlacement(SimulatedProgrammer::Placement::Ready);
    sim->setReplyFilter([](std::vector<std::uint8_t>& reply) {
        if (reply[0] == static_cast<std::uint8_t>(ReplyCode::StatusBlock))
            reply = makeInputReport(ReplyCode::RecordEcho, ProgrammingRecordBytes{});
        return true;
    });
    EXPECT_FALSE(link->R_EEPROM());
    EXPECT_TRUE(link->statusReadPending());
}

TEST_F(ProgrammerLinkTest, ReceivedCodeCountsOnlyWithLengthByte9AndReachesEveryLink) {
    ProgrammerLink second(sim, ProgrammerLink::Owner::AddTransmitter);
    second.start();
    ASSERT_TRUE(second.present());
    std::vector<ReceivedCodeBytes> first, other;
    QObject::connect(link.get(), &ProgrammerLink::codeReceived, link.get(),
                     [&](const auto& c) { first.push_back(c); });
    QObject::connect(&second, &ProgrammerLink::codeReceived, &second,
                     [&](const auto& c) { other.push_back(c); });

    std::vector<std::uint8_t> code(9, 0x5A);
    for (const std::uint8_t length : {8, 10, 0, 255}) {
        auto report = makeInputReport(ReplyCode::ReceivedCode, code);
        report[1] = length;
        sim->injectReport(report);
    }
    link->WyslijTrybProgramatora(kModeListening);
    ASSERT_TRUE(sim->press(buttonValueForLetter('A')));
    ASSERT_TRUE(waitFor([&] { return first.size() == 1 && other.size() == 1; }));
    ui::processEventsFor(20);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(first, other);
    EXPECT_FALSE(second.replies().echoReceived()); // the dialog's link understands codes only
}

TEST_F(ProgrammerLinkTest, UnplugDuringATransactionTimesOut) {
    sim->setPlacement(SimulatedProgrammer::Placement::Ready);
    sim->setReplyFilter([this](auto&) {
        QTimer::singleShot(0, [this] { sim->setPlugged(false); });
        return false;
    });
    QElapsedTimer clock;
    clock.start();
    const std::array<std::uint8_t, kProgrammingRecordSize> zeros{};
    EXPECT_FALSE(link->transaction(Command::ReadStatus, zeros));
    EXPECT_TRUE(link->timedOut());
    EXPECT_GE(clock.elapsed(), ui::scaledInterval(3500) - 5);
    EXPECT_FALSE(link->present());
    // Without a device nothing is written, and the next transaction times out too.
    EXPECT_FALSE(link->readRecord());
    EXPECT_TRUE(link->timedOut());
}

TEST_F(ProgrammerLinkTest, PlugAndUnplugFollowPresenceWithoutMessages) {
    std::vector<bool> changes;
    QObject::connect(link.get(), &ProgrammerLink::presenceChanged, link.get(),
                     [&](bool p) { changes.push_back(p); });
    sim->setPlugged(false);
    ASSERT_TRUE(waitFor([&] { return !link->present(); }));
    link->WyslijTrybProgramatora(kModeProgramming); // skipped: nothing to talk to
    EXPECT_TRUE(sim->writtenReports().empty());
    sim->setPlugged(true);
    ASSERT_TRUE(waitFor([&] { return link->present(); })); // found by the periodic enumeration
    link->WyslijTrybProgramatora(kModeProgramming);
    EXPECT_EQ(sim->mode(), kModeProgramming);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(responder.boxes.isEmpty());

    link->release();
    EXPECT_FALSE(link->present());
    EXPECT_EQ(sim->openConnections(), 0u);
}

} // namespace
} // namespace torvalink::programmer
