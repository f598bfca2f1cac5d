/*
 * Keeps the editor's transmitter table in baza_pilotow_offline and mirrors it into the list model
 * through refreshRows, which also rebuilds m_rowRecords so that each list row leads back to its
 * table index. Most edit paths commit a pending name edit first, change the table, then rebuild
 * the rows. Unsaved work is found by comparing the file text of the current table and panel
 * settings with the text captured by the last markSaved. Compare and Send both run prepareSummary,
 * which checks the connection, compares the table with a copy of the receiver's table and fills
 * the summary dialog before it is shown.
 */
#include "offline/offline_editor_tab.h"

#include "offline/offline_file_dialogs.h"
#include "offline/offline_settings_panel.h"
#include "offline/online_copy.h"
#include "offline/online_save.h"
#include "offline/summary_dialog.h"
#include "receiver/management_window.h"
#include "receiver/online_editor_tab.h"
#include "receiver/receiver_connection.h"
#include "receiver/receiver_number_prompt.h"
#include "receiver/receiver_protocol.h"
#include "receiver/receiver_settings_panel.h"
#include "receiver/transmitter_list_model.h"
#include "receiver/transmitter_table_view.h"
#include "ui/core_message.h"
#include "ui/file_path.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/named_widget.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace torvalink::offline {

using receiver::ColumnKind;
using receiver::TransmitterListModel;
using ui::BoxFamily;
using ui::named;

OfflineEditorTab::OfflineEditorTab(receiver::ReceiverConnection& connection,
                                   receiver::OnlineEditorTab& online, QWidget* parent)
    : QWidget(parent), m_connection(connection), m_online(online) {
    setObjectName(QStringLiteral("offlineEditorTab"));
    // Parented to the tab, so Qt deletes the model together with the tab.
    m_model = new TransmitterListModel(TransmitterListModel::offlineColumns(), this);
    transmitterList =
        new receiver::TransmitterTableView(m_model, "ListView3", "ListViewEditor_offline", this);

    m_panel = new OfflineSettingsPanel(this);
    copyFromOnlineButton = named<QPushButton>(this, "Button15");
    loadFromDiskButton = named<QPushButton>(this, "Button12");
    saveToDiskButton = named<QPushButton>(this, "Button13");
    addTransmitterButton = named<QPushButton>(this, "Button9");
    newButton = named<QPushButton>(this, "Button10");
    compareButton = named<QPushButton>(this, "Button3");
    sendButton = named<QPushButton>(this, "Button11");
    // setAddTransmitter enables it once a non-empty dialog function is given.
    addTransmitterButton->setEnabled(false); // until the add-transmitter dialog is given
    m_numberPrompt = std::make_unique<receiver::ReceiverNumberPrompt>("TForm6");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(transmitterList, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_panel);
    side->addStretch(1);
    side->addWidget(compareButton);
    side->addWidget(sendButton);
    top->addLayout(side);
    layout->addLayout(top, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {copyFromOnlineButton, loadFromDiskButton, saveToDiskButton,
                           addTransmitterButton, newButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // A window of its own: its controls carry the same design names as some of
    // the management window's.
    m_summaryDialog = std::make_unique<SummaryDialog>(connection);
    // The dialog's signal is passed on as the tab's own transferFinished, which addOfflineEditor
    // uses to switch the window's page.
    connect(m_summaryDialog.get(), &SummaryDialog::transferFinished, this,
            &OfflineEditorTab::transferFinished);

    connect(copyFromOnlineButton, &QPushButton::clicked, this,
            &OfflineEditorTab::onCopyFromOnlineClicked);
    connect(loadFromDiskButton, &QPushButton::clicked, this,
            &OfflineEditorTab::onLoadFromDiskClicked);
    connect(saveToDiskButton, &QPushButton::clicked, this, &OfflineEditorTab::onSaveToDiskClicked);
    connect(addTransmitterButton, &QPushButton::clicked, this,
            &OfflineEditorTab::onAddTransmitterClicked);
    connect(newButton, &QPushButton::clicked, this, &OfflineEditorTab::onNewClicked);
    // Both buttons run the same comparison; only Send asks for the transfer, which also requires a
    // complete receiver number.
    connect(compareButton, &QPushButton::clicked, this, [this] { compare(false); });
    connect(sendButton, &QPushButton::clicked, this, [this] { compare(true); });
    // The online tab's save button is served here, because the file format and the save dialog
    // belong to the offline side.
    connect(&online, &receiver::OnlineEditorTab::saveToDiskRequested, this,
            &OfflineEditorTab::saveOnlineConfiguration);
    connect(transmitterList, &receiver::TransmitterTableView::blockToggled, this,
            &OfflineEditorTab::toggleBlocked);
    connect(transmitterList, &receiver::TransmitterTableView::deleteRequested, this,
            &OfflineEditorTab::askToDelete);
    // The list already shows the name as typed; the record takes it.
    connect(m_model, &TransmitterListModel::nameEdited, this, [this](int row) {
        // The list row is mapped through recordOfRow, since list rows and table records need not
        // be in the same order.
        baza_pilotow_offline[recordOfRow(row)].nazwa = m_model->rowAt(row).name.toStdString();
    });
    setLanguage(ui::Language::Polish);
    // Taken after the panel exists, so a fresh tab's empty table and panel are the baseline and
    // count as saved.
    markSaved();
}

OfflineEditorTab::~OfflineEditorTab() = default;

OfflineEditorTab* addOfflineEditor(receiver::ManagementWindow& window) {
    auto* tab = new OfflineEditorTab(window.connection(), *window.onlineEditor());
    window.setOfflineTab(tab);
    // The language is set once from the window and then kept in step through languageChanged.
    tab->setLanguage(window.language());
    QObject::connect(&window, &receiver::ManagementWindow::languageChanged, tab,
                     &OfflineEditorTab::setLanguage);
    // After a transfer the receiver is read again; its table is what to look at.
    QObject::connect(tab, &OfflineEditorTab::transferFinished, &window,
                     [&window] { window.PageControl1->setCurrentIndex(0); });
    return tab;
}

void OfflineEditorTab::setLanguage(ui::Language language) {
    m_language = language;
    m_model->setLanguage(language);
    m_panel->setLanguage(language);
    m_summaryDialog->setLanguage(language);
    copyFromOnlineButton->setText(ui::say(language, "Copy 'online'"));
    loadFromDiskButton->setText(ui::say(language, "Open"));
    saveToDiskButton->setText(ui::say(language, "Save"));
    addTransmitterButton->setText(ui::say(language, "Add transmitter"));
    m_numberPrompt->setLanguage(language);
    newButton->setText(ui::say(language, "Clear"));
    compareButton->setText(ui::say(language, "Compare to online"));
    sendButton->setText(ui::say(language, "Send"));
}

void OfflineEditorTab::refreshRows() {
    std::vector<receiver::TransmitterRow> rows;
    rows.reserve(baza_pilotow_offline.size());
    // The mapping is rebuilt on every refresh, so recordOfRow stays valid only until the table
    // changes again.
    m_rowRecords.resize(baza_pilotow_offline.size());
    for (std::size_t i = 0; i < baza_pilotow_offline.size(); ++i) {
        const Trecord_offline& r = baza_pilotow_offline[i];
        // Names as the receiver will store them, whatever a file or the programmer gave.
        rows.push_back(
            {r.lp, r.serial, QString::number(r.licznik),
             QString::fromStdString(receiver::textAsSent(r.nazwa, receiver::kNameLength)), r.zabl,
             r.zdal});
        m_rowRecords[i] = i;
    }
    // The list shows the table by position; records at one position keep table order.
    std::stable_sort(m_rowRecords.begin(), m_rowRecords.end(),
                     [this](std::size_t a, std::size_t b) {
                         return baza_pilotow_offline[a].lp < baza_pilotow_offline[b].lp;
                     });
    // The keyboard keeps its place in the list across the rebuild.
    const QModelIndex current = transmitterList->currentIndex();
    m_model->setRows(std::move(rows));
    // The row is clamped when the table shrank: with the cursor on row 4 and three rows left, it
    // moves to row 2.
    if (current.isValid() && m_model->rowCount() > 0)
        transmitterList->setCurrentIndex(
            m_model->index(std::min(current.row(), m_model->rowCount() - 1), current.column()));
}

void OfflineEditorTab::setTable(std::vector<Trecord_offline> table) {
    // A pending name edit is committed while m_rowRecords still describes the old table;
    // committing after the swap would write the name into a record of the new table, or past its
    // end.
    transmitterList->commitNameEdit();
    baza_pilotow_offline = std::move(table);
    refreshRows();
}

void OfflineEditorTab::offline_update(std::int32_t position, const QString& name, bool blocked) {
    // Only the first record at the position changes. With no record at that position the table
    // stays as it was, but the list is still rebuilt.
    for (Trecord_offline& r : baza_pilotow_offline) {
        if (r.lp == position) {
            r.nazwa = name.toStdString();
            r.zabl = blocked;
            break;
        }
    }
    refreshRows();
}

void OfflineEditorTab::offline_delete(std::int32_t position) {
    transmitterList->commitNameEdit();
    // Only the first record at the position is removed, even when more records share it.
    const auto it = std::find_if(baza_pilotow_offline.begin(), baza_pilotow_offline.end(),
                                 [position](const Trecord_offline& r) { return r.lp == position; });
    if (it != baza_pilotow_offline.end())
        baza_pilotow_offline.erase(it);
    refreshRows();
}

void OfflineEditorTab::toggleBlocked(int row) {
    transmitterList->commitNameEdit();
    // The row is a list row and is mapped to its record before the flag is flipped.
    Trecord_offline& r = baza_pilotow_offline[recordOfRow(row)];
    r.zabl = !r.zabl;
    refreshRows();
}

void OfflineEditorTab::askToDelete(int row) {
    transmitterList->commitNameEdit();
    // The commit happens before the question, so the row mapping used by the erase is still the
    // current one.
    if (!ui::askDestructive(this, BoxFamily::Bt, ui::say(m_language, "Delete transmitter?")))
        return;
    baza_pilotow_offline.erase(baza_pilotow_offline.begin() +
                               static_cast<std::ptrdiff_t>(recordOfRow(row)));
    refreshRows();
}

void OfflineEditorTab::setAddTransmitter(AddTransmitter add) {
    m_addTransmitter = std::move(add);
    addTransmitterButton->setEnabled(static_cast<bool>(m_addTransmitter));
}

void OfflineEditorTab::onAddTransmitterClicked() {
    if (!m_addTransmitter)
        return;
    transmitterList->commitNameEdit();
    // Asked only once the dialog found the programmer: without it nothing is
    // asked and the number fields stay as they are.
    const auto receiverNumber = [this]() -> std::optional<QString> {
        QString number = QString::fromStdString(joinNumberFields(m_panel->numberFields()));
        if (number.size() < 8) {
            m_numberPrompt->exec();
            // Closed by OK or by its close button alike: only a whole number counts.
            if (!m_numberPrompt->complete())
                return std::nullopt;
            number = m_numberPrompt->number();
            m_panel->setNumberFields(receiver::splitReceiverNumber(number.toStdString()));
        }
        // Once a number is settled, the panel's number can no longer be edited.
        m_panel->setNumberEditable(false);
        return number;
    };
    // The list is rebuilt only when the dialog reports that it changed the table.
    if (m_addTransmitter(baza_pilotow_offline, receiverNumber))
        refreshRows();
}

void OfflineEditorTab::onNewClicked() {
    if (!ui::askDestructive(
            this, BoxFamily::Bt,
            ui::say(m_language, "Current configuration will be deleted. Continue?")))
        return;
    // The table and panel are cleared before markSaved, so the empty editor becomes the saved
    // baseline.
    setTable({});
    m_panel->clear();
    markSaved();
}

SettingsForm OfflineEditorTab::onlineSettings() const {
    return m_online.settingsPanel()->form();
}

void OfflineEditorTab::saveOnlineConfiguration() {
    // Saved as SaveKind::Online, which makes offlineFileText leave out <rodzina>.
    saveConfigurationAs(&m_online, m_language,
                        onlineConfiguration(m_online.onlineTable().records(),
                                            fileSettings(m_online.settingsPanel()->padForFile())),
                        SaveKind::Online);
}

void OfflineEditorTab::onCopyFromOnlineClicked() {
    if (!ui::askDestructive(this, BoxFamily::Bt,
                            ui::say(m_language, "Current configuration will be deleted. Continue?",
                                    "offline_editor_tab")))
        return;
    // The receiver's settings are shown and its number locked before the receiver's records,
    // converted by offlineCopy, replace the table.
    m_panel->showSettings(onlineSettings());
    m_panel->setNumberEditable(false);
    setTable(offlineCopy(m_online.onlineTable().records()));
    // A copy of the receiver can be taken again: only edits after it are unsaved work.
    markSaved();
}

std::string OfflineEditorTab::contentText() const {
    // Built with the same writer as a save, of kind Offline, so any change to the table or to the
    // panel's file settings, <rodzina> included, changes the text.
    OfflineConfiguration config;
    config.transmitters = baza_pilotow_offline;
    config.settings = m_panel->fileSettings();
    return offlineFileText(config, SaveKind::Offline);
}

void OfflineEditorTab::markSaved() {
    m_savedText = contentText();
}

bool OfflineEditorTab::hasUnsavedEdits() const {
    // Edits undone back to the saved state give the same text again and do not count as unsaved.
    return contentText() != m_savedText;
}

void OfflineEditorTab::onLoadFromDiskClicked() {
    // Committed first so that a name still being typed counts in hasUnsavedEdits.
    transmitterList->commitNameEdit();
    if (hasUnsavedEdits() &&
        !ui::askDestructive(this, BoxFamily::Bt,
                            ui::say(m_language,
                                    "Unsaved changes of the offline configuration will be lost. "
                                    "Continue?")))
        return;
    const QString file = ui::chooseOpenFile(this, ui::say(m_language, "Open"), lastOfflineFolder(),
                                            QStringLiteral("torvalink (*.tvl)"));
    // An empty path means the dialog was cancelled.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // The whole file is read first: a broken one changes nothing here.
    auto loaded = loadOfflineFile(ui::toPath(file));
    if (!loaded) {
        ui::showWarning(this, BoxFamily::Bt,
                        ui::say(m_language, "Cannot open the file:\n") +
                            ui::coreMessage(loaded.error(), m_language));
        return;
    }
    setTable(std::move(loaded->transmitters));
    // A file without <set> leaves the panel's settings as they were, and markSaved then takes
    // those settings into the baseline.
    if (loaded->settings) {
        m_panel->showSettings(settingsForm(*loaded->settings));
        m_panel->setNumberEditable(false);
    }
    markSaved();
}

void OfflineEditorTab::onSaveToDiskClicked() {
    transmitterList->commitNameEdit();
    // The number is padded before the settings are taken, so the file and the saved baseline both
    // hold the padded number.
    m_panel->padNumber();
    OfflineConfiguration config;
    config.transmitters = baza_pilotow_offline;
    config.settings = m_panel->fileSettings();
    // A save that fails or is cancelled leaves the edits counted as unsaved.
    if (saveConfigurationAs(this, m_language, config, SaveKind::Offline))
        markSaved();
}

void OfflineEditorTab::compare(bool transfer) {
    // One transfer at a time: its summary must stay as it is until it ends.
    if (m_summaryDialog->transferRunning())
        return;
    // The dialog is modal; exec returns only when it is closed.
    if (prepareSummary(transfer))
        m_summaryDialog->exec();
}

bool OfflineEditorTab::prepareSummary(bool transfer) {
    transmitterList->commitNameEdit();
    // The checks run in this order and stop at the first failure; the receiver number is checked
    // only for a transfer.
    if (!m_connection.isOpen()) {
        ui::showWarning(this, BoxFamily::Bt,
                        transfer ? ui::say(m_language, "Not connected to receiver")
                                 : ui::say(m_language, "Not connected!"));
        return false;
    }
    if (!m_connection.onlineDataPresent()) {
        ui::showWarning(this, BoxFamily::Bt,
                        transfer ? ui::say(m_language, "Connection problem, please reconnect.")
                                 : ui::say(m_language, "Connection problem, please reconnect"));
        return false;
    }
    if (transfer && !receiver::numberFieldsComplete(m_panel->numberFields())) {
        ui::showWarning(this, BoxFamily::Bt, ui::say(m_language, "Type receiver number."));
        return false;
    }
    // The receiver's table is converted into offline records, so both sides are compared in the
    // same form.
    const std::vector<Trecord_offline> online = offlineCopy(m_online.onlineTable().records());
    // The offline table is passed as a mutable span because the comparison sets and clears its
    // bylo marks. The result is kept in a member because the dialog is given a pointer to it, and
    // compare refuses a new run while a transfer is using it.
    baza_pilotow_zestawienie = compareWithReceiver(baza_pilotow_offline, online);
    m_summaryDialog->setSummary(&baza_pilotow_zestawienie, onlineSettings(), m_panel->form(),
                                m_connection.serviceCodeRead());
    m_summaryDialog->setTransferMode(transfer);
    return true;
}

} // namespace torvalink::offline
