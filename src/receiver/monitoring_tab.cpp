/*
 * Shows one day of a receiver's event history, read from the HistoryStore into the HistoryModel
 * table, and saves the events the connection reports. Days are loaded by load_history, which the
 * date picker, showToday, showReceiverInfo, the number prompt and record all reach. It notes the
 * number and day it shows (m_shownNumber, m_shownDay), so that record can add a new event straight
 * to the list, reload the list or leave it alone. A column click sorts the model, and that order
 * is applied again to each later load and append. Exports write to a CSV file the user chooses:
 * either the events in the list, or a range of days read from the store.
 */
#include "receiver/monitoring_tab.h"

#include "common/atomic_file.h"
#include "receiver/history_model.h"
#include "receiver/history_range_dialog.h"
#include "receiver/history_rows.h"
#include "receiver/receiver_number_prompt.h"
#include "receiver/settings_form.h"
#include "ui/core_message.h"
#include "ui/keep_room.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/named_widget.h"
#include "ui/qt_translations.h"
#include "ui/save_file_name.h"
#include "ui/table_keys.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace torvalink::receiver {

using ui::named;

namespace {

// Only year, month and day are carried, which is all the store's day-based calls take.
CivilTime civilOf(QDate date) {
    return CivilTime{date.year(), date.month(), date.day()};
}

QDate dateOf(const CivilTime& t) {
    return QDate(t.year, t.month, t.day);
}

// The explicit length makes every byte of the string count, not just the bytes before a zero byte.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Passing UTF-16 lets file names with non-ASCII characters reach std::filesystem unchanged.
std::filesystem::path pathOf(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

// The start folder for the file names that exports propose.
QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The designed pixel width of each history column, one per column so that setLanguage can index it
// for every c below kHistoryColumns.
constexpr std::array<int, kHistoryColumns> kColumnWidths{30, 125, 90, 200, 70};

} // namespace

// m_store is set before the body runs, so today() can already seed the picker. The model's parent
// is this tab, so the tab owns it.
MonitoringTab::MonitoringTab(HistoryStore store, QWidget* parent)
    : QWidget(parent), m_store(std::move(store)), m_model(new HistoryModel(this)) {
    setObjectName(QStringLiteral("MonitoringTab"));
    dateLabel = named<QLabel>(this, "Label17");
    // The picker starts on today by the store's clock, which is the same clock today() uses
    // everywhere else in the tab.
    datePicker = named<QDateEdit>(this, "DateTimePicker1", today());
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dateLabel->setBuddy(datePicker);
    exportDayButton = named<QPushButton>(this, "btnEksportDnia");
    exportRangeButton = named<QPushButton>(this, "btnEksportOkresu");
    historyStatusLabel = named<QLabel>(this, "lblHistoriaStatus");
    historyStatusLabel->setWordWrap(true);
    historyStatusLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    historyStatusLabel->hide();
    ui::keepRoomWhenHidden(historyStatusLabel);

    historyList = named<QTableView>(this, "ListView2");
    historyList->setModel(m_model);
    historyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::makeTableOneTabStop(historyList);
    historyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    historyList->setSelectionMode(QAbstractItemView::SingleSelection);
    historyList->setShowGrid(true);
    historyList->setWordWrap(false);
    historyList->setTextElideMode(Qt::ElideRight);
    historyList->verticalHeader()->hide();
    historyList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6 pixels. For example, a 13-pixel font
    // gives 19-pixel rows, however long a cell's text is.
    historyList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    historyList->horizontalHeader()->setSectionsClickable(true);
    historyList->horizontalHeader()->setStretchLastSection(true);
    // The list keeps white cells, black text and a light-blue selection whatever the system
    // palette is.
    QPalette colours = historyList->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Highlight, QColor(166, 202, 240));
    colours.setColor(QPalette::HighlightedText, Qt::black);
    historyList->setPalette(colours);

    auto* top = new QHBoxLayout;
    top->addWidget(dateLabel);
    top->addWidget(datePicker);
    top->addStretch();
    top->addWidget(exportDayButton);
    top->addWidget(exportRangeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(historyStatusLabel);
    layout->addWidget(historyList, 1);

    // A click in the calendar popup loads the day at once, even when the day clicked is the one
    // already shown.
    connect(datePicker->calendarWidget(), &QCalendarWidget::clicked, this,
            &MonitoringTab::onDatePicked);
    // Typed dates load only when they differ from the last loaded date. This stops a second load
    // when focus leaves the field after a calendar click, or when nothing was changed.
    connect(datePicker, &QDateEdit::editingFinished, this, [this] {
        if (datePicker->date() != m_lastPicked)
            onDatePicked();
    });
    connect(historyList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MonitoringTab::onHistoryColumnClicked);
    connect(exportDayButton, &QPushButton::clicked, this, &MonitoringTab::exportDay);
    connect(exportRangeButton, &QPushButton::clicked, this, &MonitoringTab::exportRange);

    numberPrompt = new ReceiverNumberPrompt("TForm4", this);
    // show, raise and activateWindow bring the prompt forward even when it is already open. The
    // number it gives is used for that one load only and is not stored in m_fieldsNumber, so while
    // disconnected every new date pick asks for a number again.
    connect(this, &MonitoringTab::numberWanted, numberPrompt, [this] {
        numberPrompt->show();
        numberPrompt->raise();
        numberPrompt->activateWindow();
    });
    // A number that is not eight digits asks again.
    connect(numberPrompt, &ReceiverNumberPrompt::numberGiven, this,
            [this](const QString& number) { load_history(number, pickedDate()); });
    // This call comes last because it sets captions on numberPrompt and reads header size hints,
    // and neither exists before this point.
    setLanguage(ui::Language::Polish);
}

// A static function, so the folder can be found without a tab. The subfolder is joined with '/'
// before being turned into a path.
std::filesystem::path MonitoringTab::defaultFolder() {
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return pathOf(appData + QStringLiteral("/Velmora/Torvalink_BT"));
}

void MonitoringTab::setLanguage(ui::Language language) {
    // m_language also decides whether recorded events and CSV exports use English wording; only
    // Language::English gives it.
    m_language = language;
    // The calendar is a window of its own: the window's locale does not reach it.
    datePicker->calendarWidget()->setLocale(ui::interfaceLocale(language));
    dateLabel->setText(ui::say(language, "Date:"));
    exportDayButton->setText(ui::say(language, "Export day to CSV…"));
    exportRangeButton->setText(ui::say(language, "Export date range to CSV…"));
    m_model->setLanguage(language);
    numberPrompt->setLanguage(language);
    // The designed widths, widened where a caption would not fit.
    for (int c = 0; c < kHistoryColumns; ++c)
        historyList->setColumnWidth(c,
                                    std::max(kColumnWidths[static_cast<std::size_t>(c)],
                                             historyList->horizontalHeader()->sectionSizeHint(c)));
}

// Only stores the number. Nothing is reloaded until showToday, showReceiverInfo or a date pick
// uses it.
void MonitoringTab::setReceiverNumber(const QString& number) {
    m_fieldsNumber = number;
}

QDate MonitoringTab::today() const {
    return dateOf(m_store.now());
}

QDate MonitoringTab::pickedDate() const {
    return datePicker->date();
}

// m_lastPicked follows the reset, so the editingFinished handler does not treat the new date as a
// pick. No day is loaded here.
void MonitoringTab::resetDate() {
    datePicker->setDate(today());
    m_lastPicked = datePicker->date();
}

// Reloads unless the picker, the shown day and the shown number all already match today and the
// connected receiver. For example, after midnight m_shownDay is still yesterday, so the list
// switches to the new day.
void MonitoringTab::showToday() {
    const QDate now = today();
    if (datePicker->date() == now && m_shownDay == now &&
        m_shownNumber == m_fieldsNumber.toStdString())
        return;
    datePicker->setDate(now);
    onDatePicked();
}

// m_lastPicked holds the loaded date for the comparison in the editingFinished handler.
void MonitoringTab::onDatePicked() {
    m_lastPicked = datePicker->date();
    load_history(m_fieldsNumber, m_lastPicked);
}

void MonitoringTab::load_history(const QString& numer_systemu, QDate Data) {
    // A number the store rejects emits numberWanted and leaves the list, the shown number and the
    // shown day as they were.
    const std::string number = numer_systemu.toStdString();
    if (!HistoryStore::isReceiverNumber(number)) {
        emit numberWanted();
        return;
    }
    // When the read fails partway, the events that were read are still shown, and day.error
    // explains the gap in the status line.
    HistoryStore::Day day = m_store.load(number, civilOf(Data));
    // A user's sort carries over to each newly loaded day.
    if (m_sorted)
        sortHistory(day.events, SortedColumn, Descending);
    m_model->setEvents(std::move(day.events));
    // These fields are set only after a load succeeds; record compares against them to decide
    // whether the new event belongs in the list.
    m_shownNumber = number;
    m_shownDay = Data;
    historyList->scrollToBottom();
    // An empty error clears and hides any earlier status message.
    showStatus(day.error.empty() ? QString()
                                 : ui::say(m_language, "The history could not be read in full: ") +
                                       ui::coreMessage(day.error, m_language));
}

// Clicking the sorted column again reverses its order; clicking another column sorts it ascending.
// For example, from column 0 ascending, a click on column 2 sorts column 2 ascending. m_sorted
// never goes back to false, so later loads and appends stay sorted.
void MonitoringTab::onHistoryColumnClicked(int column) {
    // The list starts in the order of the running number, so its first click
    // turns it round: the newest events come first.
    if (column == SortedColumn) {
        Descending = !Descending;
    } else {
        SortedColumn = column;
        Descending = false;
    }
    m_sorted = true;
    m_model->sort(SortedColumn, Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    historyList->horizontalHeader()->setSortIndicatorShown(true);
    historyList->horizontalHeader()->setSortIndicator(
        SortedColumn, Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MonitoringTab::showReceiverInfo(const ReceiverInfo& info) {
    // The settings number is passed through numberFields and joinNumberFields before it is stored.
    // Unlike showToday, the day is always reloaded here.
    setReceiverNumber(QString::fromStdString(joinNumberFields(numberFields(info.settings.number))));
    datePicker->setDate(today());
    onDatePicked();
}

void MonitoringTab::recordDeactivation(const TransmitterDeactivated& reply) {
    // The event goes to today's file, and the list switches to today first.
    record(deactivationEvent(reply.number, m_language == ui::Language::English), true);
}

// switchToToday is false, so the event is saved without moving the list away from the day the user
// is viewing.
void MonitoringTab::recordAddition(std::int32_t position, std::int32_t serial) {
    record(additionEvent(static_cast<std::uint16_t>(position), static_cast<std::uint32_t>(serial),
                         m_language == ui::Language::English),
           false);
}

void MonitoringTab::recordEntry(std::uint16_t position, const QString& name, const QString& relay,
                                const QString& gateOfRelay1, const QString& gateOfRelay2) {
    record(entryEvent(position, name.toStdString(), relay.toStdString(), gateOfRelay1.toStdString(),
                      gateOfRelay2.toStdString()),
           true);
}

void MonitoringTab::record(HistoryEntry entry, bool switchToToday) {
    // The number is read before showToday, and the event is appended under the connected receiver,
    // whichever number the list shows.
    const std::string number = m_fieldsNumber.toStdString();
    if (switchToToday)
        showToday();
    Result<HistoryStore::Appended> appended = m_store.append(number, std::move(entry));
    // When the append fails, the list is left as it is and only the status line reports the error.
    if (!appended) {
        showStatus(ui::say(m_language, "The event was not saved in the history: ") +
                   ui::coreMessage(appended.error(), m_language));
        return;
    }
    // The day the store filed the event under, which may differ from the picked day.
    const QDate day = dateOf(appended->day);
    const bool showsReceiver = m_shownNumber == number;
    if (showsReceiver && appended->newFile) {
        // A new day, or a fresh file after a damaged or removed one: the list shows it alone.
        datePicker->setDate(day);
        onDatePicked();
    } else if (showsReceiver && m_shownDay == day) {
        // appendEvent returns the index of the new row. When the list is unsorted, that row is the
        // one scrolled into view.
        const int row = m_model->appendEvent(appended->event);
        if (m_sorted)
            m_model->sort(SortedColumn, Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        else
            historyList->scrollTo(m_model->index(row, 0));
        // A successful append also clears an earlier message, such as a partial-read error.
        showStatus({});
    }
    // This check comes after the list update, so its message replaces the cleared status and stays
    // visible.
    if (!appended->brokenMovedTo.empty()) {
        const QString text =
            ui::say(m_language,
                    "Today's history file was damaged and has been moved to:\n%1\n(%2)\n"
                    "New events go to a fresh file.")
                .arg(fromUtf8(displayPath(appended->brokenMovedTo)),
                     fromUtf8(appended->brokenReason));
        showStatus(text);
        ui::showWarning(this, ui::BoxFamily::Bt, text);
    }
}

// Empty text hides the label as well as clearing it.
void MonitoringTab::showStatus(const QString& text) {
    historyStatusLabel->setText(text);
    historyStatusLabel->setVisible(!text.isEmpty());
}

// Returns an empty string when the user cancels; both exports check for that. %1 in the replace
// question receives the file name.
QString MonitoringTab::chooseCsvFile(const QString& proposed) {
    return ui::chooseSaveFileWithSuffix(this, ui::BoxFamily::Bt,
                                        {ui::say(m_language, "Export history"), proposed,
                                         QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"),
                                         ui::say(m_language, "%1 already exists. Replace it?")});
}

void MonitoringTab::exportDay() {
    // Exports exactly the model's events in their current order, so a sorted list is written
    // sorted.
    if (m_model->events().empty()) {
        ui::showInformation(this, ui::BoxFamily::Bt,
                            ui::say(m_language, "There are no events to export."));
        return;
    }
    // The proposed name is built from the shown number and shown day, not from the picker or the
    // connected receiver.
    const QString proposed =
        QDir(documentsFolder())
            .filePath(QStringLiteral("historia_%1_%2.csv")
                          .arg(fromUtf8(m_shownNumber),
                               m_shownDay.toString(QStringLiteral("dd-MM-yyyy"))));
    const QString file = chooseCsvFile(proposed);
    if (file.isEmpty())
        return;
    // When the write fails, the error is shown and no success message follows.
    if (Status written = writeFileAtomically(
            pathOf(file), historyCsv(m_model->events(), m_language == ui::Language::English));
        !written) {
        ui::showWarning(this, ui::BoxFamily::Bt, ui::coreMessage(written.error(), m_language));
        return;
    }
    ui::showInformation(this, ui::BoxFamily::Bt,
                        ui::say(m_language, "History saved:\n") + QDir::toNativeSeparators(file));
}

void MonitoringTab::exportRange() {
    // Before any day has been shown, the dialog is offered the connected receiver's number.
    const QString number = m_shownNumber.empty() ? m_fieldsNumber : fromUtf8(m_shownNumber);
    HistoryRangeDialog dialog(m_language, number, pickedDate(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString proposed =
        QDir(documentsFolder())
            .filePath(QStringLiteral("historia_%1_%2_%3.csv")
                          .arg(dialog.number(),
                               dialog.from().toString(QStringLiteral("dd-MM-yyyy")),
                               dialog.to().toString(QStringLiteral("dd-MM-yyyy"))));
    const QString file = chooseCsvFile(proposed);
    if (file.isEmpty())
        return;
    // Reads the store directly for each day in the range, so the list's sort has no effect on this
    // file.
    const RangeExport range =
        exportHistoryRange(m_store, dialog.number().toStdString(), civilOf(dialog.from()),
                           civilOf(dialog.to()), m_language == ui::Language::English);
    if (Status written = writeFileAtomically(pathOf(file), range.csv); !written) {
        ui::showWarning(this, ui::BoxFamily::Bt, ui::coreMessage(written.error(), m_language));
        return;
    }
    QString text = ui::say(m_language, "Events: %1, days: %2.\nFile: %3")
                       .arg(range.events)
                       .arg(range.daysWithEvents)
                       .arg(QDir::toNativeSeparators(file));
    // The file has already been written at this point; unread days only turn the summary into a
    // warning that names them.
    if (!range.problems.empty()) {
        text += ui::say(m_language, "\n\nCould not be read in full:");
        for (const std::string& problem : range.problems)
            text += QLatin1Char('\n') + fromUtf8(problem);
        ui::showWarning(this, ui::BoxFamily::Bt, text);
        return;
    }
    ui::showInformation(this, ui::BoxFamily::Bt, text);
}

} // namespace torvalink::receiver
