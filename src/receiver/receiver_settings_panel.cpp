#include "receiver/receiver_settings_panel.h"

#include "offline/settings_fields.h"
#include "receiver/bt_text.h"
#include "receiver/link_timing.h"
#include "receiver/online_table.h"
#include "receiver/receiver_connection.h"
#include "receiver/stored_text_edit.h"
#include "receiver/write_transaction.h"
#include "ui/keep_room.h"
#include "ui/message_box.h"
#include "ui/modify_control.h"
#include "ui/named_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace torvalink::receiver {

using ui::named;

namespace {

QLineEdit* digitsEdit(QWidget* parent, const char* name, int length) {
    auto* edit = named<QLineEdit>(parent, name);
    edit->setMaxLength(length);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(length)), edit));
    return edit;
}

QSpinBox* spin(QWidget* parent, const char* name, int min, int max, int value) {
    auto* box = named<QSpinBox>(parent, name);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

} // namespace

ReceiverSettingsPanel::ReceiverSettingsPanel(ReceiverConnection& connection, QWidget* parent)
    : QGroupBox(parent), m_connection(connection) {
    setObjectName(QStringLiteral("GroupBox4"));
    auto* outer = new QVBoxLayout(this);
    Panel3 = named<QWidget>(this, "Panel3");
    auto* grid = new QGridLayout(Panel3);
    grid->setContentsMargins(0, 0, 0, 0);

    Label1 = named<QLabel>(Panel3, "Label1");
    Edit1 = named<QLineEdit>(Panel3, "Edit1");
    showAsStored(Edit1, kDescriptionLength); // all 26 characters the receiver keeps
    Label2 = named<QLabel>(Panel3, "Label2");
    Edit2 = named<QLineEdit>(Panel3, "Edit2");
    Edit2->setReadOnly(true);
    Label3 = named<QLabel>(Panel3, "Label3");
    Edit3 = digitsEdit(Panel3, "Edit3", 2);
    Edit4 = digitsEdit(Panel3, "Edit4", 3);
    Edit5 = digitsEdit(Panel3, "Edit5", 3);
    const int digitWidth = Edit3->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    Edit3->setFixedWidth(digitWidth * 2 + 16);
    Edit4->setFixedWidth(digitWidth * 3 + 16);
    Edit5->setFixedWidth(digitWidth * 3 + 16);
    auto* number = new QHBoxLayout;
    number->addWidget(Edit3);
    number->addWidget(Edit4);
    number->addWidget(Edit5);
    number->addStretch(1);

    const auto relayRow = [this](const char* modeName, const char* secondsName,
                                 const char* unitName, QComboBox*& mode, QSpinBox*& seconds,
                                 QLabel*& unit) {
        mode = named<QComboBox>(Panel3, modeName);
        mode->addItems({QString(), QString(), QString()});
        seconds = spin(Panel3, secondsName, 1, 998, 1);
        unit = named<QLabel>(Panel3, unitName, QStringLiteral("s"));
        ui::keepRoomWhenHidden(seconds);
        ui::keepRoomWhenHidden(unit);
        auto* row = new QHBoxLayout;
        row->addWidget(mode, 1);
        row->addWidget(seconds);
        row->addWidget(unit);
        connect(mode, &QComboBox::currentIndexChanged, this,
                [this, mode, seconds, unit] { relayModeChanged(mode, seconds, unit); });
        return row;
    };
    Label13 = named<QLabel>(Panel3, "Label13");
    auto* relay1 =
        relayRow("ComboBox2", "SpinEdit1", "lblSeconds1", ComboBox2, SpinEdit1, lblSeconds1);
    Label14 = named<QLabel>(Panel3, "Label14");
    auto* relay2 =
        relayRow("ComboBox3", "SpinEdit2", "lblSeconds2", ComboBox3, SpinEdit2, lblSeconds2);
    Label15 = named<QLabel>(Panel3, "Label15");
    SpinEdit3 = spin(Panel3, "SpinEdit3", 0, 99, 1);
    Label16 = named<QLabel>(Panel3, "Label16");
    SpinEdit4 = spin(Panel3, "SpinEdit4", 0, 99, 0);
    Label22 = named<QLabel>(Panel3, "Label22");
    Edit11 = digitsEdit(Panel3, "Edit11", 8);
    Edit11->setAlignment(Qt::AlignRight);
    Edit11->setText(QStringLiteral("0"));
    connect(Edit11, &QLineEdit::textEdited, this, [this] { m_serviceCodeTyped = true; });

    int row = 0;
    grid->addWidget(Label1, row, 0);
    grid->addWidget(Edit1, row++, 1);
    grid->addWidget(Label2, row, 0);
    grid->addWidget(Edit2, row++, 1);
    grid->addWidget(Label3, row, 0);
    grid->addLayout(number, row++, 1);
    grid->addWidget(Label13, row, 0);
    grid->addLayout(relay1, row++, 1);
    grid->addWidget(Label14, row, 0);
    grid->addLayout(relay2, row++, 1);
    grid->addWidget(Label15, row, 0);
    grid->addWidget(SpinEdit3, row++, 1, Qt::AlignLeft);
    grid->addWidget(Label16, row, 0);
    grid->addWidget(SpinEdit4, row++, 1, Qt::AlignLeft);
    grid->addWidget(Label22, row, 0);
    grid->addWidget(Edit11, row++, 1);
    Button4 = named<QPushButton>(Panel3, "Button4");
    Button4->setDefault(true);
    Button5 = named<QPushButton>(Panel3, "Button5");
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch(1);
    panelButtons->addWidget(Button4);
    panelButtons->addWidget(Button5);
    grid->addLayout(panelButtons, row++, 0, 1, 2);

    Button2 = named<QPushButton>(this, "Button2");
    outer->addWidget(Panel3);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(Button2);
    editRow->addStretch(1);
    outer->addLayout(editRow);
    outer->addStretch(1);

    connect(Button2, &QPushButton::clicked, this, &ReceiverSettingsPanel::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &ReceiverSettingsPanel::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &ReceiverSettingsPanel::Button5Click);
    connect(Edit1, &QLineEdit::returnPressed, Button4, &QPushButton::click);

    setEnglishEdition(false);
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    relayModeChanged(ComboBox2, SpinEdit1, lblSeconds1);
    relayModeChanged(ComboBox3, SpinEdit2, lblSeconds2);
    reset();
}

void ReceiverSettingsPanel::setEnglishEdition(bool anglik) {
    m_anglik = anglik;
    setTitle(btText(anglik, "Informacje - sterownik", "Receiver info"));
    Label1->setText(btText(anglik, "Opis obiektu:", "Info:"));
    Label2->setText(btText(anglik, "Liczba pilotów:", "Count:"));
    Label3->setText(btText(anglik, "Numer oobiektu:", "Receiver number:"));
    Label13->setText(btText(anglik, "Kanał 1:", "Relay 1:"));
    Label14->setText(btText(anglik, "Kanał 2:", "Relay 2:"));
    Label15->setText(btText(anglik, "Kanał 1 to wjazd:", "Relay 1 is entry no."));
    Label16->setText(btText(anglik, "Kanał 2 to wjazd:", "Relay 2 is entry no."));
    Label22->setText(btText(anglik, "Pil. serwisowe:", "Service code:"));
    Button2->setText(btText(anglik, "Edytuj", "Edit"));
    Button4->setText(btText(anglik, "Wyślij", "Send"));
    Button5->setText(btText(anglik, "Anuluj", "Cancel"));
    // The chosen mode stays chosen when the texts change.
    for (QComboBox* mode : {ComboBox2, ComboBox3}) {
        mode->setItemText(0, btText(anglik, "Bistabilny", "Bistable"));
        mode->setItemText(1, btText(anglik, "Monostabilny", "Monostable"));
        mode->setItemText(2, btText(anglik, "TDJN", "ALAYH"));
    }
}

void ReceiverSettingsPanel::showRelay(std::uint16_t value, QComboBox* mode, QSpinBox* seconds,
                                      QLabel* unit) {
    const RelayMode m = relayModeOf(value);
    seconds->setValue(m == RelayMode::Monostable ? value : 1);
    mode->setCurrentIndex(static_cast<int>(m));
    relayModeChanged(mode, seconds, unit);
}

void ReceiverSettingsPanel::relayModeChanged(QComboBox* mode, QSpinBox* seconds, QLabel* unit) {
    const bool monostable = mode->currentIndex() == static_cast<int>(RelayMode::Monostable);
    seconds->setVisible(monostable);
    unit->setVisible(monostable);
}

void ReceiverSettingsPanel::showReceiverInfo(const ReceiverInfo& info) {
    Edit2->setText(QString::number(info.positions));
    showSettings(settingsWithinRange(info.settings));
}

void ReceiverSettingsPanel::showSettings(const ReceiverSettings& s) {
    m_confirmed = s;
    Edit1->setText(QString::fromStdString(s.description));
    const NumberFields fields = numberFields(s.number);
    Edit3->setText(QString::fromStdString(fields.first));
    Edit4->setText(QString::fromStdString(fields.second));
    Edit5->setText(QString::fromStdString(fields.third));
    m_currentNumber = QString::fromStdString(fields.joined());
    showRelay(s.relay1, ComboBox2, SpinEdit1, lblSeconds1);
    showRelay(s.relay2, ComboBox3, SpinEdit2, lblSeconds2);
    SpinEdit3->setValue(s.entry1);
    SpinEdit4->setValue(s.entry2);
}

void ReceiverSettingsPanel::showServiceCode(const ServiceCode& code) {
    m_confirmedCode = code.value;
    Edit11->setText(QString::number(code.value));
}

void ReceiverSettingsPanel::showCount(int transmitters) {
    Edit2->setText(QString::number(transmitters));
}

void ReceiverSettingsPanel::reset() {
    ui::ModifyControl(Panel3, false);
    Button2->setEnabled(false);
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5})
        edit->clear();
    m_confirmed.reset();
    m_confirmedCode.reset();
    m_connected = false;
}

void ReceiverSettingsPanel::setConnected(bool connected) {
    m_connected = connected;
    m_serviceCodeTyped = false; // what the field shows came from another link
    Button2->setEnabled(connected && !writing());
}

bool ReceiverSettingsPanel::writing() const {
    return m_write && m_write->running();
}

std::optional<ReceiverSettings> ReceiverSettingsPanel::settingsInFields() const {
    const auto number = numberOfFields(
        {Edit3->text().toStdString(), Edit4->text().toStdString(), Edit5->text().toStdString()});
    if (!number)
        return std::nullopt;
    ReceiverSettings s;
    s.number = *number;
    s.relay1 = relayValue(ComboBox2->currentIndex(), SpinEdit1->value());
    s.relay2 = relayValue(ComboBox3->currentIndex(), SpinEdit2->value());
    s.entry1 = static_cast<std::uint8_t>(SpinEdit3->value());
    s.entry2 = static_cast<std::uint8_t>(SpinEdit4->value());
    s.description = Edit1->text().toStdString();
    return s;
}

offline::OfflineSettings ReceiverSettingsPanel::padForFile() {
    const offline::NumberFields padded = offline::padNumberFields(
        {Edit3->text().toStdString(), Edit4->text().toStdString(), Edit5->text().toStdString()});
    Edit3->setText(QString::fromStdString(padded[0]));
    Edit4->setText(QString::fromStdString(padded[1]));
    Edit5->setText(QString::fromStdString(padded[2]));
    offline::OfflineSettings s;
    s.obiekt = offline::joinNumberFields(padded);
    s.opis = Edit1->text().toStdString();
    s.kanal1 = relayValue(ComboBox2->currentIndex(), SpinEdit1->value());
    s.kanal2 = relayValue(ComboBox3->currentIndex(), SpinEdit2->value());
    s.kanal1to = SpinEdit3->value();
    s.kanal2to = SpinEdit4->value();
    return s;
}

void ReceiverSettingsPanel::Button2Click() {
    ui::ModifyControl(Panel3, true);
}

void ReceiverSettingsPanel::Button5Click() {
    ui::ModifyControl(Panel3, false);
    Button2->setEnabled(m_connected);
}

void ReceiverSettingsPanel::Button4Click() {
    if (writing())
        return;
    // The fields still show the previous receiver until this one has sent its own.
    if (!m_connection.settingsRead()) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        btText(m_anglik,
                               "Ustawienia obiektu nie zostały jeszcze odczytane. Poczekaj "
                               "na odczyt i spróbuj ponownie.",
                               "The receiver's settings have not been read yet. Wait for them "
                               "and try again."));
        return;
    }
    const auto settings = settingsInFields();
    if (!settings) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        btText(m_anglik, "Numer obiektu musi mieć 2, 3 i 3 cyfry.",
                               "The receiver number needs 2, 3 and 3 digits."));
        return;
    }
    bool codeOk = false;
    const std::optional<std::uint32_t> code = serviceCodeToSend(codeOk);
    if (!codeOk) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        btText(m_anglik, "Pole \"Pil. serwisowe:\" musi zawierać liczbę.",
                               "The service code must be a number."));
        return;
    }
    const QString joined = Edit3->text() + Edit4->text() + Edit5->text();
    if (joined != m_currentNumber &&
        !ui::askDestructive(
            this, ui::BoxFamily::Bt,
            btText(m_anglik,
                   "Chcesz zminić numer obiektu! Piloty zdalne zostaną usunięte! Kontynuować?",
                   "You are trying to change receiver number. Automatic transmitters will "
                   "be deleted. Continue?"),
            ui::BoxIcon::Warning))
        return;

    m_currentNumber = joined;
    ui::ModifyControl(Panel3, false);
    Button2->setEnabled(false); // until the receiver has answered
    auto* write = new WriteTransaction(
        m_connection, encode(WriteSettings{*settings}), WriteTransaction::Answer::WriteDone,
        kSettingsAnswerTimeout, kSettingsWriteAttempts, WriteTransaction::Polling::Pause, this);
    m_write = write;
    const ReceiverSettings sent = *settings;
    connect(write, &WriteTransaction::sent, this,
            [this, joined] { emit settingsWriteStarted(joined); });
    connect(write, &WriteTransaction::finished, this,
            [this, write, sent, code](HandshakeOutcome outcome) {
                write->deleteLater();
                writeDone(outcome, sent, code);
            });
    write->start();
}

// The service code goes back only when it was read from this receiver or
// typed for it: a code still shown from the previous receiver would replace
// this one's. `valid` is false when a code to send is not a number.
std::optional<std::uint32_t> ReceiverSettingsPanel::serviceCodeToSend(bool& valid) const {
    valid = true;
    if (!m_connection.serviceCodeRead() && !m_serviceCodeTyped)
        return std::nullopt;
    const std::uint32_t code = Edit11->text().toUInt(&valid);
    return valid ? std::optional(code) : std::nullopt;
}

void ReceiverSettingsPanel::writeDone(HandshakeOutcome outcome, const ReceiverSettings& settings,
                                      std::optional<std::uint32_t> code) {
    Button2->setEnabled(m_connected);
    if (outcome == HandshakeOutcome::Confirmed) {
        m_confirmed = settings;
        emit settingsConfirmed(m_currentNumber, QString::fromStdString(settings.description));
        if (code) {
            if (m_connection.sendAndDrain(encode(WriteServiceCode{*code})))
                m_confirmedCode = code; // the receiver does not answer it
            else
                ui::showWarning(this, ui::BoxFamily::Bt,
                                btText(m_anglik, "Kod serwisowy nie został wysłany do obiektu.",
                                       "The service code was not sent to the receiver."));
        }
    } else {
        // The typed values are not the receiver's: show what it last confirmed.
        if (m_confirmed) {
            showSettings(*m_confirmed);
        } else {
            for (QLineEdit* edit : {Edit1, Edit3, Edit4, Edit5})
                edit->clear();
            m_currentNumber.clear();
        }
        Edit11->setText(m_confirmedCode ? QString::number(*m_confirmedCode) : QString());
        const QString shown =
            btText(m_anglik, "\nPola pokazują ustawienia ostatnio potwierdzone przez odbiornik.",
                   "\nThe fields show the settings the receiver last confirmed.");
        ui::showWarning(
            this, ui::BoxFamily::Bt,
            (outcome == HandshakeOutcome::LinkLost
                 ? btText(m_anglik,
                          "Połączenie zostało przerwane. Odbiornik nie potwierdził ustawień.",
                          "The link was lost. The receiver did not confirm the settings.")
                 : btText(m_anglik, "Odbiornik nie potwierdził ustawień.",
                          "The receiver did not confirm the settings.")) +
                shown);
    }
    emit writeFinished(outcome);
}

} // namespace torvalink::receiver
