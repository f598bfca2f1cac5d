#include "programmer/programming_record.h"

#include "programmer/received_code.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace torvalink::programmer {

namespace {

// Where each entry slot lives in the record.
constexpr std::array<std::size_t, 8> kSlotOffsets{8, 9, 10, 11, 12, 13, 22, 24};
constexpr std::size_t kKeyOffset = 14;
constexpr std::size_t kChecksummedLength = 25;

} // namespace

ProgrammingRecordBytes ProgrammingRecord::toBytes() const {
    ProgrammingRecordBytes r{};
    r[0] = static_cast<std::uint8_t>(counter >> 8);
    r[1] = static_cast<std::uint8_t>(counter);
    r[2] = serialByte2;
    r[3] = serialByte3;
    r[4] = serialByte4;
    r[5] = serialByte5;
    r[6] = kind;
    r[7] = reserved;
    for (std::size_t i = 0; i < entrySlots.size(); ++i)
        r[kSlotOffsets[i]] = entrySlots[i];
    std::copy(key.begin(), key.end(), r.begin() + kKeyOffset);
    r[23] = fixedByte;
    const std::span<const std::uint8_t> covered(r.data(), kChecksummedLength);
    r[25] = recordXorChecksum(covered);
    r[26] = recordSumChecksum(covered);
    return r;
}

Result<ProgrammingRecord> ProgrammingRecord::fromBytes(std::span<const std::uint8_t> r) {
    if (r.size() != kProgrammingRecordSize)
        return makeError("a programming record is " + std::to_string(kProgrammingRecordSize) +
                         " bytes long, not " + std::to_string(r.size()));
    ProgrammingRecord rec;
    rec.counter = static_cast<std::uint16_t>(r[0] << 8 | r[1]);
    rec.serialByte2 = r[2];
    rec.serialByte3 = r[3];
    rec.serialByte4 = r[4];
    rec.serialByte5 = r[5];
    rec.kind = r[6];
    rec.reserved = r[7];
    for (std::size_t i = 0; i < rec.entrySlots.size(); ++i)
        rec.entrySlots[i] = r[kSlotOffsets[i]];
    std::copy_n(r.begin() + kKeyOffset, rec.key.size(), rec.key.begin());
    rec.fixedByte = r[23];
    return rec;
}

std::uint32_t ProgrammingRecord::serialNumber() const {
    const std::uint32_t low20 =
        std::uint32_t{serialByte3 & 0x0Fu} << 16 | std::uint32_t{serialByte4} << 8 | serialByte5;
    if (isRemoteKind(kind))
        return low20;
    return std::uint32_t{serialByte2 & 0x0Fu} << 24 | std::uint32_t{serialByte3} << 16 |
           std::uint32_t{serialByte4} << 8 | serialByte5;
}

std::uint16_t ProgrammingRecord::position() const {
    return static_cast<std::uint16_t>((serialByte4 & 0x07u) << 8 | serialByte5);
}

std::uint8_t recordXorChecksum(std::span<const std::uint8_t> bytes) {
    const auto covered = bytes.first(std::min(bytes.size(), kChecksummedLength));
    return std::accumulate(
        covered.begin(), covered.end(), std::uint8_t{0},
        [](std::uint8_t acc, std::uint8_t b) { return static_cast<std::uint8_t>(acc ^ b); });
}

std::uint8_t recordSumChecksum(std::span<const std::uint8_t> bytes) {
    const auto covered = bytes.first(std::min(bytes.size(), kChecksummedLength));
    return static_cast<std::uint8_t>(std::accumulate(covered.begin(), covered.end(), 0u));
}

RecordChecksums checkRecordChecksums(const ProgrammingRecordBytes& bytes) {
    return RecordChecksums{recordXorChecksum(bytes) == bytes[25],
                           recordSumChecksum(bytes) == bytes[26]};
}

Todczyt_odb Todczyt_odb::fromRecord(const ProgrammingRecord& record, std::uint32_t receiverNumber) {
    return Todczyt_odb{receiverNumber,     record.serialByte5, record.serialByte4,
                       record.serialByte3, record.serialByte2, record.counter};
}

bool Todczyt_odb::isSameTransmitter(const ProgrammingRecord& echo) const {
    return isRemoteKind(echo.kind) && echo.serialByte5 == numer_seryjny5 &&
           echo.serialByte4 == numer_seryjny4 && echo.serialByte3 == numer_seryjny3 &&
           echo.serialByte2 == numer_seryjny2;
}

} // namespace torvalink::programmer
