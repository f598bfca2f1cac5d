/*
 * Builds the programmer's output reports and reads its input reports. Free functions fill and test
 * command payloads. ProgrammerReplyState keeps one receive buffer and the payload copies that
 * ReceiveUsb updates per reply code. Callers set the awaited reply with expectReply and clear the
 * flags before a transaction, then poll replyReceived and ok. For the main-window owner,
 * StatusBlock, RecordEcho and ShortData reports whose code differs from the expected one leave all
 * state untouched.
 */
#include "programmer/programmer_reports.h"

#include <algorithm>

namespace torvalink::programmer {

void fillOutputReport(OutputReport& buffer, Command command,
                      std::span<const std::uint8_t> payload) {
    // The cap keeps the copy inside the 65-byte report and makes the length byte fit in one byte.
    // A 70-byte payload gives a length byte of 62, filling bytes 3..64.
    const std::size_t length = std::min(payload.size(), kMaxCommandPayload);
    buffer[0] = 0;
    buffer[1] = static_cast<std::uint8_t>(command);
    buffer[2] = static_cast<std::uint8_t>(length);
    std::copy_n(payload.begin(), length, buffer.begin() + kCommandHeaderSize);
}

ProgrammingRecordBytes readRequestPayload(const OutputReport& lastBuffer) {
    ProgrammingRecordBytes r{};
    // Starts from the last payload sent, so the bytes not overwritten below keep whatever that
    // WriteRecord carried.
    std::copy_n(lastBuffer.begin() + kCommandHeaderSize, r.size(), r.begin());
    r[0] = r[1] = r[6] = r[7] = 0;
    std::fill(r.begin() + 8, r.begin() + 14, kInactiveSlot);
    r[22] = 0;
    r[23] = ProgrammingRecord::kFixedByte;
    r[24] = 0;
    // Both checksums cover bytes 0..24, so they must be computed after the fixed bytes above are
    // set; byte 25 is not part of the sum in byte 26.
    r[25] = recordXorChecksum(std::span(r).first(25));
    r[26] = recordSumChecksum(std::span(r).first(25));
    return r;
}

// Checks the same fixed bytes that readRequestPayload writes, but not the copied bytes or the two
// checksums.
bool isReadRequest(const ProgrammingRecordBytes& p) {
    return p[0] == 0 && p[1] == 0 && p[6] == 0 && p[7] == 0 &&
           std::all_of(p.begin() + 8, p.begin() + 14,
                       [](std::uint8_t b) { return b == kInactiveSlot; }) &&
           p[22] == 0 && p[23] == ProgrammingRecord::kFixedByte && p[24] == 0;
}

bool isTransmitterReady(std::span<const std::uint8_t, kStatusBlockSize> status) {
    return std::all_of(status.begin() + 6, status.begin() + 11,
                       [](std::uint8_t b) { return b == 0xFF; }) &&
           status[11] == 0;
}

// SetMode and SendConfigFrame get no transaction reply; their ModeEcho and ConfigAck answers are
// handled outside the expected-reply check.
std::optional<ReplyCode> replyFor(Command command) {
    switch (command) {
    case Command::ReadStatus:
        return ReplyCode::StatusBlock;
    case Command::WriteRecord:
        return ReplyCode::RecordEcho;
    case Command::SetMode:
    case Command::SendConfigFrame:
        break;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> makeInputReport(ReplyCode code, std::span<const std::uint8_t> payload,
                                          std::size_t reportLength) {
    // The report is never shorter than header plus payload. A 30-byte payload at length 64 gives
    // 64 bytes, with bytes 32..63 zero.
    std::vector<std::uint8_t> report(std::max(reportLength, kReplyHeaderSize + payload.size()));
    report[0] = static_cast<std::uint8_t>(code);
    report[1] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), report.begin() + kReplyHeaderSize);
    return report;
}

ProgrammerReplyState::ProgrammerReplyState(Owner owner, std::size_t inputReportLength)
    : m_owner(owner), m_receive(inputReportLength) {}

void ProgrammerReplyState::resizeReceiveBuffer(std::size_t inputReportLength) {
    m_receive.assign(inputReportLength, 0);
    // Resetting the count makes takePayload fail until a new report arrives, so bytes counted for
    // the old buffer size are never read.
    m_received = 0;
}

void ProgrammerReplyState::clearReplyFlags() {
    m_replyReceived = false;
    m_ok = false;
}

ProgrammingRecordBytes ProgrammerReplyState::recordEcho() const {
    ProgrammingRecordBytes r{};
    std::copy_n(m_recordEcho.begin(), r.size(), r.begin());
    return r;
}

bool ProgrammerReplyState::takePayload(std::span<std::uint8_t> target, std::size_t count) const {
    // Example: count 30 with 20 bytes received needs 32, so it returns false and the target keeps
    // its old bytes.
    count = std::min(count, target.size());
    if (m_received < kReplyHeaderSize + count)
        return false;
    std::copy_n(m_receive.begin() + kReplyHeaderSize, count, target.begin());
    return true;
}

ReplyEvent ProgrammerReplyState::ReceiveUsb(std::uint8_t /*reportId*/,
                                            std::span<const std::uint8_t> data) {
    // A report longer than the receive buffer is cut to it.
    m_received = std::min(data.size(), m_receive.size());
    std::copy_n(data.begin(), m_received, m_receive.begin());
    if (m_received < kReplyHeaderSize)
        return ReplyEvent::Ignored;
    const std::uint8_t code = m_receive[0];
    const std::uint8_t length = m_receive[1];

    // Received codes are taken for every owner and whatever reply is expected.
    if (code == static_cast<std::uint8_t>(ReplyCode::ReceivedCode)) {
        if (length != kReceivedCodeSize || !takePayload(m_receivedCode, kReceivedCodeSize))
            return ReplyEvent::Ignored;
        return ReplyEvent::ReceivedCode;
    }
    // The add-transmitter owner stops here, so only ReceivedCode reaches it.
    if (m_owner != Owner::MainWindow)
        return ReplyEvent::Ignored;

    const auto reply = static_cast<ReplyCode>(code);
    const bool transactionReply = reply == ReplyCode::StatusBlock ||
                                  reply == ReplyCode::RecordEcho || reply == ReplyCode::ShortData;
    // With no expected reply set, every transaction reply is dropped here.
    if (transactionReply && m_expected != reply)
        return ReplyEvent::Ignored;

    switch (reply) {
    case ReplyCode::ModeEcho:
        // A mode echo needs at least one payload byte after the two header bytes.
        if (m_received <= kReplyHeaderSize)
            return ReplyEvent::Ignored;
        m_echoedMode = m_receive[2];
        m_echoReceived = true;
        return ReplyEvent::ModeEcho;
    case ReplyCode::StatusBlock:
        // The reply counts as received even when its length is wrong; only ok then stays false.
        m_replyReceived = true;
        // The buffer changes only when the whole payload is there.
        m_ok = length == kStatusBlockSize && takePayload(m_code, kStatusBlockSize);
        return ReplyEvent::Reply;
    case ReplyCode::RecordEcho: {
        m_replyReceived = true;
        // ok is cleared first, so a rejected echo never leaves an earlier true value.
        m_ok = false;
        if (length != kProgrammingRecordSize ||
            m_received < kReplyHeaderSize + kProgrammingRecordSize)
            return ReplyEvent::Reply;
        // Up to 30 bytes are taken; a shorter report gives what it holds.
        const std::size_t taken = std::min(kRecordEchoTaken, m_received - kReplyHeaderSize);
        std::copy_n(m_receive.begin() + kReplyHeaderSize, taken, m_recordEcho.begin());
        m_ok = true;
        return ReplyEvent::Reply;
    }
    case ReplyCode::ShortData:
        m_replyReceived = true;
        // Only 9 bytes are copied into the 30-byte code buffer; bytes 9..29 keep the last status
        // block.
        m_ok = length == kShortDataSize && takePayload(m_code, kShortDataSize);
        return ReplyEvent::Reply;
    // No flags change and no expectation is checked.
    case ReplyCode::ConfigAck:
        return ReplyEvent::ConfigAck;
    default:
        return ReplyEvent::Ignored;
    }
}

} // namespace torvalink::programmer
