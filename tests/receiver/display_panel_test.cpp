#include "receiver/display_panel.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace torvalink::receiver {
namespace {

const std::string kLead(kDisplayLead, ' ');

TEST(DisplayPanel, ReadsTheDisplayAndRecognisesAnEntry) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool english;
        std::string text;
        std::optional<std::uint16_t> entry;
    };
    const Case cases[] = {
        {{0x30, 0x31, 0x32, 0x7B}, false, kLead + "012, kanał: 1", 12},
        {{0x30, 0x31, 0x32, 0x7D}, true, kLead + "012, relay: 2", 12},
        {{0x39, 0x39, 0x39, 0x41}, false, kLead + "999, kanał: brak", 999},
        {{0xF3, 0x05}, false, kLead + "Podaj PIN", std::nullopt},
        {{0xF3, 0x05}, true, kLead + "Enter PIN", std::nullopt},
        {{0x31, 0x32, 0x33}, false, "123", std::nullopt},
        {{0x31, 0x32, 0x41, 0x7B}, false, kLead + "12A{", std::nullopt}, // not three digits
        {{0x30, 0x31, 0x32, 0x33, 0x7B}, false, kLead + "0123{", std::nullopt},
    };
    for (const Case& c : cases) {
        const DisplayReading reading = readDisplay(c.bytes, c.english);
        EXPECT_EQ(reading.text, c.text);
        EXPECT_EQ(reading.entryPosition, c.entry) << c.text;
    }
}

TEST(DisplayPanel, TextsWiderThanTheLeadTurnLeftEveryTick) {
    DisplayScroller scroller;
    scroller.show("123");
    EXPECT_EQ(scroller.tick(), "123");
    EXPECT_EQ(scroller.tick(), "123");

    const std::string wide = kLead + "ż"; // 46 characters, the last one two bytes
    scroller.show(wide);
    EXPECT_EQ(scroller.tick(), wide);
    EXPECT_EQ(scroller.tick(), kLead.substr(1) + "ż ");
    for (std::size_t i = 2; i < kDisplayLead; ++i)
        scroller.tick();
    EXPECT_EQ(scroller.tick(), "ż" + kLead);

    scroller.clear();
    EXPECT_EQ(scroller.tick(), "");
}

} // namespace
} // namespace torvalink::receiver
