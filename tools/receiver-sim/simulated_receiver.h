#pragma once

// A receiver as the program sees it over the link: its transmitter table and
// settings, the answers it gives to each command, its display menu driven by
// buttons A and B, and the faults a real link shows. Bytes in, bytes out; the
// pseudo-terminal and the line pacing live in pty_link.h.

#include "device_frames.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace torvalink::receiver::sim {

struct ReceiverState {
    ReceiverSettings settings;
    std::uint32_t serviceCode = 0;
    std::map<std::uint16_t, WriteTransmitter> table; // by position, as last written
};

struct Faults {
    int writeAgain = 0; // answer each table or settings write with WriteAgain this many times first
    bool silent = false;                 // answer no command (the table is still sent)
    int garbage = 0;                     // random bytes (never 0x0D) before every frame
    std::optional<int> dropAfterRecords; // first connection: go dead after n records
    std::optional<int> dropAfterWrites;  // go dead when write n + 1 arrives (once)
    // Writes count from 1 as they arrive, repeats included.
    std::optional<int> lateAnswer; // write n's answer waits until the next write arrives
    std::optional<int> loseWrite;  // write n is lost on the line: no effect, no answer
    int missingRecords = 0;        // the table leaves out its last n records
    std::uint32_t seed = 1;
};

enum class Relay { One, Two, Both };

class SimulatedReceiver {
public:
    explicit SimulatedReceiver(ReceiverState state, Faults faults = {});

    // The program opened the port: ReceiverInfo, the records, TableEnd.
    void connect();
    // The program closed the port: a dropped link comes back.
    void disconnect();
    // Bytes the program sent.
    void receive(std::span<const std::uint8_t> bytes);

    // A transmitter at the gate: the display shows its position and relay.
    void pressTransmitter(std::uint16_t position, Relay relay);
    // The receiver reports a deactivated transmitter.
    void deactivate(std::int32_t number);
    // The receiver says it holds data (DataPresent).
    void reportDataPresent();

    // Bytes to send, in order; the caller paces them.
    std::vector<std::uint8_t> takeOutput();

    // True once the link has gone dead (dropAfterRecords, dropAfterWrites).
    bool linkDropped() const { return m_dropped; }
    const ReceiverState& state() const { return m_state; }
    std::size_t commandsReceived() const { return m_commands; }
    std::size_t serviceCodeWrites() const { return m_serviceCodeWrites; }

private:
    void handle(const ParsedCommand& parsed);
    bool acceptsWrite(const Frame& command);
    void send(const Frame& frame);
    void showMenu();
    void showDisplay(std::vector<std::uint8_t> bytes);
    TransmitterRecord recordOf(std::uint16_t position, const WriteTransmitter& t) const;

    ReceiverState m_state;
    Faults m_faults;
    CommandReader m_reader;
    std::vector<std::uint8_t> m_output;
    std::mt19937 m_random;
    Frame m_repeating; // the write being answered with WriteAgain
    int m_againLeft = 0;
    bool m_dropped = false;
    bool m_dropUsed = false;
    int m_writes = 0;                       // table and settings writes handled
    std::vector<std::uint8_t> m_heldAnswer; // a late answer, sent before the next write's
    int m_menuIndex = -1;                   // -1: idle display
    bool m_inPrompt = false;
    std::size_t m_commands = 0;
    std::size_t m_serviceCodeWrites = 0;
};

// A table of n transmitters at positions 1..n with varied flags and names.
ReceiverState generateReceiver(int transmitters);

} // namespace torvalink::receiver::sim
