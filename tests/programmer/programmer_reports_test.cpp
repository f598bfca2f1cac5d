#include "programmer/programmer_reports.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace torvalink::programmer {
namespace {

std::vector<std::uint8_t> report(std::uint8_t code, std::uint8_t length, std::size_t payloadBytes,
                                 std::uint8_t fill = 0x40) {
    std::vector<std::uint8_t> r(2 + payloadBytes);
    r[0] = code;
    r[1] = length;
    std::iota(r.begin() + 2, r.end(), fill);
    return r;
}

TEST(OutputReport, HeaderPayloadAndUntouchedRest) {
    OutputReport buffer;
    buffer.fill(0xEE);
    const std::uint8_t mode[] = {kModeListening};
    fillOutputReport(buffer, Command::SetMode, mode);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0xFF);
    EXPECT_EQ(buffer[2], 1);
    EXPECT_EQ(buffer[3], 254);
    EXPECT_EQ(buffer[4], 0xEE); // reused, not cleared

    const std::vector<std::uint8_t> tooLong(100, 7);
    fillOutputReport(buffer, Command::SendConfigFrame, tooLong);
    EXPECT_EQ(buffer[2], kMaxCommandPayload);
    EXPECT_EQ(buffer[64], 7);
}

TEST(OutputReport, ReadRequestKeepsSerialAndKeyOfTheLastRecord) {
    OutputReport buffer{};
    ProgrammingRecordBytes last;
    std::iota(last.begin(), last.end(), 1);
    fillOutputReport(buffer, Command::WriteRecord, last);
    const ProgrammingRecordBytes r = readRequestPayload(buffer);
    for (int i : {0, 1, 6, 7, 22, 24})
        EXPECT_EQ(r[static_cast<std::size_t>(i)], 0) << i;
    for (int i = 8; i <= 13; ++i)
        EXPECT_EQ(r[static_cast<std::size_t>(i)], 0xFF) << i;
    EXPECT_EQ(r[23], 4);
    for (int i : {2, 3, 4, 5, 14, 21})
        EXPECT_EQ(r[static_cast<std::size_t>(i)], last[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(checkRecordChecksums(r).ok());
    EXPECT_TRUE(isReadRequest(r));

    // A local transmitter's record is a write, not a read request (R22 = 0xFF).
    ProgrammingRecord local;
    local.entrySlots.fill(kInactiveSlot);
    EXPECT_FALSE(isReadRequest(local.toBytes()));
}

TEST(StatusBlock, ReadinessNeedsBytes6To10SetAndByte11Clear) {
    std::array<std::uint8_t, kStatusBlockSize> s{};
    std::fill(s.begin() + 6, s.begin() + 11, 0xFF);
    EXPECT_TRUE(isTransmitterReady(s));
    s[11] = 1;
    EXPECT_FALSE(isTransmitterReady(s));
    s[11] = 0;
    s[8] = 0xFE;
    EXPECT_FALSE(isTransmitterReady(s));
}

struct LengthCase {
    const char* name;
    std::uint8_t code;
    std::uint8_t length;
    std::size_t payloadBytes;
    ReplyEvent event;
    bool ok;
};

class ReplyLengthRules : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReplyLengthRules, OkOnlyForTheDocumentedLengthAndBuffersChangeOnlyThen) {
    const LengthCase& c = GetParam();
    ProgrammerReplyState state;
    state.clearReplyFlags();
    state.expectReply(static_cast<ReplyCode>(c.code));
    const auto codeBefore = state.codeBuffer();
    const auto echoBefore = state.recordEchoBuffer();
    EXPECT_EQ(state.ReceiveUsb(0, report(c.code, c.length, c.payloadBytes)), c.event);
    EXPECT_EQ(state.ok(), c.ok);
    EXPECT_EQ(state.replyReceived(), c.event == ReplyEvent::Reply);
    if (!c.ok) {
        EXPECT_EQ(state.codeBuffer(), codeBefore);
        EXPECT_EQ(state.recordEchoBuffer(), echoBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplyLengthRules,
    ::testing::Values(LengthCase{"status30", 0xFB, 30, 30, ReplyEvent::Reply, true},
                      LengthCase{"status29", 0xFB, 29, 30, ReplyEvent::Reply, false},
                      LengthCase{"statusCut", 0xFB, 30, 20, ReplyEvent::Reply, false},
                      LengthCase{"echo27", 0xF8, 27, 30, ReplyEvent::Reply, true},
                      LengthCase{"echo26", 0xF8, 26, 30, ReplyEvent::Reply, false},
                      LengthCase{"echoCut", 0xF8, 27, 26, ReplyEvent::Reply, false},
                      LengthCase{"short9", 0xFC, 9, 9, ReplyEvent::Reply, true},
                      LengthCase{"short8", 0xFC, 8, 9, ReplyEvent::Reply, false},
                      LengthCase{"code9", 0xFE, 9, 9, ReplyEvent::ReceivedCode, false},
                      LengthCase{"code10", 0xFE, 10, 10, ReplyEvent::Ignored, false},
                      LengthCase{"code9Cut", 0xFE, 9, 5, ReplyEvent::Ignored, false},
                      LengthCase{"ack", 0xF7, 0, 0, ReplyEvent::ConfigAck, false},
                      LengthCase{"unknown", 0x12, 9, 9, ReplyEvent::Ignored, false},
                      LengthCase{"headerOnlyEcho", 0xFF, 1, 0, ReplyEvent::Ignored, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyState, PayloadsLandInTheirBuffers) {
    ProgrammerReplyState state;
    state.expectReply(ReplyCode::RecordEcho);
    ASSERT_EQ(state.ReceiveUsb(0, report(0xF8, 27, 30, 0x10)), ReplyEvent::Reply);
    EXPECT_EQ(state.recordEcho()[0], 0x10);
    EXPECT_EQ(state.recordEcho()[26], 0x10 + 26);
    EXPECT_EQ(state.recordEchoBuffer()[29], 0x10 + 29); // 30 bytes taken

    state.expectReply(ReplyCode::ShortData);
    ASSERT_EQ(state.ReceiveUsb(0, report(0xFC, 9, 9, 0x70)), ReplyEvent::Reply);
    EXPECT_EQ(state.codeBuffer()[8], 0x78);

    ASSERT_EQ(state.ReceiveUsb(0, report(0xFE, 9, 9, 0x30)), ReplyEvent::ReceivedCode);
    EXPECT_EQ(state.receivedCode()[0], 0x30);
    EXPECT_EQ(state.receivedCode()[8], 0x38);

    ASSERT_EQ(state.ReceiveUsb(0, report(0xFF, 1, 1, 253)), ReplyEvent::ModeEcho);
    EXPECT_TRUE(state.echoReceived());
    EXPECT_EQ(state.echoedMode(), 253);
}

TEST(ReplyState, ReportsAreCutToTheReceiveBuffer) {
    // Receive buffer of 20 bytes: a 64-byte status report arrives cut, so its
    // 30-byte payload is not all there and nothing is read past the buffer.
    ProgrammerReplyState state(ProgrammerReplyState::Owner::MainWindow, 20);
    state.expectReply(ReplyCode::StatusBlock);
    EXPECT_EQ(state.ReceiveUsb(
                  0, makeInputReport(ReplyCode::StatusBlock, std::vector<std::uint8_t>(30, 0xFF))),
              ReplyEvent::Reply);
    EXPECT_FALSE(state.ok());
    EXPECT_EQ(state.receiveBuffer().size(), 20u);
    EXPECT_EQ(state.ReceiveUsb(0, {}), ReplyEvent::Ignored);
}

TEST(ReplyState, OnlyTheAwaitedReplyCounts) {
    // A record echo while a status read waits, or any reply while nothing
    // waits, leaves the flags and the buffers as they were.
    ProgrammerReplyState state;
    const auto echoBefore = state.recordEchoBuffer();
    state.expectReply(replyFor(Command::ReadStatus));
    EXPECT_EQ(state.ReceiveUsb(0, report(0xF8, 27, 30, 0x10)), ReplyEvent::Ignored);
    EXPECT_EQ(state.ReceiveUsb(0, report(0xFC, 9, 9, 0x10)), ReplyEvent::Ignored);
    EXPECT_FALSE(state.replyReceived());
    EXPECT_EQ(state.recordEchoBuffer(), echoBefore);
    EXPECT_EQ(state.ReceiveUsb(0, report(0xFB, 30, 30)), ReplyEvent::Reply);
    EXPECT_TRUE(state.ok());

    state.clearReplyFlags();
    state.expectReply(std::nullopt);
    EXPECT_EQ(state.ReceiveUsb(0, report(0xFB, 30, 30)), ReplyEvent::Ignored);
    EXPECT_EQ(state.ReceiveUsb(0, report(0xF8, 27, 30)), ReplyEvent::Ignored);
    EXPECT_FALSE(state.replyReceived());
    EXPECT_EQ(replyFor(Command::WriteRecord), ReplyCode::RecordEcho);
    EXPECT_EQ(replyFor(Command::SetMode), std::nullopt);
}

TEST(ReplyState, AddTransmitterOwnerUnderstandsReceivedCodesOnly) {
    ProgrammerReplyState state(ProgrammerReplyState::Owner::AddTransmitter);
    EXPECT_EQ(state.ReceiveUsb(0, report(0xFF, 1, 1, 253)), ReplyEvent::Ignored);
    EXPECT_EQ(state.ReceiveUsb(0, report(0xF8, 27, 30)), ReplyEvent::Ignored);
    EXPECT_FALSE(state.replyReceived());
    EXPECT_EQ(state.ReceiveUsb(0, report(0xFE, 9, 9)), ReplyEvent::ReceivedCode);
}

} // namespace
} // namespace torvalink::programmer
