#include "receiver/online_editor_tab.h"

#include "receiver/bt_text.h"
#include "receiver/receiver_commands.h"
#include "receiver/receiver_connection.h"
#include "receiver/receiver_settings_panel.h"
#include "receiver/stored_text_edit.h"
#include "receiver/transmitter_list_delegate.h"
#include "receiver/transmitter_list_keys.h"
#include "receiver/transmitter_list_model.h"
#include "ui/message_box.h"
#include "ui/named_widget.h"
#include "ui/table_keys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace torvalink::receiver {

using ui::named;

namespace {

TransmitterRow rowOf(const Trecord& r) {
    return {r.lp,   r.serial, QString::fromStdString(r.licznik), QString::fromStdString(r.nazwa),
            r.zabl, r.zdal};
}

} // namespace

OnlineEditorTab::OnlineEditorTab(ReceiverConnection& connection, QWidget* parent)
    : QWidget(parent), m_connection(connection) {
    setObjectName(QStringLiteral("TabSheet1"));
    m_model = new TransmitterListModel(TransmitterListModel::onlineColumns(), this);
    ListView1 = named<QTableView>(this, "ListView1");
    ListView1->setModel(m_model);
    ListView1->setItemDelegate(new TransmitterListDelegate(ListView1));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::makeTableOneTabStop(ListView1);
    ListView1->setShowGrid(true);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->verticalHeader()->setDefaultSectionSize(TransmitterListDelegate::kRowHeight);
    ListView1->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->defaultWidth(c) > 0)
            ListView1->setColumnWidth(c, m_model->defaultWidth(c));
    // The name takes whatever room the window gives; the marks keep their width.
    ListView1->horizontalHeader()->setSectionResizeMode(m_model->columnOf(ColumnKind::Name),
                                                        QHeaderView::Stretch);

    nameEditor = named<QLineEdit>(ListView1->viewport(), "nameEditor");
    showAsStored(nameEditor, kNameLength);
    nameEditor->hide();
    nameEditor->installEventFilter(this);
    ListView1->installEventFilter(this);

    Button18 = named<QPushButton>(this, "Button18");
    m_panel = new ReceiverSettingsPanel(connection, this);

    auto* tableColumn = new QVBoxLayout;
    tableColumn->addWidget(ListView1, 1);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(Button18);
    saveRow->addStretch(1);
    tableColumn->addLayout(saveRow);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(tableColumn, 1);
    layout->addWidget(m_panel);

    connect(ListView1, &QTableView::clicked, this, &OnlineEditorTab::ListView1Click);
    connect(ListView1, &QTableView::doubleClicked, this, &OnlineEditorTab::ListView1DblClick);
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { hideNameEditor(); });
    connect(Button18, &QPushButton::clicked, this, &OnlineEditorTab::Button18Click);
    connect(m_panel, &ReceiverSettingsPanel::settingsWriteStarted, this,
            &OnlineEditorTab::settingsWriteStarted);
    connect(m_panel, &ReceiverSettingsPanel::settingsConfirmed, this,
            &OnlineEditorTab::settingsConfirmed);
    setEnglishEdition(false);
}

void OnlineEditorTab::setEnglishEdition(bool anglik) {
    m_anglik = anglik;
    m_model->setEnglishEdition(anglik);
    m_panel->setEnglishEdition(anglik);
    Button18->setText(btText(anglik, "Zapisz na dysk", "Save"));
}

void OnlineEditorTab::showReceiverInfo(const ReceiverInfo& info) {
    m_panel->showReceiverInfo(info);
}

void OnlineEditorTab::showServiceCode(const ServiceCode& code) {
    m_panel->showServiceCode(code);
}

void OnlineEditorTab::showTransmitterRecord(const TransmitterRecord& record) {
    const Trecord r = recordOf(record);
    m_table.store_transmitter(r);
    const bool added = m_model->setRow(rowOf(r));
    if (!added) {
        emit transmitterRowUpdated(r.lp);
        return;
    }
    if (m_connection.tableLoaded())
        emit transmitterAdded(r.lp, r.serial);
    m_panel->showCount(m_model->rowCount());
}

void OnlineEditorTab::removeTransmitter(const TransmitterDeleted& deleted) {
    m_table.remove_transmitter(deleted.position);
    m_model->removePosition(deleted.position);
    hideNameEditor();
    m_panel->showCount(m_model->rowCount());
}

void OnlineEditorTab::setConnected(bool connected) {
    if (!connected) {
        hideNameEditor();
        m_table.clear();
        m_model->clear();
        m_panel->reset();
    }
    m_panel->setConnected(connected);
}

void OnlineEditorTab::send_transmitter_edit(std::int32_t position, const QString& name,
                                            bool blocked) {
    Trecord* record = m_table.find(position);
    if (!record)
        return;
    record->nazwa = name.toStdString();
    record->zabl = blocked;
    EditTransmitter edit;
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

void OnlineEditorTab::ListView1Click(const QModelIndex& index) {
    hideNameEditor();
    if (!index.isValid() || m_model->kindOf(index.column()) != ColumnKind::Blocked)
        return;
    TransmitterRow row = m_model->rowAt(index.row());
    row.blocked = !row.blocked;
    m_model->setRow(row);
    send_transmitter_edit(row.position, row.name, row.blocked);
}

bool OnlineEditorTab::ListView1KeyPress(int key) {
    return actOnTransmitterListKey(
        *ListView1, *m_model, key, [this](const QModelIndex& cell) { ListView1Click(cell); },
        [this](const QModelIndex& cell) { ListView1DblClick(cell); });
}

void OnlineEditorTab::ListView1DblClick(const QModelIndex& index) {
    if (!index.isValid()) {
        hideNameEditor();
        return;
    }
    switch (m_model->kindOf(index.column())) {
    case ColumnKind::Name:
        // Opened once the double click has been handled, so the view keeps no mouse grab.
        QMetaObject::invokeMethod(
            this, [this, row = index.row()] { openNameEditor(row); }, Qt::QueuedConnection);
        return;
    case ColumnKind::Delete: {
        hideNameEditor();
        const std::int32_t position = m_model->rowAt(index.row()).position;
        if (ui::askDestructive(
                this, ui::BoxFamily::Bt,
                btText(m_anglik, "Czy na pewno usunąć pilota z obiektu?", "Delete transmitter?"),
                ui::BoxIcon::Warning))
            odbiornik_delete(position); // the row goes when the receiver reports it deleted
        return;
    }
    default:
        hideNameEditor();
        return;
    }
}

void OnlineEditorTab::openNameEditor(int row) {
    if (row < 0 || row >= m_model->rowCount() || !isVisible())
        return;
    const int column = m_model->columnOf(ColumnKind::Name);
    const QModelIndex cell = m_model->index(row, column);
    ListView1->scrollTo(cell);
    nameEditor->setGeometry(ListView1->visualRect(cell));
    nameEditor->setText(m_model->rowAt(row).name);
    m_editedPosition = m_model->rowAt(row).position;
    nameEditor->show();
    nameEditor->setFocus();
    nameEditor->selectAll();
}

void OnlineEditorTab::hideNameEditor() {
    if (nameEditor->isVisible())
        nameEditor->hide(); // losing the focus commits the name
    commitName();
}

void OnlineEditorTab::commitName() {
    if (m_editedPosition < 0)
        return;
    const std::int32_t position = m_editedPosition;
    m_editedPosition = -1;
    const int row = m_model->rowOf(position);
    if (row < 0)
        return;
    TransmitterRow updated = m_model->rowAt(row);
    updated.name = nameEditor->text(); // already as the receiver will store it
    m_model->setRow(updated);
    // Sent even when the name is unchanged.
    send_transmitter_edit(position, updated.name, updated.blocked);
}

void OnlineEditorTab::Button18Click() {
    if (!m_connection.isOpen()) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        btText(m_anglik,
                               "Aktualna konfiguracja jest dostępna po połączeniu z obiektem!",
                               "Not connected!"));
        return;
    }
    // A table that stopped short would be saved as if it were the receiver's whole.
    if (!m_connection.downloadComplete() &&
        !ui::askDestructive(
            this, ui::BoxFamily::Bt,
            btText(m_anglik,
                   "Pobrano %1 z %2 pilotów obiektu: konfiguracja jest niepełna. "
                   "Zapisać ją mimo to?",
                   "Only %1 of %2 transmitters were downloaded: the configuration is "
                   "incomplete. Save it anyway?")
                .arg(m_connection.downloadedTransmitters())
                .arg(m_connection.announcedTransmitters()),
            ui::BoxIcon::Warning))
        return;
    emit saveToDiskRequested();
}

bool OnlineEditorTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1 && event->type() == QEvent::KeyPress &&
        ListView1KeyPress(static_cast<QKeyEvent*>(event)->key()))
        return true;
    if (watched == nameEditor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                hideNameEditor();
                ListView1->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            nameEditor->hide();
            commitName();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace torvalink::receiver
