#include "receiver/management_window.h"

#include "common/civil_time.h"
#include "receiver/download_progress.h"
#include "receiver/link_icons.h"
#include "receiver/monitoring_tab.h"
#include "receiver/online_editor_tab.h"
#include "receiver/receiver_connection.h"
#include "receiver/receiver_settings_panel.h"
#include "receiver/remote_control_strip.h"
#include "ui/core_message.h"
#include "ui/language.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"
#include "ui/qt_translations.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace torvalink::receiver {

using ui::named;

namespace {

// The port list, read again each time it opens so that a port plugged in
// meanwhile is there; a port can also be typed.
class PortComboBox : public QComboBox {
public:
    std::function<void()> beforePopup;

    void showPopup() override {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

ManagementWindow::ManagementWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TForm1"));
    m_connection = new ReceiverConnection(this);
    m_connection->setObjectName(QStringLiteral("Wcom1"));
    m_progress = new DownloadProgressDialog(this);

    PageControl1 = named<QTabWidget>(this, "PageControl1");
    m_online = new OnlineEditorTab(*m_connection, PageControl1);
    TabSheet2 = named<QWidget>(PageControl1, "TabSheet2");
    TabSheet3 = named<QWidget>(PageControl1, "TabSheet3");
    for (QWidget* host : {TabSheet2, TabSheet3}) {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    PageControl1->addTab(m_online, QString());
    PageControl1->addTab(TabSheet2, QString());
    PageControl1->addTab(TabSheet3, QString());

    GroupBox2 = named<QGroupBox>(this, "GroupBox2");
    new QVBoxLayout(GroupBox2);
    m_monitoring = new MonitoringTab(HistoryStore(MonitoringTab::defaultFolder(), localCivilTime));
    setMonitoringTab(m_monitoring);
    m_strip = new RemoteControlStrip;
    setRemoteControl(m_strip);

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    auto* ports = named<PortComboBox>(GroupBox1, "ComboBox1");
    ports->beforePopup = [this] { Button8Click(); };
    ComboBox1 = ports;
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumContentsLength(12);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Button8 = named<QPushButton>(GroupBox1, "Button8");
    Button8->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    Button1 = named<QPushButton>(GroupBox1, "Button1");
    Panel6 = named<QLabel>(GroupBox1, "Panel6");
    Panel6->setAlignment(Qt::AlignCenter);
    Panel6->setMinimumWidth(70);
    Panel6->setAutoFillBackground(true);
    lblPortError = named<QLabel>(GroupBox1, "lblPortError");
    lblPortError->setWordWrap(true);
    // Room for a reason of three lines, taken whether or not one is shown,
    // and no say in the group's width: nothing moves when a reason appears.
    lblPortError->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblPortError->setFixedHeight(3 * lblPortError->fontMetrics().lineSpacing());
    lblPortError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button14 = named<QPushButton>(GroupBox1, "Button14");

    auto* connectionLayout = new QGridLayout(GroupBox1);
    connectionLayout->addWidget(ComboBox1, 0, 0);
    connectionLayout->addWidget(Button8, 0, 1);
    connectionLayout->addWidget(Button1, 1, 0, 1, 2);
    connectionLayout->addWidget(Panel6, 2, 0, 1, 2);
    connectionLayout->addWidget(lblPortError, 3, 0, 1, 2);
    connectionLayout->addWidget(Button14, 4, 0, 1, 2);
    connectionLayout->setRowStretch(5, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GroupBox2, 1);
    bottom->addWidget(GroupBox1);
    // On a small or scaled screen the tabs are taller than the room left
    // above the connection: they scroll, and "Połącz" stays in sight.
    auto* tabs = new QScrollArea(this);
    tabs->setFrameShape(QFrame::NoFrame);
    tabs->setWidgetResizable(true);
    tabs->setWidget(PageControl1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, &ManagementWindow::Button1Click);
    connect(Button8, &QPushButton::clicked, this, &ManagementWindow::Button8Click);
    // Enter after typing a port connects to it (the list is locked while connected).
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_connection->isOpen())
            Button1Click();
    });
    connect(Button14, &QPushButton::clicked, this, &ManagementWindow::Button14Click);

    ReceiverConnection* c = m_connection;
    connect(c, &ReceiverConnection::opened, this, &ManagementWindow::Wcom1AfterOpen);
    connect(c, &ReceiverConnection::closed, this, &ManagementWindow::Wcom1AfterClose);
    connect(c, &ReceiverConnection::openFailed, this, &ManagementWindow::portOpenFailed);
    connect(c, &ReceiverConnection::linkLost, this, &ManagementWindow::linkLost);
    connect(c, &ReceiverConnection::serviceCode, m_online, &OnlineEditorTab::showServiceCode);
    connect(c, &ReceiverConnection::receiverInfo, this, [this](const ReceiverInfo& info) {
        m_online->showReceiverInfo(info);
        m_progress->begin(info.positions);
        setCaption(m_online->settingsPanel()->currentNumber(),
                   QString::fromStdString(info.settings.description));
    });
    connect(c, &ReceiverConnection::transmitterRecord, this,
            [this](const TransmitterRecord& record) {
                m_online->showTransmitterRecord(record);
                if (!m_connection->tableLoaded())
                    m_progress->advance();
            });
    connect(c, &ReceiverConnection::tableEnd, m_progress, &DownloadProgressDialog::finish);
    connect(c, &ReceiverConnection::transmitterDeleted, m_online,
            &OnlineEditorTab::removeTransmitter);
    connect(m_online, &OnlineEditorTab::settingsConfirmed, this, &ManagementWindow::setCaption);
    connectMonitoringAndRemoteControl();

    resize(900, 640);
    setLanguage(ui::Language::Polish);
    reset_offline();
    ui::keepMnemonics(this);
}

ManagementWindow::~ManagementWindow() = default;

void ManagementWindow::setLanguage(ui::Language language) {
    m_language = language;
    setLocale(ui::interfaceLocale(language));
    PageControl1->setTabText(0, ui::say(language, "Online editor"));
    PageControl1->setTabText(1, QStringLiteral("Monitoring"));
    PageControl1->setTabText(2, ui::say(language, "Offline editor"));
    GroupBox1->setTitle(ui::say(language, "Connection"));
    GroupBox2->setTitle(ui::say(language, "Remote control"));
    Button8->setToolTip(ui::say(language, "Refresh the port list"));
    Button14->setText(ui::say(language, "Reconnect"));
    m_online->setLanguage(language);
    m_progress->setLanguage(language);
    m_monitoring->setLanguage(language);
    m_strip->setLanguage(language);
    setOnlineState(m_connection->isOpen());
    setCaption(m_number, m_description);
    emit languageChanged(language);
}

void ManagementWindow::setCaption(const QString& number, const QString& description) {
    m_number = number;
    m_description = description;
    QString caption = ui::say(m_language, "Velmora TorvaLink_BT - Receiver configuration");
    if (!number.isEmpty() || !description.isEmpty())
        caption += QStringLiteral(" - ") + number + QStringLiteral(" - ") + description;
    setWindowTitle(caption);
}

void ManagementWindow::connectMonitoringAndRemoteControl() {
    ReceiverConnection* c = m_connection;
    connect(c, &ReceiverConnection::receiverInfo, m_monitoring, &MonitoringTab::showReceiverInfo);
    connect(c, &ReceiverConnection::transmitterDeactivated, m_monitoring,
            &MonitoringTab::recordDeactivation);
    connect(m_online, &OnlineEditorTab::transmitterAdded, m_monitoring,
            &MonitoringTab::recordAddition);
    connect(m_online, &OnlineEditorTab::transmitterRowUpdated, m_monitoring,
            &MonitoringTab::showToday);
    connect(m_online, &OnlineEditorTab::settingsWriteStarted, m_monitoring,
            [this](const QString& number) {
                m_monitoring->setReceiverNumber(number);
                m_monitoring->showToday();
            });
    connect(c, &ReceiverConnection::displayText, m_strip, &RemoteControlStrip::show_display_text);
    connect(m_strip, &RemoteControlStrip::entryDisplayed, this, &ManagementWindow::recordEntry);
    connect(m_strip, &RemoteControlStrip::buttonAPressed, c, [c] { c->send(encode(ButtonA{})); });
    connect(m_strip, &RemoteControlStrip::buttonBPressed, c, [c] { c->send(encode(ButtonB{})); });
    connect(c, &ReceiverConnection::opened, m_strip, [this] { m_strip->setConnected(true); });
    connect(this, &ManagementWindow::wentOffline, m_strip, [this] {
        m_strip->setConnected(false);
        m_strip->clearDisplay();
        m_monitoring->setReceiverNumber(QString()); // the number fields are emptied too
    });
}

void ManagementWindow::recordEntry(std::uint16_t position, const QString& relay) {
    const Trecord* record = m_online->onlineTable().find(position);
    if (!record)
        return;
    const ReceiverSettingsPanel* panel = m_online->settingsPanel();
    m_monitoring->recordEntry(position, QString::fromStdString(record->nazwa), relay,
                              panel->relay1EntrySpin->text(), panel->relay2EntrySpin->text());
}

void ManagementWindow::placeIn(QWidget* host, QWidget* content) {
    content->setParent(host);
    host->layout()->addWidget(content);
}

void ManagementWindow::setMonitoringTab(QWidget* tab) {
    placeIn(TabSheet2, tab);
}
void ManagementWindow::setOfflineTab(QWidget* tab) {
    placeIn(TabSheet3, tab);
}
void ManagementWindow::setRemoteControl(QWidget* strip) {
    placeIn(GroupBox2, strip);
}

void ManagementWindow::setOnlineState(bool online) {
    Button1->setText(online ? ui::say(m_language, "Disconnect") : ui::say(m_language, "Connect"));
    Button1->setIcon(online ? disconnectIcon(palette()) : connectIcon(palette()));
    Panel6->setText(online ? QStringLiteral("online") : QStringLiteral("offline"));
    ui::assignMnemonics(this);
    QPalette p = Panel6->palette();
    p.setColor(QPalette::Window, online ? QColor(0, 255, 0) : QColor(255, 0, 0));
    p.setColor(QPalette::WindowText, online ? QColor(Qt::black) : QColor(Qt::white));
    Panel6->setPalette(p);
    // The port can be chosen only while disconnected.
    ComboBox1->setEnabled(!online);
    Button8->setEnabled(!online);
    Button14->setEnabled(online);
}

void ManagementWindow::reset_offline() {
    Button8Click();
    m_online->setConnected(false);
    m_progress->finish();
    setOnlineState(false);
    setCaption(QString(), QString());
    emit wentOffline();
}

void ManagementWindow::Button8Click() {
    const QString chosen = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(m_connection->availablePorts());
    // The port chosen or typed stays; with none yet, the first of the list.
    showPort(chosen.isEmpty() && ComboBox1->count() > 0 ? ComboBox1->itemText(0) : chosen);
}

void ManagementWindow::showPort(const QString& port) {
    const int index = ComboBox1->findText(port);
    if (index >= 0)
        ComboBox1->setCurrentIndex(index);
    else
        ComboBox1->setEditText(port);
}

void ManagementWindow::Button1Click() {
    if (m_connection->isOpen()) {
        m_connection->close();
        return;
    }
    const QString port = ComboBox1->currentText().trimmed();
    if (port.isEmpty())
        return;
    if (m_connection->isOpen()) {
        m_connection->close();
        return;
    }
    lblPortError->clear();
    m_connection->open(port);
}

void ManagementWindow::Button14Click() {
    m_connection->reconnect();
}

void ManagementWindow::Wcom1AfterOpen() {
    // The port may have been opened by a reopen: show it as chosen.
    showPort(m_connection->portName());
    lblPortError->clear();
    setOnlineState(true);
    m_online->setConnected(true);
}

void ManagementWindow::Wcom1AfterClose() {
    reset_offline();
}

void ManagementWindow::portOpenFailed(const QString& reason) {
    lblPortError->setText(reason.isEmpty() ? ui::say(m_language, "The port cannot be opened.")
                                           : ui::coreMessage(reason.toStdString(), m_language));
}

void ManagementWindow::linkLost(bool deviceGone) {
    // The platform's tone; the link-lost tone of the receiver has no portable equivalent.
    QApplication::beep();
    lblPortError->setText(
        deviceGone ? ui::say(m_language, "The link to the receiver was cut; reconnecting in 20 s.")
                   : ui::say(m_language, "The receiver stopped answering; reconnecting in 20 s."));
}

void ManagementWindow::showEvent(QShowEvent* event) {
    if (!m_connection->isOpen() && !m_connection->reopenPending())
        reset_offline();
    m_monitoring->resetDate();
    QWidget::showEvent(event);
}

void ManagementWindow::closeEvent(QCloseEvent* event) {
    if (m_connection->isOpen() || m_connection->reopenPending())
        m_connection->close();
    hide();
    event->ignore();
}

} // namespace torvalink::receiver
