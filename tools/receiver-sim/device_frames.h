#pragma once

// The receiver's side of the protocol, for the simulator: replies built as a
// receiver sends them and commands parsed as a receiver reads them.

#include "receiver/receiver_commands.h"
#include "receiver/receiver_replies.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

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

// Reads commands as bytes arrive. Each command has a fixed length known from
// its letter, so raw bytes inside it (names, the service code, the checksum)
// may take any value, 0x0A and 0x0D included. Bytes that do not fit are
// skipped; a command that turns out broken (no 0x0D at its end) is read again
// from its next 0x0A, so a stray or lost byte costs that command only.
class CommandReader {
public:
    // The commands completed by these bytes, in order.
    std::vector<ParsedCommand> feed(std::span<const std::uint8_t> bytes);

private:
    void feedByte(std::uint8_t byte, std::vector<ParsedCommand>& done);

    Frame m_frame;
    std::size_t m_expected = 0;
};

// Parses one whole command frame as encode() produces it.
std::optional<ParsedCommand> parseCommand(std::span<const std::uint8_t> frame);

} // namespace torvalink::receiver::sim
