#include "programmer/assignment_code.h"
#include "programmer/own_format.h"
#include "programmer/record_building.h"
#include "programmer/simulated_programmer.h"
#include "programmer/test_keys.h"
#include "programmer/transmitter_identification.h"
#include "programmer/virtual_transmitter.h"

#include <gtest/gtest.h>
#include <vector>

namespace torvalink::programmer {
namespace {

class TransmitterModel : public ::testing::Test {
protected:
    CipherBuffers buffers{test::testKeys()};
    std::vector<std::int32_t> receivers{11111111, 12345678, 99999999, 0};

    // A record as programming writes it: key in the record layout.
    ProgrammingRecord record(TransmitterKind kind, std::int64_t receiver, EntrySlots slots) {
        CipherBuffers keys(test::testKeys());
        keys.WprowadzDecryptionKey(
            kind == TransmitterKind::Local || kind == TransmitterKind::Manager ? 0 : 1, true,
            receiver);
        ProgrammingRecord r;
        r.counter = 41;
        r.kind = static_cast<std::uint8_t>(kind);
        r.entrySlots = slots;
        r.key = keys.workingKey();
        return r;
    }
};

TEST_F(TransmitterModel, LocalAndManagerTransmittersAreRecognisedByTheMakerKey) {
    for (const auto kind : {TransmitterKind::Local, TransmitterKind::Manager}) {
        ProgrammingRecord r = record(kind, 0, {});
        r.serialByte2 = 0x0A;
        r.serialByte3 = 0xBC;
        r.serialByte4 = 0xDE;
        r.serialByte5 = 0xF1;
        VirtualTransmitter t(r);
        const ReceivedCodeBytes code = t.press(8);
        const auto id = identifyTransmitter(buffers, code, receivers);
        ASSERT_TRUE(id.makerKey) << int(kind);
        EXPECT_EQ(id.makerKey->kind, kind);
        EXPECT_EQ(id.makerKey->serialNumber, 0xABCDEF1u);
        EXPECT_EQ(id.makerKey->buttons, "8");
        EXPECT_EQ(id.makerKey->counter, 42);
        EXPECT_FALSE(id.ownFormat);
        EXPECT_FALSE(id.remote);
        EXPECT_EQ(t.record().counter, 42); // reading back shows the press
    }
}

TEST_F(TransmitterModel, RemoteTransmittersRoundTripThroughTheRemoteTest) {
    struct Case {
        TransmitterKind kind;
        EntrySlots entrySlots;
        std::uint8_t button;
        const char* entry;
        std::uint8_t code;
    };
    const Case cases[] = {
        // four-button defaults: D=4, C=3, B=2, A=1
        {TransmitterKind::RemoteFirstFree, {4, 3, 2, 1, 2, 6, 4, 8}, 1, "4", 1},
        {TransmitterKind::RemoteFirstFree, {4, 3, 2, 1, 2, 6, 4, 8}, 2, "1", 1},
        {TransmitterKind::RemoteWithPosition, {10, 9, 8, 7, 0xFF, 0xFF, 0xFF, 0xFF}, 8, "9", 210},
        {TransmitterKind::RemoteWithPosition,
         {16, 15, 14, 13, 0xFF, 0xFF, 0xFF, 0xFF},
         4,
         "14",
         214},
        // falling order: the same set's code, B sent as the button that opens 3
        {TransmitterKind::RemoteWithPosition, {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF}, 4, "3", 1},
        // several buttons open nothing
        {TransmitterKind::RemoteFirstFree, {4, 3, 2, 1, 2, 6, 4, 8}, 3, "", 0},
    };
    for (const Case& c : cases) {
        ProgrammingRecord r = record(c.kind, 12345678, c.entrySlots);
        r.serialByte2 = c.kind == TransmitterKind::RemoteFirstFree ? kFirstFreeMarker : 0;
        r.serialByte3 = 0x05;
        r.serialByte4 = 0xA3; // with position: position bits 8..10 = 3
        r.serialByte5 = 0xE8; // position 1000
        VirtualTransmitter t(r);
        const auto id = identifyTransmitter(buffers, t.press(c.button), receivers);
        ASSERT_TRUE(id.remote) << c.entry;
        EXPECT_FALSE(id.makerKey);
        EXPECT_EQ(id.remote->receiverIndex, 1u);
        EXPECT_EQ(id.remote->receiverNumber, 12345678);
        EXPECT_EQ(id.remote->kind, c.kind);
        EXPECT_EQ(id.remote->serialNumber, 0x5A3E8u);
        EXPECT_EQ(id.remote->assignmentCode, c.code);
        EXPECT_EQ(id.remote->entry, c.entry);
        EXPECT_EQ(id.remote->counter, 42);
        if (c.kind == TransmitterKind::RemoteWithPosition)
            EXPECT_EQ(id.remote->position, std::optional<std::uint16_t>(1000));
        else
            EXPECT_FALSE(id.remote->position);
    }
}

TEST_F(TransmitterModel, EverySingleButtonOpensItsSlotsEntry) {
    const EntrySlots slots{8, 6, 5, 2, 0xFF, 0xFF, 0xFF, 0xFF}; // D, C, B, A
    const std::pair<std::uint8_t, const char*> presses[] = {{1, "8"}, {8, "6"}, {4, "5"}, {2, "2"}};
    VirtualTransmitter t(record(TransmitterKind::RemoteFirstFree, 0, slots));
    for (const auto& [button, entry] : presses) {
        const auto remote = OdczytPilotaAutomatycznego(buffers, t.press(button), receivers);
        ASSERT_TRUE(remote);
        EXPECT_EQ(remote->receiverNumber, 0);
        EXPECT_EQ(remote->entry, entry);
    }
}

// Programmed as the programming view programs it, every function of every
// layout shows the entry its selector chose, whatever the entries are.
TEST_F(TransmitterModel, EveryFunctionOfAProgrammedRecordShowsItsEntry) {
    struct Press {
        char button;
        int times;
        const char* entry;
    };
    struct Case {
        const char* what;
        int kindIndex;
        ButtonLayout layout;
        EntrySelectors selectors; // cb1..cb8
        std::vector<Press> presses;
        std::uint8_t mainCode; // what the four main functions share (0: none)
    };
    const Case cases[] = {
        {"four buttons, defaults",
         kKindIndexWithPosition,
         ButtonLayout::FourButton,
         {4, 3, 2, 1, 2, 4, 6, 8},
         {{'A', 1, "1"}, {'B', 1, "2"}, {'C', 1, "3"}, {'D', 1, "4"}},
         1},
        {"four buttons, not rising",
         kKindIndexFirstFree,
         ButtonLayout::FourButton,
         {2, 9, 1, 5, 2, 4, 6, 8},
         {{'A', 1, "5"}, {'B', 1, "1"}, {'C', 1, "9"}, {'D', 1, "2"}},
         assignmentCodeFor({1, 2, 5, 9})},
        {"four buttons, a block out of order",
         kKindIndexWithPosition,
         ButtonLayout::FourButton,
         {13, 16, 14, 15, 0, 0, 0, 0},
         {{'A', 1, "15"}, {'B', 1, "14"}, {'C', 1, "16"}, {'D', 1, "13"}},
         214},
        {"four buttons, one entry twice and one inactive",
         kKindIndexFirstFree,
         ButtonLayout::FourButton,
         {0, 42, 7, 7, 0, 0, 0, 0},
         {{'A', 1, "7"}, {'B', 1, "7"}, {'C', 1, "42"}, {'D', 1, ""}},
         0},
        {"two buttons, defaults",
         kKindIndexWithPosition,
         ButtonLayout::TwoButton,
         {7, 5, 3, 1, 2, 4, 6, 8},
         {{'A', 1, "1"},
          {'A', 2, "3"},
          {'A', 3, "5"},
          {'A', 4, "7"},
          {'B', 1, "2"},
          {'B', 2, "4"},
          {'B', 3, "6"},
          {'B', 4, "8"}},
         1},
        {"two buttons, single presses only",
         kKindIndexFirstFree,
         ButtonLayout::TwoButton,
         {0, 0, 0, 99, 30, 0, 0, 0},
         {{'A', 1, "99"}, {'B', 1, "30"}, {'A', 2, ""}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordRequest request;
        request.kindIndex = c.kindIndex;
        request.layout = c.layout;
        request.selectors = c.selectors;
        request.serialSource = 0x0ABCDEF;
        request.receiverNumber = 12345678;
        request.position = 1000;
        CipherBuffers keys(test::testKeys());
        const auto record = buildProgrammingRecord(request, keys);
        ASSERT_TRUE(record);
        VirtualTransmitter t(*record, c.layout);
        for (const Press& p : c.presses) {
            SCOPED_TRACE(std::string(1, p.button) + " x" + std::to_string(p.times));
            const auto remote = OdczytPilotaAutomatycznego(
                buffers, t.press(buttonValueForLetter(p.button), p.times), receivers);
            ASSERT_TRUE(remote);
            EXPECT_EQ(remote->receiverNumber, 12345678);
            EXPECT_EQ(remote->entry, p.entry);
            const bool mainFunction = p.times <= (c.layout == ButtonLayout::TwoButton ? 2 : 1);
            if (mainFunction && c.mainCode != 0) {
                EXPECT_EQ(remote->assignmentCode, c.mainCode);
            }
        }
    }
}

TEST_F(TransmitterModel, RemoteTestSkipsNonNumbersAndStopsAtTheFirstMatch) {
    VirtualTransmitter t(record(TransmitterKind::RemoteWithPosition, 99999999, {4, 3, 2, 1}));
    const ReceivedCodeBytes code = t.press(2);
    const std::vector<std::int32_t> list{-1, 5, 99999999, 99999999};
    const auto remote = OdczytPilotaAutomatycznego(buffers, code, list);
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->receiverIndex, 2u);
    EXPECT_FALSE(OdczytPilotaAutomatycznego(buffers, code, {}));
    EXPECT_FALSE(OdczytPilotaAutomatycznego(buffers, code, std::vector<std::int32_t>{11111111}));
}

TEST_F(TransmitterModel, LocalCodeIsNotTakenForARemoteOneAndViceVersa) {
    // A remote record programmed with the maker key is no transmitter the
    // program knows; a local one keyed per receiver neither.
    ProgrammingRecord oddRemote = record(TransmitterKind::RemoteFirstFree, 0, {4, 3, 2, 1});
    CipherBuffers maker(test::testKeys());
    maker.WprowadzDecryptionKey(0, true, 0);
    oddRemote.key = maker.workingKey();
    EXPECT_FALSE(identifyTransmitter(buffers, VirtualTransmitter(oddRemote).press(1), receivers)
                     .recognised());

    ProgrammingRecord oddLocal = record(TransmitterKind::RemoteFirstFree, 12345678, {});
    oddLocal.kind = 0;
    EXPECT_FALSE(identifyTransmitter(buffers, VirtualTransmitter(oddLocal).press(1), receivers)
                     .recognised());
}

TEST_F(TransmitterModel, OwnFormatRoundTrips) {
    const ReceivedCodeBytes code = encodeOwnFormatCode(test::testKeys(), 0x9876544, 4, 777);
    const auto id = identifyTransmitter(buffers, code, receivers);
    ASSERT_TRUE(id.ownFormat);
    EXPECT_FALSE(id.makerKey);
    EXPECT_FALSE(id.remote);
    EXPECT_EQ(id.ownFormat->serialNumber, 0x9876544u);
    EXPECT_EQ(id.ownFormat->buttons, "4");
    EXPECT_EQ(id.ownFormat->counter, 777);

    for (const std::size_t byte : {0u, 3u, 4u, 5u, 7u}) {
        ReceivedCodeBytes changed = code;
        changed[byte] ^= 0x01;
        EXPECT_FALSE(DekodujPilotaVelmora(buffers, changed)) << byte;
    }
}

TEST_F(TransmitterModel, ReceiverNumbersAreReadAsTheProgramReadsThem) {
    const std::pair<const char*, std::int32_t> cases[] = {{"12345678", 12345678},
                                                          {"00000042", 42},
                                                          {"", -1},
                                                          {"1234567x", -1},
                                                          {"-5", -1},
                                                          {" 123", -1},
                                                          {"99999999999", -1},
                                                          {"2147483647", 2147483647}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(receiverNumberValue(text), value) << text;
}

} // namespace
} // namespace torvalink::programmer
