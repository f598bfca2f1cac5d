/*
 * Unit tests for OnlineTable, which is keyed by transmitter position, and for recordOf, which
 * converts a receiver reply into a stored record.
 */
#include "receiver/online_table.h"

#include <gtest/gtest.h>

namespace torvalink::receiver {
namespace {

Trecord at(std::int32_t position, const std::string& name) {
    Trecord r;
    r.lp = position;
    // The serial is derived from the position, so a replacement at the same position differs only
    // by name.
    r.serial = position * 100;
    r.nazwa = name;
    return r;
}

TEST(OnlineTable, StoreReplacesByPositionAndKeepsArrivalOrder) {
    OnlineTable table;
    EXPECT_TRUE(table.store_transmitter(at(10, "a")));
    EXPECT_TRUE(table.store_transmitter(at(2, "b")));
    // A repeated position returns false and replaces the record in its original slot, which is why
    // "c" is first.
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
    // Both the top and bottom bits are set to check the full 32-bit copy, while the counter's
    // 65535 becomes decimal text.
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

} // namespace
} // namespace torvalink::receiver
