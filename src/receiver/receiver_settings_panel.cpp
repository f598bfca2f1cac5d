#include "receiver/receiver_settings_panel.h"

#include "receiver/link_timing.h"
#include "receiver/receiver_connection.h"
#include "receiver/settings_form_widget.h"
#include "receiver/write_transaction.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/modify_control.h"
#include "ui/named_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvalink::receiver {

using ui::named;

ReceiverSettingsPanel::ReceiverSettingsPanel(ReceiverConnection& connection, QWidget* parent)
    : QGroupBox(parent), m_connection(connection) {
    setObjectName(QStringLiteral("GroupBox4"));
    auto* outer = new QVBoxLayout(this);
    m_form = new SettingsFormWidget(
        {.description = "Edit1",
         .number = {"Edit3", "Edit4", "Edit5"},
         .mode = {"ComboBox2", "ComboBox3"},
         .time = {"SpinEdit1", "SpinEdit2"},
         .unit = {"lblSeconds1", "lblSeconds2"},
         .entry = {"SpinEdit3", "SpinEdit4"},
         .serviceCode = "Edit11",
         .labels = {"Label1", "Label3", "Label13", "Label14", "Label15", "Label16", "Label22"},
         .countLabel = "Label2",
         .count = "Edit2"},
        SettingsFormWidget::Arrangement::Panel, "Opis obiektu:", this);
    m_form->setObjectName(QStringLiteral("Panel3"));
    Panel3 = m_form;
    Edit1 = m_form->description;
    Edit2 = m_form->count;
    Edit3 = m_form->number[0];
    Edit4 = m_form->number[1];
    Edit5 = m_form->number[2];
    ComboBox2 = m_form->mode[0];
    ComboBox3 = m_form->mode[1];
    SpinEdit1 = m_form->time[0];
    SpinEdit2 = m_form->time[1];
    SpinEdit3 = m_form->entry[0];
    SpinEdit4 = m_form->entry[1];
    Edit11 = m_form->serviceCode;
    connect(Edit11, &QLineEdit::textEdited, this, [this] { m_serviceCodeTyped = true; });

    Button4 = named<QPushButton>(Panel3, "Button4");
    Button4->setDefault(true);
    Button5 = named<QPushButton>(Panel3, "Button5");
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch(1);
    panelButtons->addWidget(Button4);
    panelButtons->addWidget(Button5);
    m_form->grid()->addLayout(panelButtons, m_form->grid()->rowCount(), 0, 1, 2);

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

    setLanguage(ui::Language::Polish);
    ComboBox2->setCurrentIndex(kBistable);
    ComboBox3->setCurrentIndex(kBistable);
    reset();
}

void ReceiverSettingsPanel::setLanguage(ui::Language language) {
    m_language = language;
    setTitle(ui::say(language, "Receiver info"));
    m_form->setLanguage(language);
    Button2->setText(ui::say(language, "Edit"));
    Button4->setText(ui::say(language, "Send"));
    Button5->setText(ui::say(language, "Cancel"));
}

void ReceiverSettingsPanel::showReceiverInfo(const ReceiverInfo& info) {
    Edit2->setText(QString::number(info.positions));
    showSettings(settingsWithinRange(info.settings));
}

void ReceiverSettingsPanel::showSettings(const ReceiverSettings& s) {
    m_confirmed = s;
    SettingsForm form = settingsForm(s);
    form.serviceCode = Edit11->text().toStdString(); // read on its own
    m_form->showForm(form);
    m_currentNumber = QString::fromStdString(joinNumberFields(form.numer));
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
    return receiverSettings(m_form->form());
}

SettingsForm ReceiverSettingsPanel::form() const {
    return m_form->form();
}

SettingsForm ReceiverSettingsPanel::padForFile() {
    m_form->padNumber();
    return m_form->form();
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
                        ui::say(m_language,
                                "The receiver's settings have not been read yet. Wait for them "
                                "and try again."));
        return;
    }
    const auto settings = settingsInFields();
    if (!settings) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        ui::say(m_language, "The receiver number needs 2, 3 and 3 digits."));
        return;
    }
    bool codeOk = false;
    const std::optional<std::uint32_t> code = serviceCodeToSend(codeOk);
    if (!codeOk) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        ui::say(m_language, "The service code must be a number."));
        return;
    }
    const QString joined = Edit3->text() + Edit4->text() + Edit5->text();
    if (joined != m_currentNumber &&
        !ui::askDestructive(
            this, ui::BoxFamily::Bt,
            ui::say(m_language,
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
                ui::showWarning(
                    this, ui::BoxFamily::Bt,
                    ui::say(m_language, "The service code was not sent to the receiver."));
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
            ui::say(m_language, "\nThe fields show the settings the receiver last confirmed.");
        ui::showWarning(
            this, ui::BoxFamily::Bt,
            (outcome == HandshakeOutcome::LinkLost
                 ? ui::say(m_language,
                           "The link was lost. The receiver did not confirm the settings.")
                 : ui::say(m_language, "The receiver did not confirm the settings.")) +
                shown);
    }
    emit writeFinished(outcome);
}

} // namespace torvalink::receiver
