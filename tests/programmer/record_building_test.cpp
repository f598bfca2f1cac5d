#include "programmer/record_building.h"
#include "programmer/test_keys.h"

#include <gtest/gtest.h>

namespace torvalink::programmer {
namespace {

constexpr EntrySelectors kFourDefaults{4, 3, 2, 1, 2, 4, 6, 8};
constexpr std::int32_t kReceiver = 12345678;

class RecordBuildingTest : public ::testing::Test {
protected:
    Key64 keyOf(std::uint8_t rodzaj, std::int32_t number) {
        CipherBuffers b(test::testKeys());
        b.WprowadzDecryptionKey(rodzaj, true, number);
        return b.workingKey();
    }
    ProgrammingRecord build(const RecordRequest& q) {
        auto r = buildProgrammingRecord(q, buffers);
        EXPECT_TRUE(r) << (r ? "" : r.error());
        return r ? *r : ProgrammingRecord{};
    }
    CipherBuffers buffers{test::testKeys()};
};

TEST_F(RecordBuildingTest, FieldsPerKind) {
    // s = 0x0ABCDEF1; position 0x5A3 (1443).
    struct Case {
        const char* name;
        int kind;
        std::array<std::uint8_t, 8> head; // R0..R7
    };
    const std::uint32_t s = 0x0ABCDEF1;
    for (const Case c : {Case{"local", 0, {0, 0, 0x0A, 0xBC, 0xDE, 0xF1, 0, 0}},
                         Case{"first free", 1, {0, 0, 0x80, 0x0C, 0xDE, 0xF1, 1, 0}},
                         Case{"with position", 2, {0, 0, 0x00, 0x0C, 0xDD, 0xA3, 3, 0}}}) {
        RecordRequest q;
        q.kindIndex = c.kind;
        q.layout = ButtonLayout::FourButton;
        q.selectors = kFourDefaults;
        q.serialSource = s;
        q.receiverNumber = kReceiver;
        q.position = 0x5A3;
        const ProgrammingRecordBytes b = build(q).toBytes();
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(b[i], c.head[i]) << c.name << " R" << i;
        const Key64 key = c.kind == 0 ? keyOf(0, 0) : keyOf(1, kReceiver);
        EXPECT_TRUE(std::equal(key.begin(), key.end(), b.begin() + 14)) << c.name;
        EXPECT_EQ(b[23], 4);
        EXPECT_TRUE(checkRecordChecksums(b).ok()) << c.name;
    }
}

TEST_F(RecordBuildingTest, SlotsByLayout) {
    struct Case {
        const char* name;
        int kind;
        ButtonLayout layout;
        EntrySelectors selectors;
        EntrySlots slots;
    };
    const EntrySelectors inactive{};
    for (const Case& c : {
             // D opens 4, C 3, B 2, A 1; the hidden second row travels as 2, 6, 4, 8.
             Case{"four defaults",
                  1,
                  ButtonLayout::FourButton,
                  kFourDefaults,
                  {4, 3, 2, 1, 2, 6, 4, 8}},
             Case{"two defaults",
                  2,
                  ButtonLayout::TwoButton,
                  {7, 5, 3, 1, 2, 4, 6, 8},
                  {2, 1, 4, 3, 6, 5, 8, 7}},
             Case{"two all inactive",
                  1,
                  ButtonLayout::TwoButton,
                  inactive,
                  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
             Case{"local carries cb4 in slot 8",
                  0,
                  ButtonLayout::FourButton,
                  kFourDefaults,
                  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1}},
             Case{"local with cb4 inactive",
                  0,
                  ButtonLayout::TwoButton,
                  inactive,
                  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
         }) {
        RecordRequest q;
        q.kindIndex = c.kind;
        q.layout = c.layout;
        q.selectors = c.selectors;
        q.receiverNumber = kReceiver;
        q.position = 1;
        EXPECT_EQ(build(q).entrySlots, c.slots) << c.name;
        if (c.kind != 0) {
            EXPECT_EQ(selectorsFromSlots(c.slots, c.layout), c.selectors) << c.name;
        }
    }
}

TEST_F(RecordBuildingTest, NoPendingSerialGivesZeroAndReuseKeepsSerialAndCounter) {
    RecordRequest q;
    q.kindIndex = kKindIndexFirstFree;
    q.layout = ButtonLayout::FourButton;
    q.receiverNumber = kReceiver;
    const ProgrammingRecord fresh = build(q);
    EXPECT_EQ(fresh.serialNumber(), 0u);
    EXPECT_EQ(fresh.counter, 0);

    q.serialSource = 0x0123456;
    q.reuse = Todczyt_odb{kReceiver, 0x11, 0x22, 0xF3, 0x80, 0x0405};
    const ProgrammingRecord kept = build(q);
    EXPECT_EQ(kept.serialByte3, 0x03); // high nibble never survives
    EXPECT_EQ(kept.serialByte4, 0x22);
    EXPECT_EQ(kept.serialByte5, 0x11);
    EXPECT_EQ(kept.counter, 0x0405);

    // With position: R4 keeps its five high bits, the position takes the rest.
    q.kindIndex = kKindIndexWithPosition;
    q.position = 1000;
    q.reuse->numer_seryjny4 = 0xFF;
    const ProgrammingRecord positioned = build(q);
    EXPECT_EQ(positioned.serialByte4, 0xFB);
    EXPECT_EQ(positioned.serialByte5, 0xE8);
    EXPECT_EQ(positioned.position(), 1000);
}

TEST_F(RecordBuildingTest, RefusesWhatCannotBeProgrammed) {
    struct Case {
        const char* name;
        int kind;
        std::int32_t receiver;
        std::int32_t position;
        ButtonLayout layout;
    };
    for (const Case c :
         {Case{"manager read back", kKindIndexNone, kReceiver, 1, ButtonLayout::FourButton},
          Case{"no kind", -1, kReceiver, 1, ButtonLayout::FourButton},
          Case{"remote without receiver", 1, -1, 1, ButtonLayout::FourButton},
          Case{"position above 2047", 2, kReceiver, 2048, ButtonLayout::FourButton},
          Case{"no position", 2, kReceiver, -1, ButtonLayout::FourButton},
          Case{"no layout", 0, kReceiver, 1, ButtonLayout::None}}) {
        RecordRequest q;
        q.kindIndex = c.kind;
        q.receiverNumber = c.receiver;
        q.position = c.position;
        q.layout = c.layout;
        EXPECT_FALSE(buildProgrammingRecord(q, buffers)) << c.name;
    }
}

class ReadBackFillTest : public RecordBuildingTest {
protected:
    ProgrammingRecordBytes remoteRecord(int kindIndex, std::int32_t receiver, int position) {
        RecordRequest q;
        q.kindIndex = kindIndex;
        q.layout = ButtonLayout::TwoButton;
        q.selectors = {7, 5, 0, 1, 2, 4, 6, 99};
        q.serialSource = 0x0ABCDEF;
        q.receiverNumber = receiver;
        q.position = position;
        ProgrammingRecord r = build(q);
        r.counter = 0x0102;
        return r.toBytes();
    }
};

TEST_F(ReadBackFillTest, ByKindByte) {
    const std::int32_t receivers[] = {11111111, -1, kReceiver, 22222222, kReceiver};

    const ProgrammingRecordBytes positioned = remoteRecord(2, kReceiver, 1000);
    ReadBackFill f = readBackFill(positioned, ButtonLayout::TwoButton, receivers, buffers);
    EXPECT_EQ(f.kindIndex, kKindIndexWithPosition);
    EXPECT_EQ(f.position, 1000);
    EXPECT_EQ(f.receiverNumber, kReceiver);
    EXPECT_EQ(f.receiverIndex, 4u); // the last receiver with that number
    ASSERT_TRUE(f.selectors);
    EXPECT_EQ(*f.selectors, (EntrySelectors{7, 5, 0, 1, 2, 4, 6, 99}));
    ASSERT_TRUE(f.identity);
    EXPECT_EQ(f.identity->numer_odbiornika, static_cast<std::uint32_t>(kReceiver));
    EXPECT_EQ(f.identity->numer_seryjny5, positioned[5]);
    EXPECT_EQ(f.identity->numer_seryjny4, positioned[4]);
    EXPECT_EQ(f.identity->numer_seryjny3, positioned[3]);
    EXPECT_EQ(f.identity->numer_seryjny2, positioned[2]);
    EXPECT_EQ(f.identity->licznik, 0x0102u);

    f = readBackFill(remoteRecord(1, kReceiver, 1), ButtonLayout::FourButton, receivers, buffers);
    EXPECT_EQ(f.kindIndex, kKindIndexFirstFree);
    EXPECT_EQ(f.position, 0);
    EXPECT_EQ(*f.selectors, (EntrySelectors{2, 1, 4, 0, 6, 99, 5, 7}));

    f = readBackFill(remoteRecord(1, 33333333, 1), ButtonLayout::FourButton, receivers, buffers);
    EXPECT_TRUE(f.unknownReceiver);
    EXPECT_FALSE(f.kindIndex);
    EXPECT_FALSE(f.identity);

    ProgrammingRecord local;
    local.kind = 0;
    f = readBackFill(local.toBytes(), ButtonLayout::FourButton, receivers, buffers);
    EXPECT_EQ(f.kindIndex, kKindIndexLocal);
    EXPECT_EQ(f.position, 0);
    EXPECT_FALSE(f.identity);

    ProgrammingRecord manager;
    manager.kind = 2;
    manager.serialByte2 = 0x01;
    manager.serialByte3 = 0x02;
    manager.serialByte4 = 0x03;
    manager.serialByte5 = 0x04;
    f = readBackFill(manager.toBytes(), ButtonLayout::FourButton, receivers, buffers);
    EXPECT_EQ(f.kindIndex, kKindIndexNone);
    EXPECT_EQ(f.position, 0x01020304);

    ProgrammingRecord other;
    other.kind = 7;
    f = readBackFill(other.toBytes(), ButtonLayout::FourButton, receivers, buffers);
    EXPECT_FALSE(f.kindIndex);
    EXPECT_FALSE(f.position);
    EXPECT_FALSE(f.unknownReceiver);
}

TEST_F(ReadBackFillTest, SlotsThatAreNoEntryReadAsInactive) {
    const EntrySlots slots{0xFF, 0, 100, 99, 1, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(selectorsFromSlots(slots, ButtonLayout::FourButton),
              (EntrySelectors{0, 0, 0, 99, 1, 0, 0, 0}));
}

} // namespace
} // namespace torvalink::programmer
