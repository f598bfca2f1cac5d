#pragma once

// The first tab of the management window: the receiver's transmitter table
// as read (rename, block, delete straight in the receiver) and the settings
// panel. Fed by the connection's replies.

#include "receiver/online_table.h"
#include "receiver/receiver_replies.h"
#include "ui/language.h"

#include <QWidget>

class QPushButton;

namespace torvalink::receiver {

class ReceiverConnection;
class ReceiverSettingsPanel;
class TransmitterListModel;
class TransmitterTableView;

class OnlineEditorTab : public QWidget {
    Q_OBJECT

public:
    OnlineEditorTab(ReceiverConnection& connection, QWidget* parent = nullptr);

    void setLanguage(ui::Language language);

    // Replies of the connection.
    void showReceiverInfo(const ReceiverInfo& info);
    void showServiceCode(const ServiceCode& code);
    void showTransmitterRecord(const TransmitterRecord& record);
    void removeTransmitter(const TransmitterDeleted& deleted);
    // Port opened or closed; closing empties the table and the fields.
    void setConnected(bool connected);

    // Stores the name and blocked flag and sends them; a position that is
    // not in the table changes only its row.
    void send_transmitter_edit(std::int32_t position, const QString& name, bool blocked);
    void odbiornik_delete(std::int32_t position);

    const OnlineTable& onlineTable() const { return m_table; }
    TransmitterListModel* model() const { return m_model; }
    ReceiverSettingsPanel* settingsPanel() const { return m_panel; }

    TransmitterTableView* transmitterList;
    QPushButton* saveToDiskButton; // "Zapisz na dysk"

signals:
    // A new position came after the table had loaded (the history logs it).
    void transmitterAdded(std::int32_t position, std::int32_t serial);
    // A known position was reported again.
    void transmitterRowUpdated(std::int32_t position);
    void settingsWriteStarted(const QString& number);
    void settingsConfirmed(const QString& number, const QString& description);
    // "Zapisz na dysk" found the table whole (or the user took it as it is):
    // the receiver's configuration is to be saved to a file.
    void saveToDiskRequested();

private:
    void toggleBlocked(int row);
    void askToDelete(int row);
    void onSaveToDiskClicked();

    ReceiverConnection& m_connection;
    OnlineTable m_table;
    TransmitterListModel* m_model;
    ReceiverSettingsPanel* m_panel;
    ui::Language m_language = ui::Language::Polish;
};

} // namespace torvalink::receiver
