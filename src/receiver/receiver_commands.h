#pragma once

// Commands the program sends to a receiver, and their exact bytes. Positions
// travel high byte first; the flags word, receiver number, relay values and
// counter low byte first; the mask of WriteTransmitter in byte order 1, 0, 3, 2.

#include "receiver/receiver_protocol.h"

#include <cstdint>
#include <span>
#include <string>

namespace torvalink::receiver {

struct StatusRequest {};
struct KeepAlive {};
struct ButtonA {};
struct ButtonB {};

struct DeleteTransmitter {
    std::uint16_t position = 0;
};

// Online change of a name or of the blocked flag: counter and mask go as zero.
struct EditTransmitter {
    std::uint16_t position = 0;
    std::uint32_t serial = 0; // 28 bits
    bool blocked = false;
    bool remote = false;
    std::string name; // UTF-8, at most 22 characters are sent
};

// A whole table position, as a transfer writes it.
struct WriteTransmitter {
    std::uint16_t position = 0;
    std::uint32_t serial = 0; // 28 bits
    bool blocked = false;
    bool remote = false;
    std::uint16_t counter = 0;
    std::uint32_t mask = 0;
    std::string name;
};

struct WriteSettings {
    ReceiverSettings settings;
};

struct TransferSettings {
    ReceiverSettings settings;
};

struct WriteServiceCode {
    std::uint32_t code = 0;
};

inline constexpr std::size_t kTransmitterCommandLength = 52;
inline constexpr std::size_t kSettingsCommandLength = 51;

Frame encode(const StatusRequest&);
Frame encode(const KeepAlive&);
Frame encode(const ButtonA&);
Frame encode(const ButtonB&);
Frame encode(const DeleteTransmitter& command);
Frame encode(const EditTransmitter& command);
Frame encode(const WriteTransmitter& command);
Frame encode(const WriteSettings& command);
Frame encode(const TransferSettings& command);
Frame encode(const WriteServiceCode& command);

// The receiver answers this command with WriteDone or WriteAgain: a
// transmitter write or edit, or a settings write.
bool answeredWithWriteDone(std::span<const std::uint8_t> frame);

// Flags word as the commands send it: WriteTransmitter marks a name whenever
// the transmitter is blocked, EditTransmitter never does.
std::uint32_t commandFlags(std::uint32_t serial, bool blocked, bool remote, bool markName);

} // namespace torvalink::receiver
