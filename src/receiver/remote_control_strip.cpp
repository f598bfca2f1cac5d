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

    Panel4 = named<QFrame>(this, "Panel4");
    Panel4->setFrameShape(QFrame::StyledPanel);
    Panel4->setFrameShadow(QFrame::Sunken);
    Panel4->setAutoFillBackground(true);
    QPalette dark = Panel4->palette();
    dark.setColor(QPalette::Window, QColor(24, 24, 28));
    Panel4->setPalette(dark);

    dotled = named<QLabel>(Panel4, "dotled",
                           QString(static_cast<qsizetype>(kDisplayLead), QLatin1Char(' ')));
    QFont letters(QStringLiteral("Tahoma"));
    letters.setPixelSize(24);
    dotled->setFont(letters);
    QPalette red = dotled->palette();
    red.setColor(QPalette::WindowText, QColor(255, 40, 40));
    dotled->setPalette(red);
    dotled->setMinimumSize(360, 29);
    dotled->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    dotled->setTextFormat(Qt::PlainText);
    auto* panelLayout = new QHBoxLayout(Panel4);
    panelLayout->setContentsMargins(8, 4, 8, 4);
    panelLayout->addWidget(dotled);

    Button6 = named<QPushButton>(this, "Button6", QStringLiteral("A"));
    Button7 = named<QPushButton>(this, "Button7", QStringLiteral("B"));
    for (QPushButton* button : {Button6, Button7}) {
        button->setFixedSize(48, 40);
        QFont bold = button->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.4);
        button->setFont(bold);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel4, 1);
    layout->addWidget(Button6);
    layout->addWidget(Button7);

    Timer3 = named<QTimer>(this, "Timer3");
    Timer3->setInterval(100);
    connect(Timer3, &QTimer::timeout, this, &RemoteControlStrip::Timer3Timer);

    connect(Button6, &QPushButton::clicked, this, [this] { press(Button6); });
    connect(Button7, &QPushButton::clicked, this, [this] { press(Button7); });
}

void RemoteControlStrip::setLanguage(ui::Language language) {
    m_language = language;
}

void RemoteControlStrip::setConnected(bool connected) {
    m_connected = connected;
    Button6->setEnabled(true);
    Button7->setEnabled(true);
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
    dotled->clear();
}

void RemoteControlStrip::press(QPushButton* button) {
    if (!m_connected)
        return;
    // Greyed briefly, as long as the polling pauses for the command.
    button->setEnabled(false);
    QTimer::singleShot(kButtonPauseMs, button, [button] { button->setEnabled(true); });
    if (button == Button6)
        emit buttonAPressed();
    else
        emit buttonBPressed();
}

// Nobody sees a hidden display: it does not wake the program ten times a second.
void RemoteControlStrip::showEvent(QShowEvent* event) {
    Timer3->start();
    QWidget::showEvent(event);
}

void RemoteControlStrip::hideEvent(QHideEvent* event) {
    Timer3->stop();
    QWidget::hideEvent(event);
}

void RemoteControlStrip::Timer3Timer() {
    dotled->setText(QString::fromStdString(m_scroller.tick()));
}

} // namespace torvalink::receiver
