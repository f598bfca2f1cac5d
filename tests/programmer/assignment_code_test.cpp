#include "programmer/assignment_code.h"

#include <gtest/gtest.h>
#include <set>

namespace torvalink::programmer {
namespace {

TEST(AssignmentCode, EntryLabelFollowsTheCodeTables) {
    struct Case {
        std::uint8_t code;
        std::uint8_t button;
        const char* shown;
    };
    const Case cases[] = {
        {1, 2, "1"},
        {1, 4, "2"},
        {1, 8, "3"},
        {1, 1, "4"},
        {7, 1, "10"},
        {7, 8, "3"},
        {8, 2, "1"},
        {8, 4, "2"},
        {8, 8, "4"},
        {8, 1, "5"},
        {210, 2, "7"},
        {210, 1, "10"},
        {211, 2, "1"},
        {211, 1, "4"},
        {212, 2, "5"},
        {255, 2, "177"},
        {255, 1, "180"},
        // several buttons, none, a code with no defined entries
        {1, 3, ""},
        {1, 0, ""},
        {211, 12, ""},
        {0, 2, ""},
        {0, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(okresl_br(c.code, c.button), c.shown) << int{c.code} << "/" << int{c.button};
}

TEST(AssignmentCode, SetCodesAreEveryFourEntrySetOfOneToTenInOrder) {
    std::set<std::array<int, 4>> seen;
    std::array<int, 4> previous{0, 0, 0, 0};
    for (int code = 1; code <= 210; ++code) {
        const auto set = assignmentEntries(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(set[0] >= 1 && set[0] < set[1] && set[1] < set[2] && set[2] < set[3] &&
                    set[3] <= 10)
            << code;
        EXPECT_LT(previous, set) << code;
        seen.insert(set);
        previous = set;
    }
    EXPECT_EQ(seen.size(), 210u);
}

TEST(AssignmentCode, CodeForEntriesPrefersSetsAndFallsBackToZero) {
    EXPECT_EQ(assignmentCodeFor({1, 2, 3, 4}), 1);
    EXPECT_EQ(assignmentCodeFor({7, 8, 9, 10}), 210);
    EXPECT_EQ(assignmentCodeFor({5, 6, 7, 8}), 196); // a set code, though block 212 fits too
    EXPECT_EQ(assignmentCodeFor({9, 10, 11, 12}), 213);
    EXPECT_EQ(assignmentCodeFor({177, 178, 179, 180}), 255);
    EXPECT_EQ(assignmentCodeFor({4, 3, 2, 1}), 0);   // falling order
    EXPECT_EQ(assignmentCodeFor({1, 2, 3, 255}), 0); // an inactive button
    EXPECT_EQ(assignmentCodeFor({181, 182, 183, 184}), 0);
    for (int code = 1; code <= 255; ++code) {
        const auto entries = assignmentEntries(static_cast<std::uint8_t>(code));
        const std::uint8_t found = assignmentCodeFor(entries);
        EXPECT_EQ(assignmentEntries(found), entries) << code;
    }
}

} // namespace
} // namespace torvalink::programmer
