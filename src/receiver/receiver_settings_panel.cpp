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
    formPanel = m_form;
    descriptionEdit = m_form->description;
    countEdit = m_form->count;
    numberFirstEdit = m_form->number[0];
    numberMiddleEdit = m_form->number[1];
    numberLastEdit = m_form->number[2];
    relay1ModeCombo = m_form->mode[0];
    relay2ModeCombo = m_form->mode[1];
    relay1TimeSpin = m_form->time[0];
    relay2TimeSpin = m_form->time[1];
    relay1EntrySpin = m_form->entry[0];
    relay2EntrySpin = m_form->entry[1];
    serviceCodeEdit = m_form->serviceCode;
    connect(serviceCodeEdit, &QLineEdit::textEdited, this, [this] { m_serviceCodeTyped = true; });

    sendButton = named<QPushButton>(formPanel, "Button4");
    sendButton->setDefault(true);
    cancelButton = named<QPushButton>(formPanel, "Button5");
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch(1);
    panelButtons->addWidget(sendButton);
    panelButtons->addWidget(cancelButton);
    m_form->grid()->addLayout(panelButtons, m_form->grid()->rowCount(), 0, 1, 2);

    editButton = named<QPushButton>(this, "Button2");
    outer->addWidget(formPanel);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(editButton);
    editRow->addStretch(1);
    outer->addLayout(editRow);
    outer->addStretch(1);

    connect(editButton, &QPushButton::clicked, this, &ReceiverSettingsPanel::onEditClicked);
    connect(sendButton, &QPushButton::clicked, this, &ReceiverSettingsPanel::onSendClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ReceiverSettingsPanel::onCancelClicked);
    connect(descriptionEdit, &QLineEdit::returnPressed, sendButton, &QPushButton::click);

    setLanguage(ui::Language::Polish);
    relay1ModeCombo->setCurrentIndex(kBistable);
    relay2ModeCombo->setCurrentIndex(kBistable);
    reset();
}

void ReceiverSettingsPanel::setLanguage(ui::Language language) {
    m_language = language;
    setTitle(ui::say(language, "Receiver info"));
    m_form->setLanguage(language);
    editButton->setText(ui::say(language, "Edit"));
    sendButton->setText(ui::say(language, "Send"));
    cancelButton->setText(ui::say(language, "Cancel"));
}

void ReceiverSettingsPanel::showReceiverInfo(const ReceiverInfo& info) {
    countEdit->setText(QString::number(info.positions));
    showSettings(settingsWithinRange(info.settings));
}

void ReceiverSettingsPanel::showSettings(const ReceiverSettings& s) {
    m_confirmed = s;
    SettingsForm form = settingsForm(s);
    form.serviceCode = serviceCodeEdit->text().toStdString(); // read on its own
    m_form->showForm(form);
    m_currentNumber = QString::fromStdString(joinNumberFields(form.numer));
}

void ReceiverSettingsPanel::showServiceCode(const ServiceCode& code) {
    m_confirmedCode = code.value;
    serviceCodeEdit->setText(QString::number(code.value));
}

void ReceiverSettingsPanel::showCount(int transmitters) {
    countEdit->setText(QString::number(transmitters));
}

void ReceiverSettingsPanel::reset() {
    ui::ModifyControl(formPanel, false);
    editButton->setEnabled(false);
    for (QLineEdit* edit :
         {descriptionEdit, countEdit, numberFirstEdit, numberMiddleEdit, numberLastEdit})
        edit->clear();
    m_confirmed.reset();
    m_confirmedCode.reset();
    m_connected = false;
}

void ReceiverSettingsPanel::setConnected(bool connected) {
    m_connected = connected;
    m_serviceCodeTyped = false; // what the field shows came from another link
    editButton->setEnabled(connected && !writing());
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

void ReceiverSettingsPanel::onEditClicked() {
    ui::ModifyControl(formPanel, true);
}

void ReceiverSettingsPanel::onCancelClicked() {
    ui::ModifyControl(formPanel, false);
    editButton->setEnabled(m_connected);
}

void ReceiverSettingsPanel::onSendClicked() {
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
    const QString joined =
        numberFirstEdit->text() + numberMiddleEdit->text() + numberLastEdit->text();
    if (joined != m_currentNumber &&
        !ui::askDestructive(
            this, ui::BoxFamily::Bt,
            ui::say(m_language,
                    "You are trying to change receiver number. Automatic transmitters will "
                    "be deleted. Continue?"),
            ui::BoxIcon::Warning))
        return;

    m_currentNumber = joined;
    ui::ModifyControl(formPanel, false);
    editButton->setEnabled(false); // until the receiver has answered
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
    const std::uint32_t code = serviceCodeEdit->text().toUInt(&valid);
    return valid ? std::optional(code) : std::nullopt;
}

void ReceiverSettingsPanel::writeDone(HandshakeOutcome outcome, const ReceiverSettings& settings,
                                      std::optional<std::uint32_t> code) {
    editButton->setEnabled(m_connected);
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
            for (QLineEdit* edit :
                 {descriptionEdit, numberFirstEdit, numberMiddleEdit, numberLastEdit})
                edit->clear();
            m_currentNumber.clear();
        }
        serviceCodeEdit->setText(m_confirmedCode ? QString::number(*m_confirmedCode) : QString());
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
