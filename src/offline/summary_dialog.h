#pragma once

// SummaryDialog, "Zestawienie": the result of a comparison (settings before and
// after, one list per kind of change) and, opened from "Wyślij", the
// transfer that writes the offline configuration into the receiver.

#include "offline/comparison.h"
#include "offline/transfer_report.h"
#include "ui/language.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace torvalink::receiver {
class ReceiverConnection;
class SettingsFormWidget;
} // namespace torvalink::receiver

namespace torvalink::offline {

class OfflineTransfer;
class SummaryListDelegate;
class SummaryListModel;

class SummaryDialog : public QDialog {
    Q_OBJECT

public:
    explicit SummaryDialog(receiver::ReceiverConnection& connection, QWidget* parent = nullptr);

    void setLanguage(ui::Language language);
    // Viewing mode hides the transfer controls and the "Nie zmieniaj" columns.
    void setTransferMode(bool transfer);
    bool transferMode() const { return m_transfer; }

    // The summary stays owned by the caller and must outlive the showing;
    // `current` is the receiver's settings, `next` the offline ones.
    // `serviceCodeRead`: the current service code came from the receiver.
    void setSummary(Comparison* summary, const SettingsForm& current, const SettingsForm& next,
                    bool serviceCodeRead);

    // A transfer is going on: the dialog stays open until it ends or is stopped.
    bool transferRunning() const;

    // The last transfer's result rows (empty before the first).
    const std::vector<TransferResultRow>& lastResults() const { return m_results; }

    QTabWidget* pages;
    QWidget* settingsTab;
    std::array<QWidget*, 4> tabs;     // TabSheet1..TabSheet4
    std::array<QTableView*, 4> lists; // ListView1..ListView4
    QCheckBox* skipSettingsCheck;     // "Pomiń zmianę ustawień"
    QGroupBox* currentBox;            // "Aktualne ustawienia"
    QGroupBox* newBox;                // "Nowe ustawienia", coloured where it differs
    receiver::SettingsFormWidget* currentGroup;
    receiver::SettingsFormWidget* newGroup;
    QPushButton* continueButton; // "Kontynuuj"
    QPushButton* cancelButton;   // "Anuluj"
    QPushButton* stopButton;     // stops a transfer after its current command
    QProgressBar* progressBar;

signals:
    // The transfer ended (the dialog has closed and the reconnect started).
    void transferFinished(bool complete);

public slots:
    // Escape and the close button cannot leave a transfer that is going on.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void onContinueClicked();
    void listClicked(std::size_t list, const QModelIndex& index);
    void transferDone(bool complete);
    void updateTabCaptions();

    receiver::ReceiverConnection& m_connection;
    std::array<SummaryListModel*, 4> m_models;
    SummaryListDelegate* m_delegate;
    Comparison* m_summary = nullptr;
    SettingsForm m_current;
    SettingsForm m_next;
    bool m_serviceCodeRead = false;
    QPointer<OfflineTransfer> m_run;
    std::vector<TransferResultRow> m_results;
    bool m_transfer = false;
    ui::Language m_language = ui::Language::Polish;
};

} // namespace torvalink::offline
