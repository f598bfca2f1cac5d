#include "receiver/remote_control_strip.h"

#include "ui/named_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace torvalink::receiver {

using ui::named;

RemoteControlStrip::RemoteControlStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("remoteControl"));

    displayFrame = named<QFrame>(this, "Panel4");
    displayFrame->setFrameShape(QFrame::StyledPanel);
    displayFrame->setFrameShadow(QFrame::Sunken);
    displayFrame->setAutoFillBackground(true);
    QPalette dark = displayFrame->palette();
    dark.setColor(QPalette::Window, QColor(24, 24, 28));
    displayFrame->setPalette(dark);

    displayLabel = named<QLabel>(displayFrame, "dotled",
                                 QString(static_cast<qsizetype>(kDisplayLead), QLatin1Char(' ')));
    QFont letters(QStringLiteral("Tahoma"));
    letters.setPixelSize(24);
    displayLabel->setFont(letters);
    QPalette red = displayLabel->palette();
    red.setColor(QPalette::WindowText, QColor(255, 40, 40));
    displayLabel->setPalette(red);
    displayLabel->setMinimumSize(360, 29);
    displayLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    displayLabel->setTextFormat(Qt::PlainText);
    auto* panelLayout = new QHBoxLayout(displayFrame);
    panelLayout->setContentsMargins(8, 4, 8, 4);
    panelLayout->addWidget(displayLabel);

    buttonA = named<QPushButton>(this, "Button6", QStringLiteral("A"));
    buttonB = named<QPushButton>(this, "Button7", QStringLiteral("B"));
    for (QPushButton* button : {buttonA, buttonB}) {
        button->setFixedSize(48, 40);
        QFont bold = button->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.4);
        button->setFont(bold);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(displayFrame, 1);
    layout->addWidget(buttonA);
    layout->addWidget(buttonB);

    displayTimer = named<QTimer>(this, "Timer3");
    displayTimer->setInterval(100);
    connect(displayTimer, &QTimer::timeout, this, &RemoteControlStrip::onDisplayTimer);

    connect(buttonA, &QPushButton::clicked, this, [this] { press(buttonA); });
    connect(buttonB, &QPushButton::clicked, this, [this] { press(buttonB); });
}

void RemoteControlStrip::setLanguage(ui::Language language) {
    m_language = language;
}

void RemoteControlStrip::setConnected(bool connected) {
    m_connected = connected;
    buttonA->setEnabled(true);
    buttonB->setEnabled(true);
}

void RemoteControlStrip::show_display_text(const DisplayText& reply) {
    const DisplayReading reading = readDisplay(reply.bytes, m_language == ui::Language::English);
    if (reading.entryPosition)
        emit entryDisplayed(*reading.entryPosition, QString::fromStdString(reading.relay));
    m_displayText = QString::fromStdString(reading.text);
    m_scroller.show(reading.text);
}

void RemoteControlStrip::clearDisplay() {
    m_displayText.clear();
    m_scroller.clear();
    displayLabel->clear();
}

void RemoteControlStrip::press(QPushButton* button) {
    if (!m_connected)
        return;
    // Greyed briefly, as long as the polling pauses for the command.
    button->setEnabled(false);
    QTimer::singleShot(kButtonPauseMs, button, [button] { button->setEnabled(true); });
    if (button == buttonA)
        emit buttonAPressed();
    else
        emit buttonBPressed();
}

// Nobody sees a hidden display: it does not wake the program ten times a second.
void RemoteControlStrip::showEvent(QShowEvent* event) {
    displayTimer->start();
    QWidget::showEvent(event);
}

void RemoteControlStrip::hideEvent(QHideEvent* event) {
    displayTimer->stop();
    QWidget::hideEvent(event);
}

void RemoteControlStrip::onDisplayTimer() {
    displayLabel->setText(QString::fromStdString(m_scroller.tick()));
}

} // namespace torvalink::receiver
