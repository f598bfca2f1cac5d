#pragma once

// "Offline edytor": a receiver configuration held away from the receiver —
// the offline table and its list, the settings panel, files, the copy from
// the receiver, and the comparison and transfer through the summary dialog.

#include "offline/comparison.h"
#include "ui/language.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace torvalink::receiver {
class ManagementWindow;
class OnlineEditorTab;
class ReceiverConnection;
class ReceiverNumberPrompt;
class TransmitterListModel;
class TransmitterTableView;
} // namespace torvalink::receiver

namespace torvalink::offline {

class OfflineSettingsPanel;
class SummaryDialog;

class OfflineEditorTab : public QWidget {
    Q_OBJECT

public:
    OfflineEditorTab(receiver::ReceiverConnection& connection, receiver::OnlineEditorTab& online,
                     QWidget* parent = nullptr);
    ~OfflineEditorTab() override;

    void setLanguage(ui::Language language);

    const std::vector<Trecord_offline>& table() const { return baza_pilotow_offline; }
    // Replaces the table and its list (a load, a copy, the add-transmitter dialog).
    void setTable(std::vector<Trecord_offline> table);

    // Sets name and blocked flag of the first record at that position.
    void offline_update(std::int32_t position, const QString& name, bool blocked);
    // Removes the first record at that position and its row.
    void offline_delete(std::int32_t position);

    // The add-transmitter dialog: it checks for the programmer first, then
    // takes the eight-digit receiver number from `number` (none: it does not
    // open), opens on the table and answers whether it changed the table.
    // Until it is given, "Dadaj pilota" stays disabled.
    using ReceiverNumberSource = std::function<std::optional<QString>()>;
    using AddTransmitter = std::function<bool(std::vector<Trecord_offline>& table,
                                              const ReceiverNumberSource& number)>;
    void setAddTransmitter(AddTransmitter add);
    receiver::ReceiverNumberPrompt* numberPrompt() const { return m_numberPrompt.get(); }

    // A file that cannot be read leaves the editor as it was.
    void onLoadFromDiskClicked(); // "Wczytaj z dysku"
    void onSaveToDiskClicked();   // "Zapisz na dysk"

    // Checks the preconditions (and says which failed), compares and fills
    // the summary dialog for viewing or for the transfer, without showing it.
    bool prepareSummary(bool transfer);

    Comparison& summary() { return baza_pilotow_zestawienie; }
    SummaryDialog* summaryDialog() const { return m_summaryDialog.get(); }
    OfflineSettingsPanel* settingsPanel() const { return m_panel; }
    receiver::TransmitterListModel* model() const { return m_model; }

    receiver::TransmitterTableView* transmitterList;
    QPushButton* copyFromOnlineButton; // "Kopiuj z Online"
    QPushButton* loadFromDiskButton;   // "Wczytaj z dysku"
    QPushButton* saveToDiskButton;     // "Zapisz na dysk"
    QPushButton* addTransmitterButton; // "Dadaj pilota"
    QPushButton* newButton;            // "Nowy"
    QPushButton* compareButton;        // "Porównaj z online"
    QPushButton* sendButton;           // "Wyślij"

signals:
    // The transfer ended; the window goes back to its first tab.
    void transferFinished(bool complete);

private:
    void onAddTransmitterClicked();
    void onNewClicked();
    void onCopyFromOnlineClicked();
    void compare(bool transfer);
    void toggleBlocked(int row);
    void askToDelete(int row);
    void refreshRows();
    std::size_t recordOfRow(int row) const { return m_rowRecords[static_cast<std::size_t>(row)]; }
    SettingsForm onlineSettings() const;
    // "Zapisz na dysk" of the online tab: the receiver's table and settings as a file.
    void saveOnlineConfiguration();
    // The editor as a file would hold it; compared with the last load, save,
    // "Nowy" or copy to tell whether a load would lose typed work.
    std::string contentText() const;
    void markSaved();
    bool hasUnsavedEdits() const;

    receiver::ReceiverConnection& m_connection;
    receiver::OnlineEditorTab& m_online;
    std::vector<Trecord_offline> baza_pilotow_offline;
    Comparison baza_pilotow_zestawienie;
    std::vector<std::size_t> m_rowRecords; // record index of each list row
    receiver::TransmitterListModel* m_model;
    OfflineSettingsPanel* m_panel;
    std::unique_ptr<SummaryDialog> m_summaryDialog;
    std::unique_ptr<receiver::ReceiverNumberPrompt>
        m_numberPrompt; // a window of its own, like SummaryDialog
    AddTransmitter m_addTransmitter;
    std::string m_savedText;
    ui::Language m_language = ui::Language::Polish;
};

// Builds the offline editor of a management window on its connection and
// online editor, in the window's offline tab, speaking the window's language.
OfflineEditorTab* addOfflineEditor(receiver::ManagementWindow& window);

} // namespace torvalink::offline
