#pragma once

// "Informacje - sterownik": the receiver's settings as read (description,
// table size, receiver number, relay modes, entry numbers, service code),
// editable after "Edytuj" and sent with "Wyślij" as a settings write that
// waits for the receiver's answer.

#include "receiver/receiver_replies.h"
#include "receiver/settings_form.h"
#include "receiver/write_handshake.h"
#include "ui/language.h"

#include <QGroupBox>
#include <QPointer>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace torvalink::receiver {

class ReceiverConnection;
class SettingsFormWidget;
class WriteTransaction;

class ReceiverSettingsPanel : public QGroupBox {
    Q_OBJECT

public:
    ReceiverSettingsPanel(ReceiverConnection& connection, QWidget* parent = nullptr);

    void setLanguage(ui::Language language);

    void showReceiverInfo(const ReceiverInfo& info);
    void showServiceCode(const ServiceCode& code);
    void showCount(int transmitters);
    // Empties the description, count and number fields and locks the panel;
    // relays and service code keep what they show.
    void reset();
    void setConnected(bool connected);

    // The receiver number last read or sent, the three fields joined.
    const QString& currentNumber() const { return m_currentNumber; }
    // The settings as the fields show them, or nothing when the number is incomplete.
    std::optional<ReceiverSettings> settingsInFields() const;
    // The fields as they stand.
    SettingsForm form() const;
    bool writing() const;
    // The settings for a file saved from the receiver: the number fields are
    // padded with zeros in place first, as the file takes eight digits.
    SettingsForm padForFile();

    QWidget* formPanel;         // the form and the Send and Cancel buttons
    QLineEdit* descriptionEdit; // description
    QLineEdit* countEdit;       // table size, read only
    QLineEdit* numberFirstEdit; // receiver number, 2 + 3 + 3 digits
    QLineEdit* numberMiddleEdit;
    QLineEdit* numberLastEdit;
    QComboBox* relay1ModeCombo; // relay 1 mode
    QSpinBox* relay1TimeSpin;
    QComboBox* relay2ModeCombo; // relay 2 mode
    QSpinBox* relay2TimeSpin;
    QSpinBox* relay1EntrySpin; // entry number of relay 1
    QSpinBox* relay2EntrySpin;
    QLineEdit* serviceCodeEdit; // service code
    QPushButton* sendButton;    // "Wyślij"
    QPushButton* cancelButton;  // "Anuluj"
    QPushButton* editButton;    // "Edytuj"

signals:
    // A settings write is going out for this number (the history follows it).
    void settingsWriteStarted(const QString& number);
    // The receiver confirmed the settings: the caption shows number and description.
    void settingsConfirmed(const QString& number, const QString& description);
    void writeFinished(torvalink::receiver::HandshakeOutcome outcome);

private:
    void onEditClicked();
    void onSendClicked();
    void onCancelClicked();
    // Fills the fields with settings the receiver holds (read or confirmed).
    void showSettings(const ReceiverSettings& settings);
    void writeDone(HandshakeOutcome outcome, const ReceiverSettings& settings,
                   std::optional<std::uint32_t> code);
    std::optional<std::uint32_t> serviceCodeToSend(bool& valid) const;

    ReceiverConnection& m_connection;
    SettingsFormWidget* m_form;
    QPointer<WriteTransaction> m_write;
    QString m_currentNumber;
    // What the receiver last reported or confirmed, since the port opened.
    std::optional<ReceiverSettings> m_confirmed;
    std::optional<std::uint32_t> m_confirmedCode;
    ui::Language m_language = ui::Language::Polish;
    bool m_connected = false;
    bool m_serviceCodeTyped = false; // typed since the port opened
};

} // namespace torvalink::receiver
