/*
 * A dialog showing one receiver's programming log: a searchable, sortable table of transmitter
 * entries from the receiver database, a note field for the chosen entry, a preview of its button
 * codes, and export to CSV or print/PDF. showFor opens it non-modal and execFor opens it modal.
 * Each showing runs FormShow, which resets the sort, the search and the selection and reloads
 * through wczytaj. wczytaj re-reads the entries only when the database revision or the receiver
 * number changed, then orders and filters them and selects the earlier entry again by serial and
 * date. An unsaved note is checked wherever the row or the window changes, and choosing
 * Programming emits handedBack with the entry.
 */
#include "app/programming_log_window.h"

#include "app/string_grid_model.h"
#include "common/atomic_file.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "ui/dialog_heading.h"
#include "ui/file_path.h"
#include "ui/language_service.h"
#include "ui/locale_date_reader.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/modify_control.h"
#include "ui/named_widget.h"
#include "ui/save_file_name.h"
#include "ui/table_keys.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

namespace {

// Pause after the last keystroke before the search reloads the list.
constexpr int kSearchDelayMs = 300;
// Base row height; the rows get 4 pixels more.
constexpr int kGridRowHeight = 15;
// Design widths of the first five columns; the note column stretches instead. If "9999" measures
// 30 pixels, column 0 becomes max(36, 30 + 16) = 46.
constexpr std::array<int, 5> kColumnWidths = {36, 129, 84, 100, 109};
// The eight presses of the two-button preview; these give both the label texts and, with spaces
// removed, the label names, such as "lblAx1".
constexpr std::array<const char*, 8> kPressNames = {"A x1", "A x2", "A x3", "A x4",
                                                    "B x1", "B x2", "B x3", "B x4"};

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Read-only, two-character, unfocusable fields named e1 to e12, each as wide as "000" plus a
// 16-pixel margin.
QLineEdit* previewField(QWidget* parent, int number) {
    const QByteArray name = "e" + QByteArray::number(number);
    auto* field = named<QLineEdit>(parent, name.constData());
    field->setReadOnly(true);
    field->setMaxLength(2);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

// The texts of the current language are set on each showing through FormShow, not here.
ProgrammingLogWindow::ProgrammingLogWindow(const programmer::ProgrammerServices& services,
                                           QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("Tfrm_log"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildControls();
    resize(1120, 600);
    ui::keepMnemonics(this);
}

void ProgrammingLogWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);

    // Typing restarts the single-shot search timer; the event filter installed here catches Enter.
    searchEdit = named<QLineEdit>(this, "JvEdit_Szukaj2");
    searchEdit->setMaxLength(25);
    searchEdit->setPlaceholderText(QStringLiteral(" Znajdź"));
    searchEdit->setClearButtonEnabled(true);
    searchEdit->installEventFilter(this);
    searchTimer = named<QTimer>(this, "Timer_szukaj_unit9");
    searchTimer->setSingleShot(true);
    layout->addWidget(searchEdit);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_model = new StringGridModel(kLogColumns, this);
    entriesTable = named<QTableView>(this, "JvStringGrid1");
    entriesTable->setModel(m_model);
    entriesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    entriesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    entriesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::makeTableOneTabStop(entriesTable);
    entriesTable->verticalHeader()->setVisible(false);
    // Fixed row height: sizing rows to their contents is quadratic.
    entriesTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    entriesTable->verticalHeader()->setDefaultSectionSize(kGridRowHeight + 4);
    entriesTable->horizontalHeader()->setSectionsClickable(true);
    entriesTable->horizontalHeader()->setHighlightSections(false);
    entriesTable->horizontalHeader()->setSortIndicatorShown(true);
    // The note column takes what the others leave.
    entriesTable->horizontalHeader()->setStretchLastSection(true);
    // The design widths, or what the typical cell needs in the user's font.
    const QFontMetrics metrics = entriesTable->fontMetrics();
    const std::array<QString, 5> typical = {
        QStringLiteral("9999"), QStringLiteral("28.11.2026 10:15:00 PM"),
        QStringLiteral("pierwsza wolna"), QStringLiteral("268435455"),
        QStringLiteral("Bezprzewodowo")};
    for (std::size_t c = 0; c < kColumnWidths.size(); ++c)
        entriesTable->setColumnWidth(
            static_cast<int>(c),
            std::max(kColumnWidths[c], metrics.horizontalAdvance(typical[c]) + 16));
    entriesTable->setAlternatingRowColors(true);
    entriesTable->setWordWrap(false);
    left->addWidget(entriesTable, 1);

    // ui::ModifyControl enables or disables this box according to whether an entry row is chosen.
    noteBox = named<QGroupBox>(this, "Panel4", QString());
    auto* note = new QHBoxLayout(noteBox);
    note->addWidget(named<QLabel>(noteBox, "Label2", QStringLiteral("Uwagi:")));
    noteEdit = named<QLineEdit>(noteBox, "Edit2");
    note->addWidget(noteEdit, 1);
    saveNoteButton =
        named<QPushButton>(noteBox, "btnZapiszUwagi", QStringLiteral("Zatwierdz zmiany"));
    saveNoteButton->setDefault(true);
    note->addWidget(saveNoteButton);
    left->addWidget(noteBox);
    middle->addLayout(left, 1);

    previewBox = named<QGroupBox>(this, "Panel3", QString());
    auto* preview = new QVBoxLayout(previewBox);
    preview->addWidget(ui::headingLabel(previewBox, "Label1", QStringLiteral("Podgląd"), 1.1));
    preview->addSpacing(6);
    preview->addWidget(
        ui::headingLabel(previewBox, "Label3", QStringLiteral("Pilot dwuprzyciskowy"), 1.0));
    auto* presses = new QGridLayout;
    // Presses 0 to 3 fill columns 0 and 1, and presses 4 to 7 fill columns 2 and 3. For example, i
    // = 5 ("B x2") goes to row 1, column 2, with field e6 in column 3.
    for (int i = 0; i < 8; ++i) {
        const QByteArray labelName =
            "lbl" + QByteArray(kPressNames[static_cast<std::size_t>(i)]).replace(' ', QByteArray());
        auto* label = named<QLabel>(previewBox, labelName.constData(), QString());
        m_pressLabels[static_cast<std::size_t>(i)] = label;
        m_fields[static_cast<std::size_t>(i)] = previewField(previewBox, i + 1);
        const int row = i % 4;
        const int column = i < 4 ? 0 : 2;
        presses->addWidget(label, row, column, Qt::AlignRight);
        presses->addWidget(m_fields[static_cast<std::size_t>(i)], row, column + 1);
    }
    presses->setColumnMinimumWidth(2, 70);
    preview->addLayout(presses);
    preview->addSpacing(10);
    preview->addWidget(
        ui::headingLabel(previewBox, "Label12", QStringLiteral("Pilot czteroprzyciskowy"), 1.0));
    auto* buttons = new QGridLayout;
    // The four-button fields take m_fields[8..11] (e9 to e12), with labels lblA to lblD.
    for (int i = 0; i < 4; ++i) {
        const char letter = static_cast<char>('A' + i);
        const QByteArray labelName = QByteArray("lbl") + letter;
        buttons->addWidget(
            named<QLabel>(previewBox, labelName.constData(), QString(QLatin1Char(letter)) + u':'),
            i, 0, Qt::AlignRight);
        m_fields[static_cast<std::size_t>(8 + i)] = previewField(previewBox, 9 + i);
        buttons->addWidget(m_fields[static_cast<std::size_t>(8 + i)], i, 1);
    }
    buttons->setColumnStretch(2, 1);
    preview->addLayout(buttons);
    preview->addStretch(1);
    middle->addWidget(previewBox);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    exportCsvButton = named<QPushButton>(this, "btnEksportCsv", QString());
    printButton = named<QPushButton>(this, "btnDrukuj", QString());
    programmingButton =
        named<QPushButton>(this, "Button3", QStringLiteral("Programowanie pilotów"));
    closeButton = named<QPushButton>(this, "Button1", QStringLiteral("Zamknij"));
    // With auto-default off, Enter goes to the default button, saveNoteButton, and not to
    // whichever of these has focus.
    for (QPushButton* b : {exportCsvButton, printButton, programmingButton, closeButton})
        b->setAutoDefault(false);
    bottom->addWidget(exportCsvButton);
    bottom->addWidget(printButton);
    bottom->addStretch(1);
    bottom->addWidget(programmingButton);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    connect(searchEdit, &QLineEdit::textChanged, this, &ProgrammingLogWindow::JvEdit_Szukaj2Change);
    connect(searchTimer, &QTimer::timeout, this, &ProgrammingLogWindow::Timer_szukaj_unit9Timer);
    // selectRow blocks these signals and calls the handler itself, so the handler runs once for
    // each change it makes.
    connect(entriesTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { JvStringGrid1SelectCell(current.row()); });
    connect(entriesTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ProgrammingLogWindow::JvStringGrid1CaptionClick);
    connect(entriesTable, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { JvStringGrid1DblClick(index.row()); });
    connect(saveNoteButton, &QPushButton::clicked, this,
            &ProgrammingLogWindow::btnZapiszUwagiClick);
    connect(programmingButton, &QPushButton::clicked, this,
            &ProgrammingLogWindow::onProgrammingClicked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(exportCsvButton, &QPushButton::clicked, this,
            &ProgrammingLogWindow::btnEksportCsvClick);
    connect(printButton, &QPushButton::clicked, this, &ProgrammingLogWindow::btnDrukujClick);
}

// Own texts come from say, and the header captions from the language keys in headerTexts.
void ProgrammingLogWindow::applyLanguage() {
    // The language file covers the design texts; these controls are our own.
    searchEdit->setPlaceholderText(m_services.language->say(" Search"));
    exportCsvButton->setText(m_services.language->say("Export to CSV…"));
    printButton->setText(m_services.language->say("Print / PDF…"));
    QStringList header;
    for (const std::string& text : headerTexts())
        header << qs(text);
    m_model->setHeader(header);
}

// The same six captions head the grid, the CSV file and the printout.
std::vector<std::string> ProgrammingLogWindow::headerTexts() const {
    std::vector<std::string> header;
    for (const char* key : {"Slp", "Sdata", "Spoz", "Sserial", "Sbezp", "Suwagi"})
        header.push_back(m_services.language->text(key).toStdString());
    return header;
}

// show() on a visible window raises no show event, so FormShow is called directly to reload for
// the new number.
void ProgrammingLogWindow::showFor(const QString& numer) {
    if (isVisible() && !noteSettled())
        return; // the refused note stays in front of the installer
    m_numer = numer;
    if (isVisible())
        FormShow(); // already open for another receiver: open afresh
    show();
    raise();
    activateWindow();
}

// Once hidden, exec shows the window again, and the show event runs FormShow for the new number.
void ProgrammingLogWindow::execFor(const QString& numer) {
    if (numer.isEmpty() || (isVisible() && !noteSettled()))
        return;
    hide(); // an open, non-modal log becomes the modal one
    m_numer = numer;
    exec();
}

void ProgrammingLogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Resets the window for its current number. The search is cleared with signals blocked, so no
// timer starts, and any pending search is stopped. Clearing the selection makes wczytaj select
// nothing, or the placeholder row of an empty list.
void ProgrammingLogWindow::FormShow() {
    applyLanguage();
    m_sort = LogSort{};
    {
        const QSignalBlocker block(searchEdit);
        searchEdit->clear();
    }
    searchTimer->stop();
    // What is chosen is what the window shows: nothing until a row is picked.
    setSelection({}, {});
    readEntries(true); // the language may have changed the texts of the rows
    wczytaj(m_numer);
    entriesTable->setFocus();
}

// Sorts and filters a copy, so m_entryRows keeps the rows in the order readEntries built them.
void ProgrammingLogWindow::wczytaj(const QString& numer) {
    m_numer = numer;
    setWindowTitle(m_services.language->text("Sop") + QLatin1Char(' ') + numer);

    readEntries(false);
    std::vector<GridRow> rows = m_entryRows;
    arrangeLogRows(rows, m_sort, searchEdit->text().toStdString(), ui::localeDateReader());
    m_model->setRows(std::move(rows));
    entriesTable->horizontalHeader()->setSortIndicator(
        m_sort.column, m_sort.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);

    // The chosen entry stays chosen wherever the new order puts it.
    const auto& shown = m_model->rows();
    // An entry matches only on serial and date together; with no match, chosen stays -1 and no row
    // is selected.
    int chosen = -1;
    for (std::size_t r = 0; r < shown.size(); ++r)
        if (isEntryRow(shown[r]) && !m_selectedSerial.isEmpty() &&
            shown[r][kLogSerialColumn] == m_selectedSerial.toStdString() &&
            shown[r][kLogDateColumn] == m_selectedData.toStdString())
            chosen = static_cast<int>(r);
    // A first row that is not an entry row is the placeholder of an empty list; selecting it makes
    // the handler disable the grid.
    if (chosen < 0 && !isEntryRow(shown.front()))
        chosen = 0; // the one empty row of an empty list
    selectRow(chosen);
}

// The cache is keyed by database revision and receiver number, and always forces a rebuild.
// Without a database the revision is 0 and the list stays empty. logRows receives the three
// language texts used inside the rows.
void ProgrammingLogWindow::readEntries(bool always) {
    const ReceiverDatabase* db = m_services.database;
    const std::uint64_t revision = db ? db->revision() : 0;
    if (!always && revision == m_entriesRevision && m_numer == m_entriesNumer)
        return;
    m_entries.clear();
    if (db)
        if (const auto handle = logReceiverHandle(db->baza(), m_numer.toStdString()))
            m_entries = db->entries(*handle);
    m_entryRows = logRows(m_entries, {m_services.language->text("Spwolna").toStdString(),
                                      m_services.language->text("St").toStdString(),
                                      m_services.language->text("Sn").toStdString()});
    m_entriesRevision = revision;
    m_entriesNumer = m_numer;
}

// Row -1 gives an invalid index: the selection is cleared and the handler is told that no row is
// chosen.
void ProgrammingLogWindow::selectRow(int row) {
    const QModelIndex index = m_model->index(row, 0);
    {
        const QSignalBlocker block(entriesTable->selectionModel());
        entriesTable->selectionModel()->clearSelection();
        entriesTable->setCurrentIndex(index);
        if (index.isValid())
            entriesTable->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    }
    entriesTable->viewport()->update();
    JvStringGrid1SelectCell(row);
}

// An out-of-range row, including -1, leaves cells null.
void ProgrammingLogWindow::JvStringGrid1SelectCell(int row) {
    const auto& rows = m_model->rows();
    const GridRow* cells = row >= 0 && static_cast<std::size_t>(row) < rows.size()
                               ? &rows[static_cast<std::size_t>(row)]
                               : nullptr;
    const bool entryRow = cells && isEntryRow(*cells);
    if (noteEdit->isModified()) {
        // A note typed and not saved: a reload showing the same entry keeps
        // it; another entry first asks whether to save it.
        if (entryRow && qs((*cells)[kLogSerialColumn]) == m_selectedSerial &&
            qs((*cells)[kLogDateColumn]) == m_selectedData) {
            ui::ModifyControl(noteBox, true);
            entriesTable->setEnabled(true);
            return;
        }
        if (!offerToSaveNote())
            return; // refused: the window goes back to the note's entry
    }
    if (!entryRow) {
        // The empty row of an empty list disables the grid as well; no row
        // chosen yet leaves the grid usable.
        entriesTable->setEnabled(!cells);
        ui::ModifyControl(noteBox, false);
        noteEdit->clear();
        setSelection({}, {});
        showPreview(nullptr);
        return;
    }
    // Refreshes m_entries if the database changed since the rows were built, so the lookup below
    // sees the current entries.
    readEntries(false);
    const TransmitterEntry* entry =
        findLogEntry(m_entries, (*cells)[kLogSerialColumn], (*cells)[kLogDateColumn]);
    // If the entry is no longer found, the preview is cleared, while the note and the selection
    // still come from the row.
    const LogPreview preview = entry ? logPreview(*entry) : LogPreview{};
    showPreview(entry ? &preview : nullptr);
    noteEdit->setText(qs((*cells)[kLogNoteColumn]));
    setSelection(qs((*cells)[kLogSerialColumn]), qs((*cells)[kLogDateColumn]));
    ui::ModifyControl(noteBox, true);
    entriesTable->setEnabled(true);
}

// Clears the modified flag before asking, so row changes during the question do not ask again. It
// returns true when nothing is chosen or the user declines, and the typed note is then dropped. It
// returns false only when the save fails.
bool ProgrammingLogWindow::offerToSaveNote() {
    const QString serial = m_selectedSerial;
    const QString data = m_selectedData;
    const QString note = noteEdit->text();
    noteEdit->setModified(false);
    if (serial.isEmpty() ||
        !ui::askYesNo(this, ui::BoxFamily::Main,
                      m_services.language
                          ->say("The note of transmitter %1 was changed but not "
                                "saved. Save it?")
                          .arg(serial)))
        return true;
    if (storeNote(serial, data, note)) {
        // The list shows the stored note once the current change of row is done.
        QTimer::singleShot(0, this, [this] { wczytaj(m_numer); });
        return true;
    }
    // Refused: back to the note's entry with the typed text, once the grid
    // has finished changing its row.
    QTimer::singleShot(0, this, [this, serial, data, note] {
        setSelection(serial, data);
        wczytaj(m_numer);
        if (m_selectedSerial != serial)
            return; // the entry is gone
        noteEdit->setText(note);
        noteEdit->setModified(true);
        noteEdit->setFocus();
    });
    return false;
}

// Fails at once without a database. A failure that is not EditOutcome::Failed means the entry is
// gone, so the note is marked saved. The message shows the error for Failed and the described
// outcome otherwise.
bool ProgrammingLogWindow::storeNote(const QString& serial, const QString& data,
                                     const QString& note) {
    ReceiverDatabase* db = m_services.database;
    if (!db)
        return false;
    const EditResult result = setTransmitterNote(*db, m_numer.toStdString(), serial.toStdString(),
                                                 data.toStdString(), note.toStdString());
    if (result.ok())
        return true;
    if (result.outcome != EditOutcome::Failed)
        noteEdit->setModified(false); // its entry is gone: nothing left to save it to
    const QString reason = result.outcome == EditOutcome::Failed
                               ? m_services.language->coreText(result.error)
                               : m_services.language->coreText(describe(result));
    ui::showError(this, ui::BoxFamily::Main,
                  m_services.language->say("The note was not saved:\n%1").arg(reason));
    return false;
}

// True when there is no unsaved note, or when offerToSaveNote lets the caller go on.
bool ProgrammingLogWindow::noteSettled() {
    return !noteEdit->isModified() || offerToSaveNote();
}

void ProgrammingLogWindow::done(int result) {
    // Closing by any way (Zamknij, Esc, the title bar) asks for an unsaved note first.
    if (noteSettled())
        QDialog::done(result);
}

// An empty serial means no entry is chosen.
void ProgrammingLogWindow::setSelection(const QString& serial, const QString& data) {
    m_selectedSerial = serial;
    m_selectedData = data;
    // Programming again needs a chosen entry.
    programmingButton->setEnabled(!serial.isEmpty());
}

// With no preview, each label reads, for example, "A x1: -" and every field is emptied. Otherwise
// fields 0 to 7 take the two-button codes and fields 8 to 11 the four-button codes.
void ProgrammingLogWindow::showPreview(const LogPreview* preview) {
    for (std::size_t i = 0; i < m_pressLabels.size(); ++i)
        m_pressLabels[i]->setText(QString::fromLatin1(kPressNames[i]) +
                                  (preview ? QStringLiteral(": ") : QStringLiteral(": -")));
    if (!preview) {
        for (QLineEdit* field : m_fields)
            field->clear();
        return;
    }
    for (std::size_t i = 0; i < 8; ++i)
        m_fields[i]->setText(qs(preview->twoButton[i]));
    for (std::size_t i = 0; i < 4; ++i)
        m_fields[8 + i]->setText(qs(preview->fourButton[i]));
}

void ProgrammingLogWindow::JvStringGrid1CaptionClick(int column) {
    // The list reloads only when clickColumn reports a change of sort.
    if (!m_sort.clickColumn(column))
        return;
    wczytaj(m_numer);
}

void ProgrammingLogWindow::JvEdit_Szukaj2Change() {
    // Reload once typing pauses, not on every keystroke.
    searchTimer->stop();
    searchTimer->setInterval(kSearchDelayMs);
    searchTimer->start();
}

// Reloads with the current search text; Enter in the search field also calls this directly.
void ProgrammingLogWindow::Timer_szukaj_unit9Timer() {
    searchTimer->stop();
    wczytaj(m_numer);
}

// Saves only with a database and a chosen entry. The reload after it keeps the same entry chosen,
// so the selection handler keeps a still-modified note.
void ProgrammingLogWindow::btnZapiszUwagiClick() {
    if (m_services.database && !m_selectedSerial.isEmpty()) {
        // A refused note stays in the field, still marked as not saved.
        if (storeNote(m_selectedSerial, m_selectedData, noteEdit->text()))
            noteEdit->setModified(false);
        wczytaj(m_numer);
    }
    noteEdit->setFocus();
}

// A double-click acts on the current selection, as the Programming button does; row -1 is ignored.
void ProgrammingLogWindow::JvStringGrid1DblClick(int row) {
    if (row < 0)
        return;
    onProgrammingClicked();
}

void ProgrammingLogWindow::onProgrammingClicked() {
    const ReceiverDatabase* db = m_services.database;
    if (!db || m_selectedSerial.isEmpty())
        return; // nothing chosen since the window opened
    readEntries(false);
    // logHandBack may give nothing for this entry, and then nothing happens; the note is settled
    // before the entry is handed back.
    const auto chosen = programmer::logHandBack(
        m_numer.toStdString(), m_selectedSerial.toStdString(),
        findLogEntry(m_entries, m_selectedSerial.toStdString(), m_selectedData.toStdString()));
    if (!chosen || !noteSettled())
        return;
    emit handedBack(*chosen);
    // The modal log closes with accept and the non-modal one just hides.
    if (isModal())
        accept();
    else
        hide();
}

// Proposes the last folder used, or else Documents, with a file name made from the receiver
// number, today's date and the extension.
QString ProgrammingLogWindow::proposedExportPath(const char* extension) const {
    QString folder = m_exportFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDate today = QDate::currentDate();
    return QDir(folder).filePath(qs(logExportFileName(m_numer.toStdString(), today.year(),
                                                      today.month(), today.day(), extension)));
}

// An empty name means the user cancelled. The file holds the header and the rows as currently
// shown, so it is filtered and sorted, and the folder is remembered only when the write succeeds.
void ProgrammingLogWindow::btnEksportCsvClick() {
    const QString file = ui::chooseSaveFileWithSuffix(
        this, ui::BoxFamily::Main,
        {m_services.language->say("Export to CSV"), proposedExportPath("csv"),
         QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"),
         m_services.language->say("%1 already exists. Replace it?")});
    if (file.isEmpty())
        return;
    if (const Status status =
            writeFileAtomically(ui::toPath(file), logCsv(headerTexts(), m_model->rows()));
        !status) {
        ui::showError(this, ui::BoxFamily::Main, m_services.language->coreText(status.error()));
        return;
    }
    m_exportFolder = QFileInfo(file).absolutePath();
    ui::showInformation(this, ui::BoxFamily::Main,
                        m_services.language->say("The list was saved to the file\n%1")
                            .arg(QDir::toNativeSeparators(file)));
}

// Landscape, with the proposed PDF path as the output file. The folder is remembered only for PDF
// output that ended without a printer error.
void ProgrammingLogWindow::btnDrukujClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(windowTitle());
    printer.setOutputFileName(proposedExportPath("pdf"));
    if (!ui::choosePrinter(this, m_services.language->say("Print"), printer))
        return;
    const QString printed =
        m_services.language->say("Printed %1")
            .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    QTextDocument document;
    document.setHtml(qs(logHtml(windowTitle().toStdString(), printed.toStdString(), headerTexts(),
                                m_model->rows())));
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error)
        ui::showError(this, ui::BoxFamily::Main,
                      m_services.language->say("The list could not be printed."));
    else if (printer.outputFormat() == QPrinter::PdfFormat)
        m_exportFolder = QFileInfo(printer.outputFileName()).absolutePath();
}

bool ProgrammingLogWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the search field searches at once instead of saving the note.
    if (watched == searchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Timer_szukaj_unit9Timer();
            // Consuming the key keeps Enter from reaching the default save button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvalink::app
