#include "programmer/serial_generator.h"

#include <gtest/gtest.h>

namespace torvalink::programmer {
namespace {

TEST(SerialGenerator, CountsThreeSecondPeriodsSinceTwentyEleven) {
    struct Case {
        CivilTime time;
        std::uint32_t serial;
    };
    const Case cases[] = {
        {{2011, 1, 1, 0, 0, 3}, 1},
        {{2011, 1, 1, 0, 0, 6}, 2},
        {{2011, 1, 1, 0, 1, 0}, 20},
        {{2011, 2, 1, 0, 0, 0}, 31 * 28800},  // months have 31 days
        {{2012, 1, 1, 0, 0, 0}, 372 * 28800}, // years 372
        {{2036, 1, 21, 16, 12, 45}, (1u << 28) - 1},
        {{2036, 1, 21, 16, 12, 48}, 0}, // v div 3 = 2^28 wraps
        {{2036, 1, 21, 16, 12, 51}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialGenerator::serialAt(c.time, SerialGenerator::kDivisor), c.serial)
            << c.time.year << "-" << c.time.month << "-" << c.time.day << " " << c.time.second;
}

class SerialGeneratorClock : public ::testing::Test {
protected:
    CivilTime now{2024, 5, 17, 10, 20, 0};
    SerialGenerator generator{[this] { return now; }};

    void tickAt(int second) {
        now.second = second;
        generator.WyznaczSerialPilota();
    }
};

TEST_F(SerialGeneratorClock, HandsOutEachSerialOnce) {
    generator.setDivisor(SerialGenerator::kDivisor);
    EXPECT_EQ(generator.PobierzSerialPilota(), 0);
    tickAt(3);
    const auto expected = static_cast<std::int32_t>(SerialGenerator::serialAt(now, 3));
    EXPECT_EQ(generator.PobierzSerialPilota(), expected);
    EXPECT_EQ(generator.PobierzSerialPilota(), 0);
    tickAt(3); // the same second again: nothing new
    tickAt(4); // not a multiple of three
    tickAt(5);
    EXPECT_EQ(generator.PobierzSerialPilota(), 0);
    tickAt(6);
    EXPECT_EQ(generator.PobierzSerialPilota(), expected + 1);
}

TEST_F(SerialGeneratorClock, PendingSerialFollowsTheLatestPeriodUntilTaken) {
    generator.setDivisor(SerialGenerator::kDivisor);
    tickAt(3);
    tickAt(6);
    tickAt(9);
    EXPECT_EQ(generator.PobierzSerialPilota(),
              static_cast<std::int32_t>(SerialGenerator::serialAt(now, 3)));
}

TEST_F(SerialGeneratorClock, NothingBeforeTheDivisorIsSetOrAtTheStartingSecond) {
    tickAt(3);
    EXPECT_EQ(generator.PobierzSerialPilota(), 0);
    generator.setDivisor(SerialGenerator::kDivisor);
    tickAt(0); // the last second used starts as 0
    EXPECT_EQ(generator.PobierzSerialPilota(), 0);
    tickAt(3);
    EXPECT_NE(generator.PobierzSerialPilota(), 0);
}

} // namespace
} // namespace torvalink::programmer
