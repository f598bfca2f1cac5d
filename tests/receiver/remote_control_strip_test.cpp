/*
 * Checks the remote-control strip. Display bytes become label text, and an entry display is also
 * announced through entryDisplayed. The A and B buttons emit only while connected and grey out
 * briefly. shownAfterTick waits for one timeout of the display timer before reading the label.
 */
#include "receiver/remote_control_strip.h"
#include "support/gui_fixture.h"
#include "ui/wait.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace torvalink::receiver {
namespace {

class RemoteControlStripTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        strip.show();
    }

    QString shownAfterTick() {
        QSignalSpy tick(strip.displayTimer, &QTimer::timeout);
        EXPECT_TRUE(tick.wait(1000));
        return strip.displayLabel->text();
    }

    RemoteControlStrip strip;
};

TEST_F(RemoteControlStripTest, EntryDisplayIsShownAndPassedOn) {
    QSignalSpy entries(&strip, &RemoteControlStrip::entryDisplayed);
    strip.show_display_text(DisplayText{{0x30, 0x31, 0x32, 0x7B}});
    ASSERT_EQ(entries.count(), 1);
    // The bytes '0', '1', '2', '{' announce entry 12 on channel "1".
    EXPECT_EQ(entries[0][0].value<std::uint16_t>(), 12);
    EXPECT_EQ(entries[0][1].toString(), QStringLiteral("1"));
    EXPECT_EQ(strip.displayText().trimmed(), QStringLiteral("012, kanał: 1"));
    EXPECT_TRUE(shownAfterTick().contains(QStringLiteral("  ")));

    strip.setLanguage(ui::Language::English);
    strip.show_display_text(DisplayText{{0x31, 0x32, 0x33}});
    // "123" without the closing '{' is no entry, so no new signal; the label stays the same across
    // ticks.
    EXPECT_EQ(entries.count(), 1);
    EXPECT_EQ(shownAfterTick(), QStringLiteral("123"));
    EXPECT_EQ(shownAfterTick(), QStringLiteral("123"));

    strip.show_display_text(DisplayText{{0xF3, 0x05}});
    EXPECT_EQ(strip.displayText().trimmed(), QStringLiteral("Enter PIN"));
    strip.clearDisplay();
    EXPECT_EQ(shownAfterTick(), QString());
}

TEST_F(RemoteControlStripTest, ButtonsSendOnlyWhileConnectedAndGreyBriefly) {
    QSignalSpy a(&strip, &RemoteControlStrip::buttonAPressed);
    QSignalSpy b(&strip, &RemoteControlStrip::buttonBPressed);
    strip.buttonB->click();
    EXPECT_EQ(b.count(), 0);

    strip.setConnected(true);
    strip.buttonB->click();
    EXPECT_EQ(b.count(), 1);
    EXPECT_EQ(a.count(), 0);
    // Only the pressed button greys out, and it is enabled again within two seconds.
    EXPECT_FALSE(strip.buttonB->isEnabled());
    EXPECT_TRUE(strip.buttonA->isEnabled());
    EXPECT_TRUE(ui::processEventsUntil([&] { return strip.buttonB->isEnabled(); }, 2000));
    strip.buttonA->click();
    EXPECT_EQ(a.count(), 1);
}

} // namespace
} // namespace torvalink::receiver
