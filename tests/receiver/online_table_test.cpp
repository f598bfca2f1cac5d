#include "receiver/online_table.h"

#include <gtest/gtest.h>

namespace torvalink::receiver {
namespace {

Trecord at(std::int32_t position, const std::string& name) {
    Trecord r;
    r.lp = position;
    r.serial = position * 100;
    r.nazwa = name;
    return r;
}

TEST(OnlineTable, StoreReplacesByPositionAndKeepsArrivalOrder) {
    OnlineTable table;
    EXPECT_TRUE(table.store_transmitter(at(10, "a")));
    EXPECT_TRUE(table.store_transmitter(at(2, "b")));
    EXPECT_FALSE(table.store_transmitter(at(10, "c")));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.records()[0].nazwa, "c");
    EXPECT_EQ(table.records()[1].lp, 2);

    EXPECT_FALSE(table.remove_transmitter(7));
    EXPECT_TRUE(table.remove_transmitter(10));
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.records()[0].lp, 2);
    EXPECT_EQ(table.find(10), nullptr);
}

TEST(OnlineTable, RecordOfReplyTakesFlagsAndCounterText) {
    TransmitterRecord reply;
    reply.position = 258;
    reply.serial = 291;
    reply.blocked = true;
    reply.remote = true;
    reply.counter = 65535;
    reply.mask = 0x80000001u;
    const Trecord r = recordOf(reply);
    EXPECT_EQ(r.lp, 258);
    EXPECT_EQ(r.serial, 291);
    EXPECT_TRUE(r.zabl);
    EXPECT_TRUE(r.zdal);
    EXPECT_EQ(r.licznik, "65535");
    EXPECT_EQ(r.maska, 0x80000001u);
    EXPECT_EQ(r.nazwa, "");
}

TEST(RelaySetting, ModesAndValues) {
    EXPECT_EQ(relayModeOf(0), RelayMode::Bistable);
    EXPECT_EQ(relayModeOf(999), RelayMode::HoldToRun);
    EXPECT_EQ(relayModeOf(5), RelayMode::Monostable);
    EXPECT_EQ(relayValue(0, 17), 0);
    EXPECT_EQ(relayValue(2, 17), 999);
    EXPECT_EQ(relayValue(1, 5), 5);
    EXPECT_EQ(relayValue(-1, 5), 5); // no selection: the seconds
}

TEST(ReceiverNumberFields, SplitAndJoin) {
    struct Case {
        std::uint32_t number;
        const char* first;
        const char* second;
        const char* third;
    };
    for (const Case& c :
         {Case{1234567, "01", "234", "567"}, Case{0, "00", "000", "000"},
          Case{99999999, "99", "999", "999"}, Case{123456789, "23", "456", "789"}}) {
        const NumberFields f = numberFields(c.number);
        EXPECT_EQ(f.first, c.first) << c.number;
        EXPECT_EQ(f.second, c.second) << c.number;
        EXPECT_EQ(f.third, c.third) << c.number;
    }
    EXPECT_EQ(numberOfFields({"01", "234", "567"}), 1234567u);
    EXPECT_EQ(numberOfFields({"1", "2", "3"}), 1002003u);
    EXPECT_EQ(numberOfFields({"", "234", "567"}), std::nullopt);
    EXPECT_EQ(numberOfFields({"01", "2x4", "567"}), std::nullopt);
    EXPECT_EQ(numberOfFields({"01", "234", "5678"}), std::nullopt);
}

} // namespace
} // namespace torvalink::receiver
