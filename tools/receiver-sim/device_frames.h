#pragma once

// The receiver's side of the protocol, for the simulator: replies built as a
// receiver sends them and commands parsed as a receiver reads them.

#include "receiver/receiver_commands.h"
#include "receiver/receiver_replies.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace torvalink::receiver::sim {

Frame replyFrame(const ServiceCode& reply);
Frame replyFrame(const ReceiverInfo& reply);
Frame replyFrame(const TransmitterRecord& reply); // name sent when flags bit 29 is set
Frame replyFrame(const TableEnd&);
Frame replyFrame(const TransmitterDeleted& reply);
Frame replyFrame(const WriteDone&);
Frame replyFrame(const WriteAgain&);
Frame replyFrame(const KeepAliveAnswer&);
Frame replyFrame(const DisplayText& reply);
Frame replyFrame(const TransmitterDeactivated& reply);
Frame replyFrame(const DataPresent&);

using Command =
    std::variant<StatusRequest, KeepAlive, ButtonA, ButtonB, DeleteTransmitter, EditTransmitter,
                 WriteTransmitter, WriteSettings, TransferSettings, WriteServiceCode>;

struct ParsedCommand {
    Command command;
    bool checksumOk = true; // commands without a checksum are always ok
};

// Reads commands byte by byte. Each command has a fixed length known from its
// letter, so raw bytes inside it (names, the service code, the checksum) may
// take any value, 0x0A and 0x0D included. Bytes that do not fit are skipped.
class CommandReader {
public:
    std::optional<ParsedCommand> feed(std::uint8_t byte);

private:
    Frame m_frame;
    std::size_t m_expected = 0;
};

// Parses one whole command frame as encode() produces it.
std::optional<ParsedCommand> parseCommand(std::span<const std::uint8_t> frame);

} // namespace torvalink::receiver::sim
