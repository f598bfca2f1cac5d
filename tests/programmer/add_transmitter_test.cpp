#include "offline/offline_tables.h"
#include "programmer/add_transmitter.h"
#include "programmer/own_format.h"
#include "programmer/test_keys.h"
#include "programmer/virtual_transmitter.h"

#include <gtest/gtest.h>

namespace torvalink::programmer {
namespace {

using offline::kMaxOfflinePosition;
using offline::Trecord_offline;

constexpr std::int32_t kReceiver = 12345678;

ProgrammingRecord transmitter(TransmitterKind kind, std::int64_t receiver) {
    CipherBuffers keys(test::testKeys());
    const bool remote =
        kind == TransmitterKind::RemoteFirstFree || kind == TransmitterKind::RemoteWithPosition;
    keys.WprowadzDecryptionKey(remote ? 1 : 0, true, receiver);
    ProgrammingRecord r;
    r.counter = 9;
    r.kind = static_cast<std::uint8_t>(kind);
    r.serialByte2 = remote ? 0 : 0x0A;
    r.serialByte3 = 0x05;
    r.serialByte4 = 0x02; // position 0x200 + 0x1F = 543 for kind 3
    r.serialByte5 = 0x1F;
    r.entrySlots = {4, 3, 2, 1, 2, 6, 4, 8};
    r.key = keys.workingKey();
    return r;
}

ReceivedCodeBytes press(TransmitterKind kind, std::int64_t receiver, std::uint8_t buttons) {
    VirtualTransmitter t(transmitter(kind, receiver));
    return t.press(buttons);
}

TEST(AddTransmitter, IdentifiesLocalOwnFormatAndRemoteCodesOfThisReceiverOnly) {
    CipherBuffers buffers(test::testKeys());
    struct Case {
        const char* what;
        ReceivedCodeBytes code;
        std::optional<HeardKind> kind;
        std::uint32_t serial;
        std::uint8_t buttons;
        std::optional<std::uint16_t> position;
    };
    const Case cases[] = {
        {"local", press(TransmitterKind::Local, 0, 4), HeardKind::Local, 0xA05021F, 4, {}},
        {"local, two buttons",
         press(TransmitterKind::Local, 0, 0xC),
         HeardKind::Local,
         0xA05021F,
         0xC,
         {}},
        {"own format",
         encodeOwnFormatCode(test::testKeys(), 0x123456, 2, 77),
         HeardKind::OwnFormat,
         0x123456,
         2,
         {}},
        {"remote, first free",
         press(TransmitterKind::RemoteFirstFree, kReceiver, 1),
         HeardKind::RemoteFirstFree,
         0x5021F,
         0,
         {}},
        {"remote with position", press(TransmitterKind::RemoteWithPosition, kReceiver, 8),
         HeardKind::RemoteWithPosition, 0x5021F, 0, 543},
        {"remote of another receiver",
         press(TransmitterKind::RemoteFirstFree, 11111111, 1),
         {},
         0,
         0,
         {}},
        {"manager", press(TransmitterKind::Manager, 0, 1), {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto heard = identifyForReceiver(buffers, c.code, kReceiver);
        ASSERT_EQ(heard.has_value(), c.kind.has_value());
        if (!heard)
            continue;
        EXPECT_EQ(heard->kind, *c.kind);
        EXPECT_EQ(heard->serial, c.serial);
        EXPECT_EQ(heard->buttons, c.buttons);
        EXPECT_EQ(heard->position, c.position);
    }
}

TEST(AddTransmitter, OnlyACodeWithTwoChangedBytesIsNew) {
    const ReceivedCodeBytes code{1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto oneByte = code;
    oneByte[8] = 0;
    auto twoBytes = oneByte;
    twoBytes[0] = 0;
    EXPECT_FALSE(isNewCode(code, code));
    EXPECT_FALSE(isNewCode(code, oneByte));
    EXPECT_TRUE(isNewCode(code, twoBytes));
}

using offline::test::tableAt;

TEST(AddTransmitter, ProposesTheListedPositionOrTheLowestFreeOne) {
    using Kind = PositionProposal::Kind;
    std::vector<Trecord_offline> full;
    for (std::int32_t lp = kMaxOfflinePosition; lp >= 1; --lp)
        full.push_back(tableAt({lp})[0]);
    struct Case {
        const char* what;
        std::vector<Trecord_offline> table;
        std::uint32_t serial;
        Kind kind;
        std::int32_t lp;
    };
    const Case cases[] = {
        {"empty table", {}, 5, Kind::Free, 1},
        {"gap at 6", tableAt({7, 1, 2, 3, 4, 5}), 5, Kind::Free, 6},
        {"listed at 7", tableAt({1, 2, 7}), 1007, Kind::Listed, 7},
        {"full", full, 5, Kind::Full, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PositionProposal p = znajdz_numer(c.table, c.serial);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.lp, c.lp);
    }
    EXPECT_EQ(znajdz_numer(tableAt({7}), 1007).nazwa, "pilot 7");
}

TEST(AddTransmitter, AddingMergesReplacesAppendsOrRefuses) {
    const HeardTransmitter local{HeardKind::Local, 1007, 50, 4, {}};
    const HeardTransmitter remote{HeardKind::RemoteFirstFree, 1007, 50, 0, {}};
    const HeardTransmitter newRemote{HeardKind::RemoteWithPosition, 77, 3, 0, 2};
    const HeardTransmitter twoButtons{HeardKind::Local, 88, 1, 0xC, {}};
    struct Case {
        const char* what;
        AddRequest request;
        AddOutcome outcome;
    };
    const Case cases[] = {
        {"listed local, relay 2 button 4", {local, "7", "brama", 2}, AddOutcome::Merged},
        {"listed remote", {remote, "9", "x", 1}, AddOutcome::AlreadyListed},
        {"zero position", {newRemote, "0000", "x", 1}, AddOutcome::NoPosition},
        {"empty position", {newRemote, "", "x", 1}, AddOutcome::NoPosition},
        {"position beyond the receiver's table",
         {newRemote, "1002", "x", 1},
         AddOutcome::NoPosition},
        {"several buttons", {twoButtons, "9", "x", 1}, AddOutcome::SeveralButtons},
        {"occupied position", {newRemote, "2", "nowy", 1}, AddOutcome::Replaced},
        {"free position", {newRemote, "0012", "nowy", 1}, AddOutcome::Appended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = tableAt({1, 2, 7});
        table[1].zabl = true;
        table[1].bylo = true;
        table[1].maska = 0x12;
        table[2].maska = 1 << 2;
        const auto before = table;
        const AddResult result = dodaj(table, c.request);
        EXPECT_EQ(result.outcome, c.outcome);
        switch (c.outcome) {
        case AddOutcome::Merged:
            EXPECT_EQ(table[2].maska, 1 << 2 | 1 << 20);
            EXPECT_EQ(table[2].licznik, 50);
            EXPECT_EQ(table[2].nazwa, "brama");
            EXPECT_EQ(table[2].lp, 7);
            break;
        case AddOutcome::Replaced:
            EXPECT_EQ(result.index, 1u);
            EXPECT_EQ(table[1].serial, 77);
            EXPECT_EQ(table[1].licznik, 3);
            EXPECT_EQ(table[1].nazwa, "nowy");
            EXPECT_FALSE(table[1].zabl);
            EXPECT_TRUE(table[1].zdal);
            EXPECT_EQ(table[1].maska, 0);
            EXPECT_TRUE(table[1].bylo) << "the comparison mark stays";
            break;
        case AddOutcome::Appended:
            ASSERT_EQ(table.size(), 4u);
            EXPECT_EQ(table[3].lp, 12);
            EXPECT_EQ(table[3].serial, 77);
            EXPECT_TRUE(table[3].zdal);
            EXPECT_FALSE(table[3].bylo);
            break;
        default:
            EXPECT_EQ(table.size(), before.size());
            for (std::size_t i = 0; i < table.size(); ++i)
                EXPECT_EQ(table[i].maska, before[i].maska);
            break;
        }
    }
    // A new local transmitter takes the bit of its button on its relay.
    std::vector<Trecord_offline> table;
    ASSERT_EQ(
        dodaj(table, {HeardTransmitter{HeardKind::OwnFormat, 5, 1, 8, {}}, "1", "", 1}).outcome,
        AddOutcome::Appended);
    EXPECT_EQ(table[0].maska, 1 << 8);
    EXPECT_FALSE(table[0].zdal);
}

} // namespace
} // namespace torvalink::programmer

namespace torvalink::programmer {
namespace {

// A code heard for this receiver that a database receiver's key also accepts:
// not certain to be this receiver's until its log holds the transmitter.
TEST(AddTransmitter, ReceiverCheckNamesTheOtherReceiversTheCodeFits) {
    const ReceivedCodeBytes code = press(TransmitterKind::RemoteFirstFree, kReceiver, 2);
    CipherBuffers buffers(test::testKeys());
    std::vector<std::int32_t> range(400000);
    for (std::size_t i = 0; i < range.size(); ++i)
        range[i] = 10000000 + static_cast<std::int32_t>(i);
    const auto chance = fittingReceivers(buffers, code, range);
    ASSERT_FALSE(chance.empty());

    std::vector<TransmitterEntry> ownerLog;
    DatabaseCandidates database;
    database.numbers = {11111111, chance.front().receiverNumber, kReceiver};
    database.log = [&](std::size_t index) {
        return index == 2 ? ownerLog : std::vector<TransmitterEntry>{};
    };
    EXPECT_TRUE(checkReceiver(buffers, code, kReceiver, {}).certain);
    const ReceiverCheck unsure = checkReceiver(buffers, code, kReceiver, database);
    EXPECT_FALSE(unsure.certain);
    EXPECT_EQ(unsure.otherFits, std::vector<std::size_t>{1});

    TransmitterEntry entry;
    entry.kr = "1";
    entry.serial = std::to_string(0x5021F);
    ownerLog.push_back(entry);
    const ReceiverCheck confirmed = checkReceiver(buffers, code, kReceiver, database);
    EXPECT_TRUE(confirmed.certain);
    EXPECT_EQ(confirmed.otherFits, std::vector<std::size_t>{1});
}

} // namespace
} // namespace torvalink::programmer
