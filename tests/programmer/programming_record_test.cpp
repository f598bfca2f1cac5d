#include "programmer/programming_record.h"

#include <gtest/gtest.h>
#include <vector>

namespace torvalink::programmer {
namespace {

ProgrammingRecord sampleRecord() {
    ProgrammingRecord r;
    r.counter = 0x1234;
    r.serialByte2 = 0x00;
    r.serialByte3 = 0x0A;
    r.serialByte4 = 0xBB;
    r.serialByte5 = 0xCC;
    r.kind = 3;
    r.entrySlots = {4, 3, 2, 1, 2, 6, 4, 8};
    r.key = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    return r;
}

TEST(ProgrammingRecord, BytesFollowTheDocumentedLayout) {
    const ProgrammingRecordBytes b = sampleRecord().toBytes();
    const ProgrammingRecordBytes expected{0x12, 0x34, 0x00, 0x0A, 0xBB, 0xCC, 3,    0, // R0..R7
                                          4,    3,    2,    1,    2,    6,             // slots 1..6
                                          0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, // key
                                          4,    4,    8, // slot 7, R23, slot 8
                                          0,    0};
    for (std::size_t i = 0; i < 25; ++i)
        EXPECT_EQ(b[i], expected[i]) << "R" << i;
    std::uint8_t x = 0;
    unsigned sum = 0;
    for (std::size_t i = 0; i < 25; ++i) {
        x ^= b[i];
        sum += b[i];
    }
    EXPECT_EQ(b[25], x);
    EXPECT_EQ(b[26], sum % 256);
    EXPECT_TRUE(checkRecordChecksums(b).ok());
}

TEST(ProgrammingRecord, ParsingGivesTheFieldsBack) {
    const ProgrammingRecord original = sampleRecord();
    const ProgrammingRecordBytes bytes = original.toBytes();
    const auto parsed = ProgrammingRecord::fromBytes(bytes);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->toBytes(), bytes);
    EXPECT_EQ(parsed->entrySlots, original.entrySlots);
    EXPECT_EQ(parsed->key, original.key);
    EXPECT_EQ(parsed->counter, 0x1234);
}

TEST(ProgrammingRecord, EachChecksumCatchesAChangedByte) {
    const ProgrammingRecordBytes good = sampleRecord().toBytes();
    for (std::size_t i = 0; i < good.size(); ++i) {
        ProgrammingRecordBytes bad = good;
        bad[i] ^= 0x10;
        const RecordChecksums verdict = checkRecordChecksums(bad);
        EXPECT_FALSE(verdict.ok()) << "R" << i;
        EXPECT_EQ(verdict.xorMatches, i == 26) << "R" << i;
    }
    // Two changes that cancel in the XOR still show in the sum.
    ProgrammingRecordBytes swapped = good;
    swapped[0] ^= 0x01;
    swapped[1] ^= 0x01;
    const RecordChecksums verdict = checkRecordChecksums(swapped);
    EXPECT_TRUE(verdict.xorMatches);
    EXPECT_FALSE(verdict.sumMatches);
}

TEST(ProgrammingRecord, OnlyTwentySevenBytesMakeARecord) {
    for (const std::size_t size : {0, 26, 28, 100}) {
        const auto r = ProgrammingRecord::fromBytes(std::vector<std::uint8_t>(size, 0));
        ASSERT_FALSE(r) << size;
        EXPECT_NE(r.error().find("27 bytes"), std::string::npos) << r.error();
    }
}

TEST(ProgrammingRecord, SerialNumberDependsOnTheKind) {
    ProgrammingRecord r = sampleRecord();
    r.serialByte2 = 0x87;
    r.serialByte3 = 0x65;
    r.kind = 0;
    EXPECT_EQ(r.serialNumber(), 0x765BBCCu);
    r.kind = 2;
    EXPECT_EQ(r.serialNumber(), 0x765BBCCu);
    r.kind = 1;
    EXPECT_EQ(r.serialNumber(), 0x5BBCCu);
    r.kind = 3;
    EXPECT_EQ(r.position(), 0x3CC);
}

TEST(ReadBackIdentity, KeepsSerialBytesAndCounterAndRecognisesTheSameTransmitter) {
    const ProgrammingRecord read = sampleRecord();
    const Todczyt_odb id = Todczyt_odb::fromRecord(read, 12345678);
    EXPECT_EQ(id.numer_odbiornika, 12345678u);
    EXPECT_EQ(id.licznik, 0x1234u);
    EXPECT_EQ(id.numer_seryjny5, 0xCC);
    EXPECT_EQ(id.numer_seryjny2, 0x00);
    EXPECT_TRUE(id.isSameTransmitter(read));

    ProgrammingRecord other = read;
    other.serialByte4 ^= 1;
    EXPECT_FALSE(id.isSameTransmitter(other));
    ProgrammingRecord local = read;
    local.kind = 0;
    EXPECT_FALSE(id.isSameTransmitter(local));
}

} // namespace
} // namespace torvalink::programmer
