/*
 * Builds the byte frames for each receiver command. Most frames are the start byte, a command
 * letter and the end byte, with optional fields between. Transmitter and settings frames end with
 * an XOR checksum over bytes 1 to 26 or 1 to 31, placed before the end byte. answeredWithWriteDone
 * recognises the replies to write commands.
 */
#include "receiver/receiver_commands.h"

namespace torvalink::receiver {

namespace {

Frame shortCommand(std::uint8_t letter) {
    return {kFrameStart, letter, kFrameEnd};
}

// Sends the high byte first; each byte goes through encode_pair.
void appendHighFirst16(Frame& frame, std::uint16_t v) {
    encode_pair(frame, static_cast<std::uint8_t>(v >> 8));
    encode_pair(frame, static_cast<std::uint8_t>(v & 0xFF));
}

// Both bounds are inclusive, and the frame must already hold byte last.
std::uint8_t xorOf(const Frame& frame, std::size_t first, std::size_t last) {
    std::uint8_t sum = 0;
    for (std::size_t i = first; i <= last; ++i)
        sum ^= frame[i];
    return sum;
}

Frame transmitterCommand(std::uint8_t kind, std::uint16_t position, std::uint32_t flags,
                         std::uint16_t counter, std::uint32_t mask, const std::string& name) {
    Frame frame{kFrameStart, 'W', kind};
    frame.reserve(kTransmitterCommandLength);
    appendHighFirst16(frame, position);
    appendNumber(frame, flags, 4);
    appendNumber(frame, counter, 2);
    // The mask goes out in byte order 1, 0, 3, 2. For example, 0x44332211 is sent as 0x22, 0x11,
    // 0x44, 0x33.
    for (int byte : {1, 0, 3, 2})
        encode_pair(frame, static_cast<std::uint8_t>((mask >> (8 * byte)) & 0xFF));
    appendTextField(frame, name, kNameLength);
    // The checksum starts after the start byte, so byte 0 never takes part in it.
    frame.push_back(xorOf(frame, 1, 26));
    frame.push_back(kFrameEnd);
    return frame;
}

Frame settingsCommand(std::uint8_t letter, const ReceiverSettings& s) {
    Frame frame{kFrameStart, letter};
    frame.reserve(kSettingsCommandLength);
    appendSettingsFields(frame, s);
    frame.push_back(xorOf(frame, 1, 31));
    frame.push_back(kFrameEnd);
    return frame;
}

} // namespace

// The name-present flag is set only together with blocked. For example, blocked with markName true
// sets both flags, and unblocked sets neither.
std::uint32_t commandFlags(std::uint32_t serial, bool blocked, bool remote, bool markName) {
    std::uint32_t flags = serial & kSerialMask;
    if (remote)
        flags |= kFlagRemote;
    if (blocked)
        flags |= kFlagBlocked | (markName ? kFlagNamePresent : 0u);
    return flags;
}

Frame encode(const StatusRequest&) {
    return {'S', kFrameEnd, 0x00};
}
Frame encode(const KeepAlive&) {
    return shortCommand('Y');
}
Frame encode(const ButtonA&) {
    return shortCommand('<');
}
Frame encode(const ButtonB&) {
    return shortCommand('>');
}

Frame encode(const DeleteTransmitter& c) {
    Frame frame{kFrameStart, 'L'};
    appendHighFirst16(frame, c.position);
    frame.push_back(kFrameEnd);
    return frame;
}

Frame encode(const EditTransmitter& c) {
    // An edit sends zero for the counter and the mask, and never sets the name-present flag.
    return transmitterCommand('n', c.position, commandFlags(c.serial, c.blocked, c.remote, false),
                              0, 0, c.name);
}

Frame encode(const WriteTransmitter& c) {
    return transmitterCommand('t', c.position, commandFlags(c.serial, c.blocked, c.remote, true),
                              c.counter, c.mask, c.name);
}

Frame encode(const WriteSettings& c) {
    return settingsCommand('O', c.settings);
}
Frame encode(const TransferSettings& c) {
    return settingsCommand('Q', c.settings);
}

// The code goes low byte first, and the third byte keeps only the top four bits of bits 16 to 23.
// For example, 0x123456 becomes 0x56, 0x34, 0x10.
Frame encode(const WriteServiceCode& c) {
    return {kFrameStart,
            'E',
            static_cast<std::uint8_t>(c.code & 0xFF),
            static_cast<std::uint8_t>((c.code >> 8) & 0xFF),
            static_cast<std::uint8_t>((c.code >> 16) & 0xF0),
            kFrameEnd};
}

// True for a frame longer than two bytes that opens with the start byte and the letter W, O or Q.
bool answeredWithWriteDone(std::span<const std::uint8_t> frame) {
    return frame.size() > 2 && frame[0] == kFrameStart &&
           (frame[1] == 'W' || frame[1] == 'O' || frame[1] == 'Q');
}

} // namespace torvalink::receiver
