#include "programmer/simulated_programmer.h"
#include "programmer/test_keys.h"
#include "programmer/transmitter_identification.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace torvalink::programmer {
namespace {

// One opening of the simulated programmer that keeps what it receives.
struct Opening {
    std::vector<std::vector<std::uint8_t>> reports;
    int removed = 0;
    std::unique_ptr<HidDevice> device;

    explicit Opening(SimulatedProgrammer& sim) {
        auto found = findByProduct(sim.enumerate(), kProgrammerProductString);
        EXPECT_TRUE(found);
        if (!found)
            return;
        auto opened = sim.open(*found, {[this](std::uint8_t id, std::span<const std::uint8_t> d) {
                                            EXPECT_EQ(id, 0);
                                            reports.emplace_back(d.begin(), d.end());
                                        },
                                        [this] { ++removed; }});
        EXPECT_TRUE(opened) << opened.error();
        if (opened)
            device = std::move(*opened);
    }

    Status send(Command command, std::span<const std::uint8_t> payload) {
        OutputReport r{};
        fillOutputReport(r, command, payload);
        return device->write(r);
    }
};

class SimulatedProgrammerTest : public ::testing::Test {
protected:
    SimulatedProgrammer sim{factoryTransmitterRecord(test::testKeys().makerKey, 0x0ABCDEF)};
};

TEST_F(SimulatedProgrammerTest, EchoesModesToEveryOpening) {
    Opening a(sim), b(sim);
    const std::uint8_t mode[] = {kModeListening};
    ASSERT_TRUE(a.send(Command::SetMode, mode));
    for (Opening* o : {&a, &b}) {
        ASSERT_EQ(o->reports.size(), 1u);
        EXPECT_EQ(o->reports[0].size(), kDefaultInputReportLength);
        EXPECT_EQ(o->reports[0][0], 0xFF);
        EXPECT_EQ(o->reports[0][2], kModeListening);
    }
    EXPECT_EQ(sim.mode(), kModeListening);
}

TEST_F(SimulatedProgrammerTest, StatusFollowsThePlacement) {
    Opening o(sim);
    const std::array<std::uint8_t, 27> zeros{};
    struct Case {
        SimulatedProgrammer::Placement placement;
        bool answered;
        bool ready;
    };
    for (const Case c : {Case{SimulatedProgrammer::Placement::Absent, false, false},
                         Case{SimulatedProgrammer::Placement::Ready, true, true},
                         Case{SimulatedProgrammer::Placement::NotReady, true, false}}) {
        o.reports.clear();
        sim.setPlacement(c.placement);
        ASSERT_TRUE(o.send(Command::ReadStatus, zeros));
        ASSERT_EQ(o.reports.size(), c.answered ? 1u : 0u);
        if (!c.answered)
            continue;
        ProgrammerReplyState state;
        state.expectReply(ReplyCode::StatusBlock);
        ASSERT_EQ(state.ReceiveUsb(0, o.reports[0]), ReplyEvent::Reply);
        ASSERT_TRUE(state.ok());
        EXPECT_EQ(isTransmitterReady(state.codeBuffer()), c.ready);
    }
}

TEST_F(SimulatedProgrammerTest, StoresWrittenRecordsAndReadsThemBack) {
    Opening o(sim);
    sim.setPlacement(SimulatedProgrammer::Placement::Ready);
    ProgrammingRecord written = sim.transmitter().record();
    written.kind = 3;
    written.serialByte4 = 0x02;
    written.serialByte5 = 0x0A;
    written.entrySlots = {4, 3, 2, 1, 2, 6, 4, 8};
    const ProgrammingRecordBytes bytes = written.toBytes();
    ASSERT_TRUE(o.send(Command::WriteRecord, bytes));

    ProgrammerReplyState state;
    state.expectReply(ReplyCode::RecordEcho);
    ASSERT_EQ(o.reports.size(), 1u);
    ASSERT_EQ(state.ReceiveUsb(0, o.reports[0]), ReplyEvent::Reply);
    ASSERT_TRUE(state.ok());
    EXPECT_EQ(state.recordEcho(), bytes);
    EXPECT_EQ(sim.transmitter().record().toBytes(), bytes);

    OutputReport buffer{};
    fillOutputReport(buffer, Command::WriteRecord, bytes);
    ASSERT_TRUE(o.send(Command::WriteRecord, readRequestPayload(buffer)));
    ASSERT_EQ(state.ReceiveUsb(0, o.reports.at(1)), ReplyEvent::Reply);
    ASSERT_TRUE(state.ok());
    EXPECT_EQ(state.recordEcho(), bytes);

    // A transmitter that is not ready takes nothing.
    sim.setPlacement(SimulatedProgrammer::Placement::NotReady);
    ASSERT_TRUE(o.send(Command::WriteRecord, sim.transmitter().record().toBytes()));
    EXPECT_EQ(o.reports.size(), 2u);
}

TEST_F(SimulatedProgrammerTest, StrictRefusesWrongModesAndDamagedRecords) {
    sim.setStrict(true);
    sim.setPlacement(SimulatedProgrammer::Placement::Ready);
    ProgrammingRecord record = sim.transmitter().record();
    record.kind = 1;
    record.entrySlots = {4, 3, 2, 1, 2, 6, 4, 8};
    const ProgrammingRecordBytes good = record.toBytes();
    struct Case {
        const char* name;
        std::uint8_t mode;
        std::size_t damaged; // byte flipped, 0: none
        bool resum;          // checksums made right again after the damage
        bool echoed;
    };
    for (const Case c : {Case{"listening", kModeListening, 0, false, false},
                         Case{"receiver list", kModeReceiverList, 0, false, false},
                         Case{"xor checksum", kModeProgramming, 25, false, false},
                         Case{"sum checksum", kModeProgramming, 26, false, false},
                         Case{"fixed byte", kModeProgramming, 23, true, false},
                         Case{"sound", kModeProgramming, 0, false, true}}) {
        Opening o(sim);
        const std::uint8_t mode[] = {c.mode};
        ASSERT_TRUE(o.send(Command::SetMode, mode));
        ProgrammingRecordBytes bytes = good;
        if (c.damaged)
            bytes[c.damaged] ^= 0x01;
        if (c.resum) {
            bytes[25] = recordXorChecksum(bytes);
            bytes[26] = recordSumChecksum(bytes);
        }
        ASSERT_TRUE(o.send(Command::WriteRecord, bytes));
        EXPECT_EQ(o.reports.size(), c.echoed ? 2u : 1u) << c.name;
        EXPECT_EQ(sim.transmitter().record().toBytes() == good, c.echoed) << c.name;
    }

    // Its own reading of a read request: 0 in slots 7 and 8 asks, whatever
    // else the record holds; the stored record comes back unchanged.
    Opening o(sim);
    ProgrammingRecordBytes ask = good;
    ask[22] = ask[24] = 0;
    ask[25] = recordXorChecksum(ask);
    ask[26] = recordSumChecksum(ask);
    ASSERT_TRUE(o.send(Command::WriteRecord, ask));
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_TRUE(std::equal(good.begin(), good.end(), o.reports[0].begin() + 2));
    EXPECT_EQ(sim.transmitter().record().toBytes(), good);
}

TEST_F(SimulatedProgrammerTest, AcknowledgesConfigurationFrames) {
    Opening o(sim);
    const std::array<std::uint8_t, kConfigFrameSize> frame{1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(o.send(Command::SendConfigFrame, frame));
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0][0], 0xF7);
}

TEST_F(SimulatedProgrammerTest, ReportsPressesOnlyWhileListening) {
    Opening o(sim);
    EXPECT_FALSE(sim.press(buttonValueForLetter('A')));
    EXPECT_TRUE(o.reports.empty());
    const std::uint8_t mode[] = {kModeListening};
    ASSERT_TRUE(o.send(Command::SetMode, mode));
    o.reports.clear();
    ASSERT_TRUE(sim.press(buttonValueForLetter('B')));
    ASSERT_EQ(o.reports.size(), 1u);

    ProgrammerReplyState state;
    ASSERT_EQ(state.ReceiveUsb(0, o.reports[0]), ReplyEvent::ReceivedCode);
    CipherBuffers buffers(test::testKeys());
    const auto local = decodeWithMakerKey(buffers, state.receivedCode());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->serialNumber, 0x0ABCDEFu);
    EXPECT_EQ(local->buttons, "4");
    EXPECT_EQ(local->counter, 2); // the unheard press counted too
}

TEST_F(SimulatedProgrammerTest, UnplugRemovesOpeningsAndPlugLetsThemBack) {
    Opening o(sim);
    sim.setPlugged(false);
    EXPECT_EQ(o.removed, 1);
    EXPECT_EQ(sim.openConnections(), 0u);
    EXPECT_TRUE(sim.enumerate().empty());
    const std::uint8_t mode[] = {kModeProgramming};
    EXPECT_FALSE(o.send(Command::SetMode, mode));
    EXPECT_FALSE(sim.open(HidDeviceInfo{"simulated:programmer", {}, 0, 0}, {}));

    sim.setPlugged(true);
    Opening again(sim);
    ASSERT_TRUE(again.send(Command::SetMode, mode));
    EXPECT_EQ(again.reports.size(), 1u);
    EXPECT_TRUE(o.reports.empty());
    EXPECT_EQ(sim.writtenReports().size(), 1u); // the failed write never reached the device
}

} // namespace
} // namespace torvalink::programmer
