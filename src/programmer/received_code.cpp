/*
 * Splits a nine-byte received code into fields at fixed bit positions, and packs or unpacks the
 * deciphered 32-bit hopping block. fromBytes is the only checked way to build a code; the
 * accessors read the bytes directly. isValidFor ties a deciphered block back to the plain bytes of
 * the same code.
 */
#include "programmer/received_code.h"

#include <algorithm>

namespace torvalink::programmer {

bool isRemoteKind(std::uint8_t kind) {
    // Kinds 1 and 3 are remote; 0, 2 and every other nibble value are not.
    return kind == static_cast<std::uint8_t>(TransmitterKind::RemoteFirstFree) ||
           kind == static_cast<std::uint8_t>(TransmitterKind::RemoteWithPosition);
}

Result<ReceivedCode> ReceivedCode::fromBytes(std::span<const std::uint8_t> bytes) {
    // Any size other than exactly kReceivedCodeSize is refused, and the error message gives both
    // lengths.
    if (bytes.size() != kReceivedCodeSize)
        return makeError("a received code is " + std::to_string(kReceivedCodeSize) +
                         " bytes long, not " + std::to_string(bytes.size()));
    ReceivedCode code;
    std::copy(bytes.begin(), bytes.end(), code.bytes.begin());
    return code;
}

std::uint32_t ReceivedCode::hoppingBlock() const {
    // Little-endian: bytes 01 02 03 04 give 0x04030201.
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

std::uint32_t ReceivedCode::serialNumber() const {
    return std::uint32_t{bytes[4]} | std::uint32_t{bytes[5]} << 8 | std::uint32_t{bytes[6]} << 16 |
           std::uint32_t{bytes[7] & 0x0Fu} << 24;
}

std::uint8_t ReceivedCode::buttons() const {
    return static_cast<std::uint8_t>(bytes[7] >> 4);
}

std::uint8_t ReceivedCode::checkByte() const {
    return static_cast<std::uint8_t>(bytes[4] ^ bytes[5] ^ bytes[6] ^ (bytes[7] & 0x0Fu));
}

std::uint32_t ReceivedCode::remoteSerialNumber() const {
    // The remote fields overlap the serial: bits 0..19 here and bits 20..27 in assignmentCode.
    // remotePosition takes bits 0..10, so it lies inside this number.
    return serialNumber() & 0xFFFFFu;
}

std::uint8_t ReceivedCode::assignmentCode() const {
    return static_cast<std::uint8_t>(serialNumber() >> 20);
}

std::uint16_t ReceivedCode::remotePosition() const {
    // The 11-bit mask keeps the position in the range 0..2047.
    return static_cast<std::uint16_t>(serialNumber() & 0x7FFu);
}

HoppingFields HoppingFields::fromBlock(std::uint32_t deciphered) {
    HoppingFields f;
    f.counter = static_cast<std::uint16_t>(deciphered & 0xFFFFu);
    // The cast keeps bits 16..23 for check, and kind and buttons take the two nibbles of the top
    // byte. Example: 0x21AB1234 gives counter 0x1234, check 0xAB, kind 1, buttons 2.
    f.check = static_cast<std::uint8_t>(deciphered >> 16);
    f.kind = static_cast<std::uint8_t>((deciphered >> 24) & 0x0Fu);
    f.buttons = static_cast<std::uint8_t>(deciphered >> 28);
    return f;
}

std::uint32_t HoppingFields::toBlock() const {
    // The exact inverse of fromBlock while kind and buttons fit in a nibble; any higher bits of
    // those two are dropped.
    return std::uint32_t{counter} | std::uint32_t{check} << 16 | std::uint32_t{kind & 0x0Fu} << 24 |
           std::uint32_t{buttons & 0x0Fu} << 28;
}

bool isValidFor(const HoppingFields& hopping, const ReceivedCode& code) {
    return hopping.buttons == code.buttons() && hopping.check == code.checkByte();
}

bool isRepeatOf(const ReceivedCodeBytes& code, const ReceivedCodeBytes& previous) {
    int differing = 0;
    for (std::size_t i = 0; i < code.size(); ++i)
        differing += code[i] != previous[i];
    // Identical codes, or codes differing in one byte, are repeats; two or more differing bytes
    // mean a new code.
    return differing < 2;
}

std::string Klawisze(std::uint8_t Dana) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    // Dana >> 4 is 0..15, so the index stays inside the digit table; 0xA3 gives "A".
    return std::string(1, kHexDigits[Dana >> 4]);
}

} // namespace torvalink::programmer
