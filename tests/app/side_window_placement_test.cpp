/*
 * Checks placeBeside and placeSideBySide, which put a 300 x 400 helper window beside a main window
 * within a screen's free area that starts at y 30. placeBeside moves only the helper.
 * placeSideBySide may also shift the main window so both fit, and reports overlaps when the screen
 * is too narrow for both.
 */
#include "app/side_window_placement.h"

#include <gtest/gtest.h>

namespace torvalink::app {
namespace {

TEST(SideWindowPlacement, BesideTheMainWindowAndWhollyOnTheScreen) {
    // The free area is 1366 wide from x 0 and 738 high from y 30, so it ends at y 768.
    const QRect screen(0, 30, 1366, 738); // a panel at the top
    const QSize helper(300, 400);
    const struct {
        const char* what;
        QRect main;
        QPoint expected;
    } cases[] = {
        {"room on the right", {0, 30, 800, 600}, {808, 30}},
        {"room on the left only", {500, 100, 800, 600}, {192, 100}},
        {"no room either side: over the main window's edge", {0, 30, 1366, 700}, {1066, 30}},
        {"main window's top above the screen: title bar stays reachable",
         {0, -50, 800, 600},
         {808, 30}},
        {"main window low on the screen: bottom stays on it", {0, 600, 800, 160}, {808, 368}},
    };
    // Traced: 0 + 800 plus an 8-pixel gap gives x 808, and 500 - 8 - 300 gives 192. With no room,
    // 1366 - 300 puts the helper at 1066. A top of -50 is raised to 30, and in the low case 768 -
    // 400 gives 368, keeping the bottom on the screen.
    for (const auto& c : cases)
        EXPECT_EQ(placeBeside(c.main, helper, screen), c.expected) << c.what;
}

TEST(SideWindowPlacement, TheMainWindowMakesRoomWhenTheScreenHasIt) {
    const QRect screen(0, 30, 1366, 738);
    const QSize helper(300, 400);
    const struct {
        const char* what;
        QRect main;
        QPoint main2;
        QPoint helper;
        bool overlaps;
    } cases[] = {
        {"room already: nothing moves", {0, 30, 800, 600}, {0, 30}, {808, 30}, false},
        {"centred, room only for both together", {236, 30, 893, 700}, {165, 30}, {1066, 30}, false},
        {"no room for both: the helper covers the edge",
         {0, 30, 1366, 700},
         {0, 30},
         {1066, 30},
         true},
    };
    // In the centred case the pair needs 893 + 8 + 300 = 1201 pixels, so the main window moves
    // left to 165. Then 165 + 893 + 8 = 1066, and the helper ends at 1366.
    for (const auto& c : cases) {
        const SideBySide place = placeSideBySide(c.main, helper, screen);
        EXPECT_EQ(place.main, c.main2) << c.what;
        EXPECT_EQ(place.helper, c.helper) << c.what;
        EXPECT_EQ(place.overlaps, c.overlaps) << c.what;
        // Only when no overlap is reported must the rectangles be disjoint; the main window keeps
        // its original size.
        if (!c.overlaps) {
            EXPECT_FALSE(QRect(place.helper, helper).intersects(QRect(place.main, c.main.size())))
                << c.what;
        }
    }
}

} // namespace
} // namespace torvalink::app
