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

CivilTime civilOf(QDate date) {
    return CivilTime{date.year(), date.month(), date.day()};
}

QDate dateOf(const CivilTime& t) {
    return QDate(t.year, t.month, t.day);
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::filesystem::path pathOf(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

constexpr std::array<int, kHistoryColumns> kColumnWidths{30, 125, 90, 200, 70};

} // namespace

MonitoringTab::MonitoringTab(HistoryStore store, QWidget* parent)
    : QWidget(parent), m_store(std::move(store)), m_model(new HistoryModel(this)) {
    setObjectName(QStringLiteral("MonitoringTab"));
    Label17 = named<QLabel>(this, "Label17");
    DateTimePicker1 = named<QDateEdit>(this, "DateTimePicker1", today());
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    Label17->setBuddy(DateTimePicker1);
    btnEksportDnia = named<QPushButton>(this, "btnEksportDnia");
    btnEksportOkresu = named<QPushButton>(this, "btnEksportOkresu");
    lblHistoriaStatus = named<QLabel>(this, "lblHistoriaStatus");
    lblHistoriaStatus->setWordWrap(true);
    lblHistoriaStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblHistoriaStatus->hide();
    ui::keepRoomWhenHidden(lblHistoriaStatus);

    ListView2 = named<QTableView>(this, "ListView2");
    ListView2->setModel(m_model);
    ListView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::makeTableOneTabStop(ListView2);
    ListView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView2->setShowGrid(true);
    ListView2->setWordWrap(false);
    ListView2->setTextElideMode(Qt::ElideRight);
    ListView2->verticalHeader()->hide();
    ListView2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView2->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ListView2->horizontalHeader()->setSectionsClickable(true);
    ListView2->horizontalHeader()->setStretchLastSection(true);
    QPalette colours = ListView2->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Highlight, QColor(166, 202, 240));
    colours.setColor(QPalette::HighlightedText, Qt::black);
    ListView2->setPalette(colours);

    auto* top = new QHBoxLayout;
    top->addWidget(Label17);
    top->addWidget(DateTimePicker1);
    top->addStretch();
    top->addWidget(btnEksportDnia);
    top->addWidget(btnEksportOkresu);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblHistoriaStatus);
    layout->addWidget(ListView2, 1);

    connect(DateTimePicker1->calendarWidget(), &QCalendarWidget::clicked, this,
            &MonitoringTab::DateTimePicker1CloseUp);
    connect(DateTimePicker1, &QDateEdit::editingFinished, this, [this] {
        if (DateTimePicker1->date() != m_lastPicked)
            DateTimePicker1CloseUp();
    });
    connect(ListView2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MonitoringTab::ListView2ColumnClick);
    connect(btnEksportDnia, &QPushButton::clicked, this, &MonitoringTab::exportDay);
    connect(btnEksportOkresu, &QPushButton::clicked, this, &MonitoringTab::exportRange);

    TForm4 = new ReceiverNumberPrompt("TForm4", this);
    connect(this, &MonitoringTab::numberWanted, TForm4, [this] {
        TForm4->show();
        TForm4->raise();
        TForm4->activateWindow();
    });
    // A number that is not eight digits asks again.
    connect(TForm4, &ReceiverNumberPrompt::numberGiven, this,
            [this](const QString& number) { load_history(number, pickedDate()); });
    setLanguage(ui::Language::Polish);
}

std::filesystem::path MonitoringTab::defaultFolder() {
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return pathOf(appData + QStringLiteral("/Velmora/Torvalink_BT"));
}

void MonitoringTab::setLanguage(ui::Language language) {
    m_language = language;
    // The calendar is a window of its own: the window's locale does not reach it.
    DateTimePicker1->calendarWidget()->setLocale(ui::interfaceLocale(language));
    Label17->setText(ui::say(language, "Date:"));
    btnEksportDnia->setText(ui::say(language, "Export day to CSV…"));
    btnEksportOkresu->setText(ui::say(language, "Export date range to CSV…"));
    m_model->setLanguage(language);
    TForm4->setLanguage(language);
    // The designed widths, widened where a caption would not fit.
    for (int c = 0; c < kHistoryColumns; ++c)
        ListView2->setColumnWidth(c, std::max(kColumnWidths[static_cast<std::size_t>(c)],
                                              ListView2->horizontalHeader()->sectionSizeHint(c)));
}

void MonitoringTab::setReceiverNumber(const QString& number) {
    m_fieldsNumber = number;
}

QDate MonitoringTab::today() const {
    return dateOf(m_store.now());
}

QDate MonitoringTab::pickedDate() const {
    return DateTimePicker1->date();
}

void MonitoringTab::resetDate() {
    DateTimePicker1->setDate(today());
    m_lastPicked = DateTimePicker1->date();
}

void MonitoringTab::showToday() {
    const QDate now = today();
    if (DateTimePicker1->date() == now && m_shownDay == now &&
        m_shownNumber == m_fieldsNumber.toStdString())
        return;
    DateTimePicker1->setDate(now);
    DateTimePicker1CloseUp();
}

void MonitoringTab::DateTimePicker1CloseUp() {
    m_lastPicked = DateTimePicker1->date();
    load_history(m_fieldsNumber, m_lastPicked);
}

void MonitoringTab::load_history(const QString& numer_systemu, QDate Data) {
    const std::string number = numer_systemu.toStdString();
    if (!HistoryStore::isReceiverNumber(number)) {
        emit numberWanted();
        return;
    }
    HistoryStore::Day day = m_store.load(number, civilOf(Data));
    if (m_sorted)
        sortHistory(day.events, SortedColumn, Descending);
    m_model->setEvents(std::move(day.events));
    m_shownNumber = number;
    m_shownDay = Data;
    ListView2->scrollToBottom();
    showStatus(day.error.empty() ? QString()
                                 : ui::say(m_language, "The history could not be read in full: ") +
                                       ui::coreMessage(day.error, m_language));
}

void MonitoringTab::ListView2ColumnClick(int column) {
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
    ListView2->horizontalHeader()->setSortIndicatorShown(true);
    ListView2->horizontalHeader()->setSortIndicator(SortedColumn, Descending ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder);
}

void MonitoringTab::showReceiverInfo(const ReceiverInfo& info) {
    setReceiverNumber(QString::fromStdString(joinNumberFields(numberFields(info.settings.number))));
    DateTimePicker1->setDate(today());
    DateTimePicker1CloseUp();
}

void MonitoringTab::recordDeactivation(const TransmitterDeactivated& reply) {
    record(deactivationEvent(reply.number, m_language == ui::Language::English), true);
}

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
    const std::string number = m_fieldsNumber.toStdString();
    if (switchToToday)
        showToday();
    Result<HistoryStore::Appended> appended = m_store.append(number, std::move(entry));
    if (!appended) {
        showStatus(ui::say(m_language, "The event was not saved in the history: ") +
                   ui::coreMessage(appended.error(), m_language));
        return;
    }
    const QDate day = dateOf(appended->day);
    const bool showsReceiver = m_shownNumber == number;
    if (showsReceiver && appended->newFile) {
        // A new day, or a fresh file after a damaged or removed one: the list shows it alone.
        DateTimePicker1->setDate(day);
        DateTimePicker1CloseUp();
    } else if (showsReceiver && m_shownDay == day) {
        const int row = m_model->appendEvent(appended->event);
        if (m_sorted)
            m_model->sort(SortedColumn, Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        else
            ListView2->scrollTo(m_model->index(row, 0));
        showStatus({});
    }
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

void MonitoringTab::showStatus(const QString& text) {
    lblHistoriaStatus->setText(text);
    lblHistoriaStatus->setVisible(!text.isEmpty());
}

QString MonitoringTab::chooseCsvFile(const QString& proposed) {
    return ui::chooseSaveFileWithSuffix(this, ui::BoxFamily::Bt,
                                        {ui::say(m_language, "Export history"), proposed,
                                         QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"),
                                         ui::say(m_language, "%1 already exists. Replace it?")});
}

void MonitoringTab::exportDay() {
    if (m_model->events().empty()) {
        ui::showInformation(this, ui::BoxFamily::Bt,
                            ui::say(m_language, "There are no events to export."));
        return;
    }
    const QString proposed =
        QDir(documentsFolder())
            .filePath(QStringLiteral("historia_%1_%2.csv")
                          .arg(fromUtf8(m_shownNumber),
                               m_shownDay.toString(QStringLiteral("dd-MM-yyyy"))));
    const QString file = chooseCsvFile(proposed);
    if (file.isEmpty())
        return;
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
