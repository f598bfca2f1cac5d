#pragma once

// ReceiverConfigDialog ("Konfiguracja obiektu"): changes a receiver's settings by radio
// through the main window's programmer, keeps the default PIN, starts the
// programs of the USB receiver model and leads to receiver management.

#include "programmer/configuration_sender.h"
#include "programmer/programmer_services.h"
#include "programmer/receiver_config_pages.h"

#include <QDialog>
#include <optional>

namespace torvalink::programmer {

class ReceiverConfigDialog : public QDialog {
    Q_OBJECT

public:
    // Settings value under the program key: 1 shows the receiver-management
    // page (the default), 0 hides it.
    static constexpr auto kBtPageSetting = "bt_page";

    ReceiverConfigDialog(const ProgrammerServices& services, QWidget* parent);

    // Opens the dialog modally with its fields at their defaults and the
    // default PIN (the main window's "Konfiguracja obiektu").
    void open();
    // The opening sequence without showing the dialog.
    void prepare();

    void onSendClicked();
    void onSetDefaultPinClicked();
    void onBluetoothClicked();
    void onUsbClicked();
    void onUsbWithLogClicked();
    // Ignored while a sending runs: its frames are already on their way.
    void reject() override;

    const ReceiverConfigControls& controls() const { return c; }
    // What the programmer acknowledged during the last sending.
    const std::optional<ConfigurationSender::Outcome>& lastOutcome() const { return m_outcome; }

signals:
    // "Konfiguracja TorvaLink_BT": the receiver management window is wanted.
    void receiverManagementRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void onPageChanged();
    void followProgrammer();
    void setModeLegends();
    void fillReceiverLists();
    void applyEnglishTexts();
    void refuse(const char* key);
    void reportOutcome(const ConfigurationSender::Outcome& outcome);
    void startUsbProgram(const QString& name);
    QString say(const char* english, const char* disambiguation = nullptr) const;
    QString modeText(int mode) const;

    ProgrammerServices m_services;
    ReceiverConfigControls c;
    ConfigurationSender* m_sender = nullptr;
    std::optional<ConfigurationSender::Outcome> m_outcome;
};

} // namespace torvalink::programmer
