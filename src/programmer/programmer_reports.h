#pragma once

// What passes between the program and the USB programmer: the 65-byte output
// report with its commands, and the input reports with their length rules.
// ProgrammerReplyState is the receiving half of one link (`ReceiveUsb`): it
// copies a report into the receive buffer and acts on the reply code, never
// reading or writing outside a buffer whatever the report's size or length byte.

#include "programmer/programming_record.h"
#include "programmer/received_code.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace torvalink::programmer {

// The programmer is recognised by its product string alone.
inline constexpr std::string_view kProgrammerProductString = "VELMORA programmer TORVA 2";

inline constexpr std::size_t kOutputReportSize = 65;
using OutputReport = std::array<std::uint8_t, kOutputReportSize>;

// Input report length of the programmer (bytes after the report id).
inline constexpr std::size_t kDefaultInputReportLength = 64;

enum class Command : std::uint8_t {
    SetMode = 0xFF,
    ReadStatus = 0xFB,
    WriteRecord = 0xFC,
    SendConfigFrame = 0xF7,
};

enum class ReplyCode : std::uint8_t {
    ModeEcho = 0xFF,
    ReceivedCode = 0xFE,
    StatusBlock = 0xFB,
    RecordEcho = 0xF8,
    ConfigAck = 0xF7,
    ShortData = 0xFC,
};

// Modes of SetMode.
inline constexpr std::uint8_t kModeProgramming = 253;
inline constexpr std::uint8_t kModeListening = 254;
inline constexpr std::uint8_t kModeReceiverList = 255;

inline constexpr std::size_t kStatusBlockSize = 30;
inline constexpr std::size_t kRecordEchoTaken = 30; // bytes copied from a RecordEcho
inline constexpr std::size_t kShortDataSize = 9;
inline constexpr std::size_t kConfigFrameSize = 9;
inline constexpr std::size_t kReplyHeaderSize = 2;   // reply code, payload length
inline constexpr std::size_t kCommandHeaderSize = 3; // report id, command, payload length
inline constexpr std::size_t kMaxCommandPayload = kOutputReportSize - kCommandHeaderSize;

// Writes report id 0, the command, the payload length and the payload into the
// buffer. Bytes after the payload keep what they held: the one output buffer
// of a link is reused without clearing. A payload longer than the report is cut.
void fillOutputReport(OutputReport& buffer, Command command, std::span<const std::uint8_t> payload);

// The payload of a WriteRecord that asks for the record held by the transmitter:
// R0, R1, R6, R7 = 0, R8..R13 = 0xFF, R22 = 0, R23 = 4, R24 = 0 and both
// checksums; R2..R5 and R14..R21 are taken from the buffer's last payload.
ProgrammingRecordBytes readRequestPayload(const OutputReport& lastBuffer);
// True when a WriteRecord payload has the shape of a read request.
bool isReadRequest(const ProgrammingRecordBytes& payload);

// A status block says the transmitter is ready: bytes 6..10 all 0xFF and 11 = 0.
bool isTransmitterReady(std::span<const std::uint8_t, kStatusBlockSize> status);

// An input report as the programmer would send it (reply code, length byte,
// payload), padded with zeros to the report length.
std::vector<std::uint8_t> makeInputReport(ReplyCode code, std::span<const std::uint8_t> payload,
                                          std::size_t reportLength = kDefaultInputReportLength);

// The reply that answers a command: a transaction ends only on it.
std::optional<ReplyCode> replyFor(Command command);

// What a received report meant to the owner of the link.
enum class ReplyEvent {
    Ignored,      // unknown code, too short, not understood by this owner, or a reply
                  // that no transaction waits for
    ModeEcho,     // echo-received set, mode remembered
    Reply,        // a transaction reply: reply-received set, OK by its length rule
    ReceivedCode, // a transmitter code, length byte 9: see receivedCode()
    ConfigAck,
};

class ProgrammerReplyState {
public:
    // The main window understands every reply; the add-transmitter dialog
    // only received codes.
    enum class Owner { MainWindow, AddTransmitter };

    explicit ProgrammerReplyState(Owner owner = Owner::MainWindow,
                                  std::size_t inputReportLength = kDefaultInputReportLength);

    // Sizes the receive buffer to the device's input report length.
    void resizeReceiveBuffer(std::size_t inputReportLength);

    // Copies the report into the receive buffer (cut to its size) and acts on
    // the reply code.
    ReplyEvent ReceiveUsb(std::uint8_t reportId, std::span<const std::uint8_t> data);

    // The reply the current transaction waits for; replies of any other code
    // (late, stray or answering another command) change nothing. None: no
    // transaction waits, every reply is dropped.
    void expectReply(std::optional<ReplyCode> code) { m_expected = code; }

    // Transaction flags.
    void clearReplyFlags();
    void clearEchoFlag() { m_echoReceived = false; }
    bool replyReceived() const { return m_replyReceived; }
    bool ok() const { return m_ok; }
    bool echoReceived() const { return m_echoReceived; }
    std::uint8_t echoedMode() const { return m_echoedMode; }

    const std::vector<std::uint8_t>& receiveBuffer() const { return m_receive; }
    // Status block or short data, as last received with a right length byte.
    const std::array<std::uint8_t, kStatusBlockSize>& codeBuffer() const { return m_code; }
    // The record echo as last received with a right length byte.
    const std::array<std::uint8_t, kRecordEchoTaken>& recordEchoBuffer() const {
        return m_recordEcho;
    }
    ProgrammingRecordBytes recordEcho() const;
    // The code of the last ReceivedCode event.
    const ReceivedCodeBytes& receivedCode() const { return m_receivedCode; }

private:
    // Copies `count` payload bytes of the receive buffer into `target` when the
    // buffer holds them all; false otherwise.
    bool takePayload(std::span<std::uint8_t> target, std::size_t count) const;

    Owner m_owner;
    std::vector<std::uint8_t> m_receive;
    std::size_t m_received = 0; // bytes of the last report in the receive buffer
    std::optional<ReplyCode> m_expected;
    bool m_replyReceived = false;
    bool m_ok = false;
    bool m_echoReceived = false;
    std::uint8_t m_echoedMode = 0;
    std::array<std::uint8_t, kStatusBlockSize> m_code{};
    std::array<std::uint8_t, kRecordEchoTaken> m_recordEcho{};
    ReceivedCodeBytes m_receivedCode{};
};

} // namespace torvalink::programmer
