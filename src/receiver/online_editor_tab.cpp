/*
 * Keeps the receiver's transmitter table in two places: OnlineTable m_table holds every Trecord
 * field, and TransmitterListModel holds the rows on display. Each reply from the connection
 * updates both. Renaming or blocking in the view changes the model first, then
 * send_transmitter_edit updates m_table and sends an edit frame. A delete only sends a request;
 * the row disappears when removeTransmitter gets the receiver's report. Disconnecting clears both
 * copies and the settings panel.
 */
#include "receiver/online_editor_tab.h"

#include "receiver/receiver_commands.h"
#include "receiver/receiver_connection.h"
#include "receiver/receiver_settings_panel.h"
#include "receiver/transmitter_list_model.h"
#include "receiver/transmitter_table_view.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/named_widget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvalink::receiver {

using ui::named;

namespace {

// The display row leaves out the mask; the counter text and the name are converted from UTF-8.
TransmitterRow rowOf(const Trecord& r) {
    return {r.lp,   r.serial, QString::fromStdString(r.licznik), QString::fromStdString(r.nazwa),
            r.zabl, r.zdal};
}

} // namespace

OnlineEditorTab::OnlineEditorTab(ReceiverConnection& connection, QWidget* parent)
    : QWidget(parent), m_connection(connection) {
    setObjectName(QStringLiteral("TabSheet1"));
    m_model = new TransmitterListModel(TransmitterListModel::onlineColumns(), this);
    transmitterList = new TransmitterTableView(m_model, "ListView1", "nameEditor", this);
    saveToDiskButton = named<QPushButton>(this, "Button18");
    m_panel = new ReceiverSettingsPanel(connection, this);

    auto* tableColumn = new QVBoxLayout;
    tableColumn->addWidget(transmitterList, 1);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(saveToDiskButton);
    saveRow->addStretch(1);
    tableColumn->addLayout(saveRow);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(tableColumn, 1);
    layout->addWidget(m_panel);

    connect(transmitterList, &TransmitterTableView::blockToggled, this,
            &OnlineEditorTab::toggleBlocked);
    connect(transmitterList, &TransmitterTableView::deleteRequested, this,
            &OnlineEditorTab::askToDelete);
    // Sent even when the name is unchanged.
    connect(m_model, &TransmitterListModel::nameEdited, this, [this](int row) {
        // The row is read back from the model after the edit, so the name sent is the stored one.
        const TransmitterRow& edited = m_model->rowAt(row);
        send_transmitter_edit(edited.position, edited.name, edited.blocked);
    });
    connect(saveToDiskButton, &QPushButton::clicked, this, &OnlineEditorTab::onSaveToDiskClicked);
    connect(m_panel, &ReceiverSettingsPanel::settingsWriteStarted, this,
            &OnlineEditorTab::settingsWriteStarted);
    connect(m_panel, &ReceiverSettingsPanel::settingsConfirmed, this,
            &OnlineEditorTab::settingsConfirmed);
    // This call comes last because it reaches the model and the panel, which exist only from this
    // point.
    setLanguage(ui::Language::Polish);
}

void OnlineEditorTab::setLanguage(ui::Language language) {
    m_language = language;
    m_model->setLanguage(language);
    m_panel->setLanguage(language);
    saveToDiskButton->setText(ui::say(language, "Save"));
}

void OnlineEditorTab::showReceiverInfo(const ReceiverInfo& info) {
    m_panel->showReceiverInfo(info);
}

void OnlineEditorTab::showServiceCode(const ServiceCode& code) {
    m_panel->showServiceCode(code);
}

void OnlineEditorTab::showTransmitterRecord(const TransmitterRecord& record) {
    const Trecord r = recordOf(record);
    // m_table and the model are both updated, so send_transmitter_edit can find this position
    // later.
    m_table.store_transmitter(r);
    const bool added = m_model->setRow(rowOf(r));
    // A position already listed is only refreshed, and the count stays the same.
    if (!added) {
        emit transmitterRowUpdated(r.lp);
        return;
    }
    // New positions that arrive during the first download are not announced, so only additions
    // made after loading reach the history.
    if (m_connection.tableLoaded())
        emit transmitterAdded(r.lp, r.serial);
    m_panel->showCount(m_model->rowCount());
}

void OnlineEditorTab::removeTransmitter(const TransmitterDeleted& deleted) {
    // A position not in m_table is ignored there; the model removes it by position too.
    m_table.remove_transmitter(deleted.position);
    m_model->removePosition(deleted.position);
    m_panel->showCount(m_model->rowCount());
}

void OnlineEditorTab::setConnected(bool connected) {
    if (!connected) {
        // An open name edit is committed before the rows it belongs to are cleared.
        transmitterList->commitNameEdit();
        m_table.clear();
        m_model->clear();
        m_panel->reset();
    }
    m_panel->setConnected(connected);
}

void OnlineEditorTab::send_transmitter_edit(std::int32_t position, const QString& name,
                                            bool blocked) {
    // A position missing from m_table sends nothing. The serial and remote flag come from the
    // stored record, not from the caller.
    Trecord* record = m_table.find(position);
    if (!record)
        return;
    record->nazwa = name.toStdString();
    record->zabl = blocked;
    EditTransmitter edit;
    // The position is narrowed to the 16 bits the frame carries.
    edit.position = static_cast<std::uint16_t>(record->lp);
    edit.serial = static_cast<std::uint32_t>(record->serial);
    edit.blocked = record->zabl;
    edit.remote = record->zdal;
    edit.name = record->nazwa;
    m_connection.send(encode(edit));
}

void OnlineEditorTab::odbiornik_delete(std::int32_t position) {
    m_connection.sendDelete(static_cast<std::uint16_t>(position));
}

void OnlineEditorTab::toggleBlocked(int row) {
    // A pending name edit is committed first, so the frame carries the current name together with
    // the flipped flag.
    transmitterList->commitNameEdit();
    TransmitterRow edited = m_model->rowAt(row);
    edited.blocked = !edited.blocked;
    m_model->setRow(edited);
    send_transmitter_edit(edited.position, edited.name, edited.blocked);
}

// The position is read before the question appears, because the dialog lets other replies change
// the rows while it is open.
void OnlineEditorTab::askToDelete(int row) {
    transmitterList->commitNameEdit();
    const std::int32_t position = m_model->rowAt(row).position;
    if (ui::askDestructive(this, ui::BoxFamily::Bt, ui::say(m_language, "Delete transmitter?"),
                           ui::BoxIcon::Warning))
        odbiornik_delete(position); // the row goes when the receiver reports it deleted
}

void OnlineEditorTab::onSaveToDiskClicked() {
    if (!m_connection.isOpen()) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        ui::say(m_language, "Not connected!", "online_editor_tab"));
        return;
    }
    // A table that stopped short would be saved as if it were the receiver's whole.
    if (!m_connection.downloadComplete() &&
        !ui::askDestructive(
            this, ui::BoxFamily::Bt,
            ui::say(m_language, "Only %1 of %2 transmitters were downloaded: the configuration is "
                                "incomplete. Save it anyway?")
                .arg(m_connection.downloadedTransmitters())
                .arg(m_connection.announcedTransmitters()),
            ui::BoxIcon::Warning))
        return;
    emit saveToDiskRequested();
}

} // namespace torvalink::receiver
