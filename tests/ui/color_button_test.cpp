#include "ui/color_button.h"

#include <QEnterEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace torvalink::ui {
namespace {

const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

class ColorButtonTest : public ::testing::Test {
protected:
    ColorButtonTest() : button(QStringLiteral("OK")) { button.resize(160, 60); }

    QImage face() { return button.grab().toImage(); }

    void hover(bool entered) {
        if (entered) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(&button, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&button, &leave);
        }
    }

    // Pixels of one colour inside the face, away from the frame.
    static int count(const QImage& image, const QColor& color) {
        int n = 0;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                n += image.pixelColor(x, y) == color;
        return n;
    }

    TColorButton button;
};

TEST_F(ColorButtonTest, FaceTakesTheColourOfItsState) {
    struct Case {
        const char* what;
        QColor color, hoverColor, clickColor;
        bool hovered, pressed;
        QColor expected;
    };
    const Case cases[] = {
        {"at rest", Qt::white, kYellow, kBlue, false, false, Qt::white},
        {"under the mouse", Qt::white, kYellow, kBlue, true, false, kYellow},
        {"status colour stays under the mouse", kLime, kLime, kBlue, true, false, kLime},
        {"pressed", kLime, kLime, kBlue, true, true, kBlue},
        {"pressed without the mouse", kRed, kRed, kYellow, false, true, kYellow},
    };
    for (const Case& c : cases) {
        button.setColor(c.color);
        button.setHoverColor(c.hoverColor);
        button.setClickColor(c.clickColor);
        hover(c.hovered);
        button.setDown(c.pressed);
        const QImage image = face();
        EXPECT_EQ(image.pixelColor(8, 8), c.expected) << c.what;
        // Pressed, the face moves one pixel right and down over the frame.
        const QPoint outerEdge(image.width() - 2, image.height() / 2);
        EXPECT_EQ(image.pixelColor(outerEdge) == c.expected, c.pressed) << c.what;
    }
    hover(false);
    button.setDown(false);
    EXPECT_EQ(face().pixelColor(8, 8), kRed) << "leaving restores the resting colour";
}

TEST_F(ColorButtonTest, DisabledCaptionIsEngraved) {
    button.setText(QStringLiteral("MMMM"));
    QFont bold = button.font();
    bold.setPixelSize(24);
    bold.setBold(true);
    button.setFont(bold);
    button.setColor(kLime);
    const QColor light = button.palette().color(QPalette::Disabled, QPalette::Light);
    const QColor dark = button.palette().color(QPalette::Disabled, QPalette::Dark);
    ASSERT_NE(light, dark);

    const QImage enabled = face();
    EXPECT_EQ(count(enabled, light), 0);
    EXPECT_GT(count(enabled, button.palette().color(QPalette::ButtonText)), 20);

    button.setEnabled(false);
    const QImage disabled = face();
    EXPECT_GT(count(disabled, light), 20) << "highlight copy of the caption";
    EXPECT_GT(count(disabled, dark), 20) << "shadow copy of the caption";
    EXPECT_NE(disabled.pixelColor(0, disabled.height() / 2),
              enabled.pixelColor(0, enabled.height() / 2))
        << "frame drawn inactive";
}

TEST_F(ColorButtonTest, MultiLineWrapsALongCaption) {
    button.setText(QStringLiteral("Odczytaj pilota z programatora"));
    button.resize(90, 90);
    button.setColor(Qt::white);
    const auto captionHeight = [this] {
        const QImage image = face();
        int top = image.height(), bottom = -1;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (image.pixelColor(x, y) != Qt::white) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    const int lineHeight = button.fontMetrics().height();

    EXPECT_LE(captionHeight(), lineHeight);
    button.setMultiLine(true);
    EXPECT_TRUE(button.property("MultiLine").toBool());
    EXPECT_GT(captionHeight(), 2 * lineHeight);
}

TEST_F(ColorButtonTest, TwoQuickClicksAreTwoClicks) {
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QSignalSpy pressed(&button, &QAbstractButton::pressed);
    // Through the window system, which turns the second press into a double click.
    QTest::mouseDClick(button.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_FALSE(button.isDown());
}

TEST_F(ColorButtonTest, ColoursFollowThePaletteUntilSetAndAreProperties) {
    const QPalette& pal = button.palette();
    EXPECT_EQ(button.color(), pal.color(QPalette::Base));
    EXPECT_EQ(button.hoverColor(), pal.color(QPalette::Button));
    EXPECT_EQ(button.clickColor(), pal.color(QPalette::Button));
    EXPECT_FALSE(button.multiLine());

    button.setProperty("Color", kLime);
    button.setProperty("HoverColor", kRed);
    button.setProperty("ClickColor", kBlue);
    EXPECT_EQ(button.color(), kLime);
    EXPECT_EQ(button.property("HoverColor").value<QColor>(), kRed);
    EXPECT_EQ(button.clickColor(), kBlue);
}

} // namespace
} // namespace torvalink::ui
