#pragma once

// The 27-byte programming record that programming writes into a transmitter and
// reading gets back from one, and the identity kept from a read-back record.

#include "common/installation_settings.h"
#include "common/result.h"

#include <array>
#include <cstdint>
#include <span>

namespace torvalink::programmer {

inline constexpr std::size_t kProgrammingRecordSize = 27;
using ProgrammingRecordBytes = std::array<std::uint8_t, kProgrammingRecordSize>;

// Entry slots 1..8 (R8..R13, R22, R24): a gate entry 1..99 or inactive.
using EntrySlots = std::array<std::uint8_t, 8>;
inline constexpr std::uint8_t kInactiveSlot = 0xFF;

// Value of R2 in a record of a remote transmitter on the first free position.
inline constexpr std::uint8_t kFirstFreeMarker = 0x80;

struct ProgrammingRecord {
    std::uint16_t counter = 0;           // R0 (high byte), R1 (low byte)
    std::uint8_t serialByte2 = 0;        // R2: serial bits 24..27, or the first-free marker
    std::uint8_t serialByte3 = 0;        // R3: serial bits 16..23
    std::uint8_t serialByte4 = 0;        // R4: serial bits 8..15
    std::uint8_t serialByte5 = 0;        // R5: serial bits 0..7
    std::uint8_t kind = 0;               // R6
    std::uint8_t reserved = 0;           // R7, 0 when written
    EntrySlots entrySlots{};             // slots 1..8
    Key64 key{};                         // R14..R21, the rotated key layout
    std::uint8_t fixedByte = kFixedByte; // R23

    static constexpr std::uint8_t kFixedByte = 4;

    // The record's bytes with both checksums filled in.
    ProgrammingRecordBytes toBytes() const;
    // Refuses anything but exactly 27 bytes; the checksums are not judged here.
    static Result<ProgrammingRecord> fromBytes(std::span<const std::uint8_t> bytes);

    // Local and manager: 28 bits from R2..R5; remote kinds: 20 bits from R3..R5.
    std::uint32_t serialNumber() const;
    // Remote with position: serial bits 0..10.
    std::uint16_t position() const;
};

struct RecordChecksums {
    bool xorMatches = false; // R25 = XOR of R0..R24
    bool sumMatches = false; // R26 = sum of R0..R24 modulo 256
    bool ok() const { return xorMatches && sumMatches; }
};

std::uint8_t recordXorChecksum(std::span<const std::uint8_t> bytes);
std::uint8_t recordSumChecksum(std::span<const std::uint8_t> bytes);
RecordChecksums checkRecordChecksums(const ProgrammingRecordBytes& bytes);

// Identity of a transmitter read back out of the programmer (or picked in the
// programming log), so that re-programming keeps its serial and counter.
struct Todczyt_odb {
    std::uint32_t numer_odbiornika = 0; // 0: none
    std::uint8_t numer_seryjny5 = 0;    // R5
    std::uint8_t numer_seryjny4 = 0;    // R4
    std::uint8_t numer_seryjny3 = 0;    // R3
    std::uint8_t numer_seryjny2 = 0;    // R2
    std::uint32_t licznik = 0;          // R0 * 256 + R1

    static Todczyt_odb fromRecord(const ProgrammingRecord& record, std::uint32_t receiverNumber);
    // An echoed record is of this transmitter: a remote kind with the same R2..R5.
    bool isSameTransmitter(const ProgrammingRecord& echo) const;
};

} // namespace torvalink::programmer
