/*
 * Keeps the receiver grid, the edit panel below it and the database in step. Each change (a search
 * pause, a header click, a save, a delete, an add, a reload from disk) ends in wczytaj_tabelke.
 * That rebuild selects a row through selectRow, which runs grdOdbiornikiSelectCell once to fill
 * the panel. The panel's modified flag is the state they share: while it is set, the selection
 * handler keeps the typed description, and every path that saves, drops or replaces that text
 * clears the flag first. Finding and saving receivers happens in the core; this class only routes
 * the results to the grid and to message boxes.
 */
#include "app/receiver_list_view.h"

#include "app/string_grid_model.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "database/sort_and_filter.h"
#include "ui/language_service.h"
#include "ui/message_box.h"
#include "ui/modify_control.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>

namespace torvalink::app {

namespace {

// Pause after the last keystroke in the search box before the grid is rebuilt.
constexpr int kSearchDelayMs = 300;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The description of the active receiver with this number; none when there is
// no such receiver.
std::optional<std::string> activeDescription(const std::vector<Todbiornik>& baza,
                                             const std::string& numer) {
    // Receivers with jest unset are deleted and count as absent, so a receiver deleted elsewhere
    // reads as "no description".
    for (const Todbiornik& r : baza)
        if (r.jest && r.numer == numer)
            return r.opis;
    return std::nullopt;
}

} // namespace

ReceiverListView::ReceiverListView(const programmer::ProgrammerServices& services,
                                   const ReceiverListPanel& panel, StringGridModel& model,
                                   QObject* parent)
    : QObject(parent), m_db(services.database), m_language(*services.language), m_panel(panel),
      m_model(model) {
    // Delete on the grid is caught in eventFilter. Row changes, header clicks and double clicks
    // are routed to the grd* handlers.
    QTableView* grid = m_panel.receiverTable;
    grid->installEventFilter(this);
    grid->horizontalHeader()->setSortIndicatorShown(true);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { grdOdbiornikiSelectCell(current.row()); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ReceiverListView::grdOdbiornikiCaptionClick);
    connect(grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { grdOdbiornikiDblClick(index.row()); });
    // Typing only restarts sortTimer; its timeout does the rebuild.
    connect(m_panel.searchEdit, &QLineEdit::textChanged, this,
            &ReceiverListView::JvEdit_SzukajChange);
    connect(m_panel.sortTimer, &QTimer::timeout, this, &ReceiverListView::Timer_Sort_unit2Timer);
    connect(m_panel.saveDescriptionButton, &QPushButton::clicked, this,
            &ReceiverListView::btnZapiszUwagiClick);
    // Enter in the description field saves it, the same as the save button.
    connect(m_panel.descriptionEdit, &QLineEdit::returnPressed, this,
            &ReceiverListView::btnZapiszUwagiClick);
    connect(m_panel.deleteReceiverButton, &QPushButton::clicked, this,
            &ReceiverListView::grdOdbiornikiDelete);
    connect(m_panel.addReceiverButton, &QPushButton::clicked, this,
            &ReceiverListView::btnDodajOdbiornikClick);
    connect(m_panel.historyButton, &QPushButton::clicked, this,
            &ReceiverListView::btnHistoria2Click);
    // Forwarded as is: configuration is opened by whoever listens.
    connect(m_panel.configureButton, &QPushButton::clicked, this,
            &ReceiverListView::configurationRequested);
}

void ReceiverListView::wczytaj_tabelke() {
    // Column 0 stays empty until after sorting and filtering. Column 3 is left empty.
    std::vector<GridRow> rows;
    if (const ReceiverDatabase* db = m_db) {
        rows.reserve(db->baza().size());
        for (const Todbiornik& r : db->baza())
            if (r.jest)
                rows.push_back({std::string(), r.numer, r.opis, std::string()});
    }
    SortAndFilterStringGrid(rows, m_sortColumn, m_sortAscending, utf8(m_panel.searchEdit->text()),
                            false);
    // The running numbers are given after sorting, so they follow the shown order, not the
    // database order.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i][0] = std::to_string(i + 1);
    // The placeholder row has an empty column 0. grdOdbiornikiSelectCell and grdOdbiornikiDelete
    // use that to tell it from a receiver.
    if (rows.empty())
        rows.push_back(GridRow(4)); // the one empty row of an empty list

    // The chosen receiver stays chosen wherever sorting or searching moves it;
    // only when it is gone does the choice fall to the row in its place.
    const int current = m_panel.receiverTable->currentIndex().row();
    const std::string chosen =
        current >= 0 && static_cast<std::size_t>(current) < m_model.rows().size()
            ? m_model.rows()[static_cast<std::size_t>(current)][1]
            : std::string();
    m_model.setRows(std::move(rows));
    fitRunningNumbers();
    showSortIndicator();
    // With nothing chosen before, nothing is chosen now, and the panel keeps what it shows.
    if (current < 0)
        return;
    const auto& shown = m_model.rows();
    const auto same = std::find_if(shown.begin(), shown.end(), [&](const GridRow& row) {
        return !chosen.empty() && row[1] == chosen;
    });
    // Example: row 5 was current and its receiver was filtered out, leaving 3 rows, so row 2 is
    // chosen. The placeholder row makes rowCount at least 1, so the index is never negative.
    selectRow(same != shown.end() ? static_cast<int>(same - shown.begin())
                                  : std::min(current, m_model.rowCount() - 1));
}

// Only a description with unsaved typing needs care; otherwise the rebuild refills the panel as
// usual.
void ReceiverListView::databaseReloaded(const std::vector<Todbiornik>& before) {
    QLineEdit* edit = m_panel.descriptionEdit;
    const QString numer = m_panel.numberEdit->text();
    if (edit->isModified() && m_db) {
        const auto was = activeDescription(before, utf8(numer));
        const auto now = activeDescription(m_db->baza(), utf8(numer));
        // The typed text is shown in the warning, since it is lost once the flag is cleared and
        // the rebuild moves the choice.
        if (was && !now) {
            edit->setModified(false);
            ui::showWarning(window(), ui::BoxFamily::Main,
                            m_language
                                .say("Receiver %1 was deleted by another program. "
                                     "The description being edited cannot be "
                                     "saved:\n%2")
                                .arg(numer, edit->text()));
        } else if (was != now &&
                   ui::askDestructive(window(), ui::BoxFamily::Main,
                                      m_language
                                          .say("Another program changed the description of "
                                               "receiver %1 to:\n%2\n\nReplace the description "
                                               "being edited with it?")
                                          .arg(numer, QString::fromStdString(*now)),
                                      ui::BoxIcon::Question)) {
            // With the flag cleared, the rebuild's selection handler writes the other program's
            // text into the field. If the user refuses, the typed text stays.
            edit->setModified(false);
        }
    }
    wczytaj_tabelke();
}

void ReceiverListView::fitRunningNumbers() {
    // "Lp." keeps its design width until four-digit numbers need more.
    constexpr int kDesignWidth = 36;
    constexpr int kCellMargins = 12;
    QTableView* grid = m_panel.receiverTable;
    // The row count is the largest running number, so its text is the widest. Example: if "1000"
    // measures 28 px, the column gets max(36, 40) = 40.
    const int widest = grid->fontMetrics().horizontalAdvance(QString::number(m_model.rowCount()));
    grid->setColumnWidth(0, std::max(kDesignWidth, widest + kCellMargins));
}

void ReceiverListView::showSortIndicator() {
    m_panel.receiverTable->horizontalHeader()->setSortIndicator(
        m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ReceiverListView::selectRow(int row) {
    QTableView* grid = m_panel.receiverTable;
    const QModelIndex index = m_model.index(row, 0);
    {
        // Blocked so that currentRowChanged does not call grdOdbiornikiSelectCell a second time;
        // it is called once below.
        const QSignalBlocker block(grid->selectionModel());
        grid->setCurrentIndex(index);
        grid->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    }
    // The selection changed while the selection model's signals were blocked, so the view is
    // repainted here.
    grid->viewport()->update();
    grdOdbiornikiSelectCell(row);
}

void ReceiverListView::grdOdbiornikiSelectCell(int row) {
    const auto& rows = m_model.rows();
    // A row is a receiver only when column 0 holds a running number. The empty placeholder row
    // fails this test.
    const bool receiver = row >= 0 && static_cast<std::size_t>(row) < rows.size() &&
                          readWholeNumber(rows[static_cast<std::size_t>(row)][0]).has_value();
    const QString numer =
        receiver ? QString::fromStdString(rows[static_cast<std::size_t>(row)][1]) : QString();
    if (m_panel.descriptionEdit->isModified()) {
        // The edit panel holds a description the user has not saved yet.
        if (numer == m_panel.numberEdit->text())
            return;
        // Offered for the number and text in the panel, before they are overwritten below.
        offerToSaveDescription(m_panel.numberEdit->text(), m_panel.descriptionEdit->text());
    }
    ui::ModifyControl(m_panel.detailsBox, receiver);
    if (receiver) {
        const GridRow& cells = rows[static_cast<std::size_t>(row)];
        m_panel.numberEdit->setText(numer);
        m_panel.descriptionEdit->setText(QString::fromStdString(cells[2]));
    } else {
        m_panel.numberEdit->clear();
        m_panel.descriptionEdit->clear();
    }
    // History is offered only for an eight-character number; an empty panel disables it.
    m_panel.historyButton->setEnabled(m_panel.numberEdit->text().size() == 8);
}

void ReceiverListView::offerToSaveDescription(const QString& numer, const QString& opis) {
    // Cleared whatever the answer, so the same typing is not offered twice, and so the panel can
    // be refilled for the new row.
    m_panel.descriptionEdit->setModified(false);
    if (numer.size() != 8 ||
        !ui::askYesNo(window(), ui::BoxFamily::Main,
                      m_language
                          .say("The description of receiver %1 was changed but "
                               "not saved. Save it?")
                          .arg(numer)))
        return;
    // Saved once the grid has finished changing its row: the save rebuilds it.
    QTimer::singleShot(0, this, [this, numer, opis] { saveDescription(numer, opis); });
}

void ReceiverListView::saveDescription(const QString& numer, const QString& opis) {
    ReceiverDatabase* db = m_db;
    if (!db)
        return;
    const EditResult result = setReceiverDescription(*db, utf8(numer), utf8(opis));
    // A receiver that no longer exists is dropped silently. Other refusals and failures have been
    // shown by showFailure.
    if (result.outcome == EditOutcome::NoSuchReceiver || showFailure(window(), result))
        return;
    wczytaj_tabelke();
}

void ReceiverListView::grdOdbiornikiCaptionClick(int column) {
    // The header flips its arrow on every click; only the number and the
    // description sort, so for the others the arrow goes back where it was.
    if (column != 1 && column != 2) {
        showSortIndicator();
        return;
    }
    // Example: sorted by number ascending. Clicking the number again gives descending; clicking
    // the description sorts it ascending.
    if (column == m_sortColumn) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = column;
        m_sortAscending = true;
    }
    wczytaj_tabelke();
}

void ReceiverListView::JvEdit_SzukajChange() {
    // Rebuild once typing pauses, not on every keystroke.
    m_panel.sortTimer->stop();
    m_panel.sortTimer->setInterval(kSearchDelayMs);
    m_panel.sortTimer->start();
}

void ReceiverListView::Timer_Sort_unit2Timer() {
    // The timer repeats, so it is stopped here to rebuild only once per pause.
    m_panel.sortTimer->stop();
    wczytaj_tabelke();
}

// Returns false only for Done and Revived, which show no message. Every other outcome shows a
// warning or an error and returns true.
bool ReceiverListView::showFailure(QWidget* parent, const EditResult& result) {
    switch (result.outcome) {
    case EditOutcome::Done:
    case EditOutcome::Revived:
        return false;
    case EditOutcome::NotEightDigits:
        ui::showWarning(parent, ui::BoxFamily::Main, m_language.text("Knumerkr"));
        return true;
    case EditOutcome::NumberExists:
        ui::showWarning(parent, ui::BoxFamily::Main, m_language.text("Knumjest"));
        return true;
    default:
        break;
    }
    // Failed carries its own error text. Other outcomes are worded by describe.
    const QString reason = result.outcome == EditOutcome::Failed
                               ? m_language.coreText(result.error)
                               : m_language.coreText(describe(result));
    ui::showError(parent, ui::BoxFamily::Main,
                  m_language.say("The change was not saved:\n%1").arg(reason));
    // The file may have been changed by a successful step before the failure.
    wczytaj_tabelke();
    return true;
}

void ReceiverListView::btnZapiszUwagiClick() {
    const QString numer = m_panel.numberEdit->text();
    if (numer.size() < 8) {
        ui::showWarning(window(), ui::BoxFamily::Main, m_language.text("Knumerkr"));
        return;
    }
    // Cleared before saving, so the rebuild's selection handler refills the field from the saved
    // row instead of keeping the typed text.
    m_panel.descriptionEdit->setModified(false);
    saveDescription(numer, m_panel.descriptionEdit->text());
}

void ReceiverListView::grdOdbiornikiDelete() {
    ReceiverDatabase* db = m_db;
    const int row = m_panel.receiverTable->currentIndex().row();
    const auto& rows = m_model.rows();
    // Needs a database and a current row that is a receiver, not the placeholder row.
    if (!db || row < 0 || static_cast<std::size_t>(row) >= rows.size() ||
        rows[static_cast<std::size_t>(row)][0].empty())
        return;
    if (!ui::askDestructive(window(), ui::BoxFamily::Main, m_language.text("Kczyus"),
                            ui::BoxIcon::Question))
        return;
    // Copied before deleting, because the rebuild replaces the rows that this reference reads.
    const std::string numer = rows[static_cast<std::size_t>(row)][1];
    if (showFailure(window(), deleteReceiver(*db, numer)))
        return;
    // Without this, the rebuild would offer to save a description for a receiver that no longer
    // exists.
    m_panel.descriptionEdit->setModified(false); // its receiver is gone
    wczytaj_tabelke();
    // Example: deleting row 3 selects row 2; deleting row 0 selects the new row 0.
    selectRow(std::max(0, row - 1));
}

void ReceiverListView::btnDodajOdbiornikClick() {
    // The notice is shown before each add request; the dialog itself is opened by the listener of
    // addReceiverRequested.
    ui::showWarning(window(), ui::BoxFamily::Main,
                    QStringLiteral("Uwaga! Wszystkie odbiorniki w danym obiekcie muszą posiadać "
                                   "taki sam numer (pozycja 13 w menu)."));
    emit addReceiverRequested();
}

bool ReceiverListView::addFromDialog(QWidget* dialog, const QString& numer, const QString& opis) {
    ReceiverDatabase* db = m_db;
    if (!db)
        return false;
    const EditResult result = addReceiver(*db, utf8(numer), utf8(opis));
    // Messages go over the add dialog, so they are not hidden behind it.
    if (showFailure(dialog, result))
        return false;
    wczytaj_tabelke();
    // Only a new receiver moves the choice to the last row. A revived one keeps the choice the
    // rebuild made.
    if (result.outcome == EditOutcome::Done)
        selectRow(m_model.rowCount() - 1);
    return true;
}

void ReceiverListView::btnHistoria2Click() {
    const QString numer = m_panel.numberEdit->text();
    if (!numer.isEmpty())
        emit historyRequested(numer);
}

void ReceiverListView::grdOdbiornikiDblClick(int row) {
    const QString numer = m_panel.numberEdit->text();
    // Uses the number in the panel, not the clicked row's cells.
    if (row < 0 || numer.isEmpty() || !m_db)
        return;
    const std::string wanted = utf8(numer);
    const auto& baza = m_db->baza();
    // The panel may be stale after a reload; only an active receiver with that number is handed
    // on.
    if (std::none_of(baza.begin(), baza.end(),
                     [&](const Todbiornik& r) { return r.numer == wanted && r.jest; }))
        return;
    emit receiverChosenForProgramming(numer);
}

// Only sets the state. The grid and its indicator change at the next wczytaj_tabelke.
void ReceiverListView::sortBy(int column, bool ascending) {
    m_sortColumn = column;
    m_sortAscending = ascending;
}

QWidget* ReceiverListView::window() const {
    return m_panel.view->window();
}

bool ReceiverListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panel.receiverTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        grdOdbiornikiDelete();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace torvalink::app
