#pragma once

// A transmitter's code as the programmer hands it over (b0..b8) and the fields
// of its deciphered hopping part.

#include "common/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace torvalink::programmer {

inline constexpr std::size_t kReceivedCodeSize = 9;
using ReceivedCodeBytes = std::array<std::uint8_t, kReceivedCodeSize>;

// Value in the hopping part's kind nibble and in a programming record's R6.
enum class TransmitterKind : std::uint8_t {
    Local = 0,
    RemoteFirstFree = 1,
    Manager = 2,
    RemoteWithPosition = 3,
};

bool isRemoteKind(std::uint8_t kind);

struct ReceivedCode {
    ReceivedCodeBytes bytes{};

    // Refuses anything but exactly nine bytes.
    static Result<ReceivedCode> fromBytes(std::span<const std::uint8_t> bytes);

    std::uint32_t hoppingBlock() const;       // b0..b3, least significant byte first
    std::uint32_t serialNumber() const;       // 28 bits from b4..b7
    std::uint8_t buttons() const;             // high nibble of b7
    std::uint8_t checkByte() const;           // b4 ^ b5 ^ b6 ^ (b7 & 0x0F)
    std::uint32_t remoteSerialNumber() const; // serial bits 0..19
    std::uint8_t assignmentCode() const;      // serial bits 20..27
    std::uint16_t remotePosition() const;     // serial bits 0..10
};

// D0..D3 of a deciphered hopping part of the program's own transmitters.
struct HoppingFields {
    std::uint16_t counter = 0; // D0 + 256 * D1
    std::uint8_t check = 0;    // D2
    std::uint8_t kind = 0;     // D3 low nibble
    std::uint8_t buttons = 0;  // D3 high nibble

    static HoppingFields fromBlock(std::uint32_t deciphered);
    std::uint32_t toBlock() const;
};

// Both checks: the button nibbles agree and the check byte agrees.
bool isValidFor(const HoppingFields& hopping, const ReceivedCode& code);

// Repeats of one transmission (a button held) differ from each other in at most
// one byte; a new press differs in more.
bool isRepeatOf(const ReceivedCodeBytes& code, const ReceivedCodeBytes& previous);

// The button value as one upper-case hex digit: the high nibble of Dana.
std::string Klawisze(std::uint8_t Dana);

} // namespace torvalink::programmer
