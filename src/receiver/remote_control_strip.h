#pragma once

// The remote control strip (inside the window's "Zdalne sterowanie" group):
// the receiver's display mirrored in large red
// letters on a dark panel (long texts scroll in from the right), and its two
// push buttons A and B. A display that reports a used transmitter is passed on
// as entryDisplayed, for the history.

#include "receiver/display_panel.h"
#include "receiver/receiver_replies.h"
#include "ui/language.h"

#include <QWidget>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace torvalink::receiver {

class RemoteControlStrip : public QWidget {
    Q_OBJECT

public:
    explicit RemoteControlStrip(QWidget* parent = nullptr);

    void setLanguage(ui::Language language);
    // The buttons send only while the port is open.
    void setConnected(bool connected);

    // One DisplayText reply.
    void show_display_text(const DisplayText& reply);
    // Empties the display (the window's reset).
    void clearDisplay();
    // What the label is to show from now on.
    QString displayText() const { return m_displayText; }

    static constexpr int kButtonPauseMs = 100;

    QFrame* displayFrame;
    QLabel* displayLabel;
    QPushButton* buttonA; // A
    QPushButton* buttonB; // B
    QTimer* displayTimer; // refreshes and scrolls the label

signals:
    void buttonAPressed();
    void buttonBPressed();
    // The display reports that the transmitter at `position` was used, and
    // the relay its sign names ("1", "2", "1+2" or "brak").
    void entryDisplayed(std::uint16_t position, const QString& relay);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void press(QPushButton* button);
    void onDisplayTimer();

    DisplayScroller m_scroller;
    QString m_displayText;
    bool m_connected = false;
    ui::Language m_language = ui::Language::Polish;
};

} // namespace torvalink::receiver
