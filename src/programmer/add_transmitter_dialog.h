#pragma once

// AddTransmitterDialog ("Dodaj pilota"): listens through its own programmer link, tells
// which transmitter was pressed, proposes its position in the receiver's
// offline table, and on "Dodaj" puts it there. The offline editor opens it
// with its table and shows the table again when tableChanged() comes.

#include "programmer/add_transmitter.h"
#include "programmer/cipher_buffers.h"
#include "programmer/programmer_services.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace torvalink::programmer {

class ProgrammerLink;

class AddTransmitterDialog : public QDialog {
    Q_OBJECT

public:
    AddTransmitterDialog(const ProgrammerServices& services, QWidget* parent);
    ~AddTransmitterDialog() override;

    // Opens the dialog modally on `table`, with its own link to the programmer
    // for as long as it is open. The programmer is checked first: without it
    // the dialog warns and does not open, and `numer` is not asked for the
    // receiver number (eight digits; none: it does not open). Returns whether
    // the table was changed.
    bool open(std::vector<offline::Trecord_offline>& table,
              const std::function<std::optional<QString>()>& numer);
    bool open(std::vector<offline::Trecord_offline>& table, const QString& numer);

    bool JestProgramator() const;
    QString numer_odbiornika;

    void onListenClicked();
    void onCloseClicked();
    void onAddClicked();

signals:
    // A record of the table was changed or appended (its index).
    void tableChanged(std::size_t index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ReceiveUsb(const ReceivedCodeBytes& code);
    void showHeard(const HeardTransmitter& heard);
    void showOtherReceivers(const ReceivedCodeBytes& code);
    void znajdz_numer();
    void setListening(bool listening);
    void warnSeveralButtons();
    QString say(const char* english, const char* disambiguation = nullptr) const;

    ProgrammerServices m_services;
    ProgrammerLink* CurrentDevice = nullptr;
    std::optional<CipherBuffers> m_cipher;
    std::vector<offline::Trecord_offline>* m_table = nullptr;
    std::optional<HeardTransmitter> m_heard;
    ReceivedCodeBytes m_previous{}; // never cleared: a repeat is not heard twice
    bool m_listening = false;
    bool m_changed = false;

    QLabel* typeLabel = nullptr;
    QLabel* typeValue = nullptr;
    QLabel* serialLabel = nullptr;
    QLabel* serialValue = nullptr;
    QLabel* keycodeLabel = nullptr;
    QLabel* keycodeValue = nullptr;
    QLabel* counterLabel = nullptr;
    QLabel* counterValue = nullptr;
    QLabel* transmitterNumberLabel = nullptr;
    QLabel* otherReceiversLabel = nullptr; // other receivers a remote code fits
    QLineEdit* transmitterNumberEdit = nullptr;
    QLabel* relayLabel = nullptr;
    QRadioButton* relay1Radio = nullptr;
    QRadioButton* relay2Radio = nullptr;
    QLabel* infoLabel = nullptr;
    QLineEdit* infoEdit = nullptr;
    QPushButton* listenButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* closeButton = nullptr;
};

} // namespace torvalink::programmer
