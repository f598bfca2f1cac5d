/*
 * Builds the summary dialog: a settings tab with the current and new receiver settings side by
 * side, then four tabs of transmitter lists, each a SummaryListModel over the same Comparison with
 * one shared delegate. setSummary stores the comparison and both settings forms but leaves the
 * lists empty; showing the dialog fills them and picks the tab to open on. In transfer mode,
 * Continue asks for two confirmations, builds a TransferPlan from the entries and the optional
 * settings, and runs an OfflineTransfer whose progress drives the bar. transferDone then reports
 * the outcome, shows the result rows, reconnects the receiver and accepts the dialog.
 */
#include "offline/summary_dialog.h"

#include "offline/offline_transfer.h"
#include "offline/summary_list_delegate.h"
#include "offline/summary_list_model.h"
#include "offline/transfer_result_dialog.h"
#include "receiver/receiver_connection.h"
#include "receiver/settings_form_widget.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"
#include "ui/table_keys.h"
#include "ui/wait.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace torvalink::offline {

using ui::named;

namespace {

// Tab i + 1 and list i show kListCategories[i]; the constructor's loop and the count order in
// updateTabCaptions follow the same order.
constexpr Category kListCategories[] = {kNew, kReplaced, kModified, kDeleted};

// The view is read-only with whole-row single selection, all rows have the delegate's fixed
// height, and every column starts at the width its model gives it.
QTableView* makeList(QWidget* parent, const char* name, SummaryListModel* model,
                     SummaryListDelegate* delegate) {
    auto* view = named<QTableView>(parent, name);
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::makeTableOneTabStop(view);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(SummaryListDelegate::kRowHeight);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < model->columnCount(); ++c)
        view->setColumnWidth(c, model->defaultWidth(c));
    return view;
}

} // namespace

// Widgets are created in the order the other methods assume: the settings tab at index 0, the list
// tabs at 1 to 4, and the models and settings forms before setLanguage and setTransferMode run at
// the end.
SummaryDialog::SummaryDialog(receiver::ReceiverConnection& connection, QWidget* parent)
    : QDialog(parent), m_connection(connection) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Zestawienie"));
    auto* layout = new QVBoxLayout(this);
    pages = named<QTabWidget>(this, "PageControl1");
    // Captions that do not fit lose letters in the middle: kind and count stay in sight.
    pages->setElideMode(Qt::ElideMiddle);
    pages->setUsesScrollButtons(false);
    layout->addWidget(pages, 1);

    settingsTab = named<QWidget>(pages, "TabSheet5");
    auto* settingsLayout = new QVBoxLayout(settingsTab);
    skipSettingsCheck = named<QCheckBox>(settingsTab, "CheckBox1");
    settingsLayout->addWidget(skipSettingsCheck);
    auto* groups = new QHBoxLayout;
    // Shown only: the groups stay disabled.
    const auto settingsGroup = [&](QGroupBox*& box,
                                   const receiver::SettingsFormWidget::Names& names) {
        // The box is stored through the reference so setLanguage can retitle it later, and the
        // form inside it is returned.
        box = new QGroupBox(settingsTab);
        box->setEnabled(false);
        auto* form = new receiver::SettingsFormWidget(
            names, receiver::SettingsFormWidget::Arrangement::Columns, "Opis:", box);
        // The form starts from an empty difference set; setSummary later passes the real
        // differences to the new group only.
        form->highlight({});
        (new QVBoxLayout(box))->addWidget(form);
        groups->addWidget(box);
        return form;
    };
    currentGroup = settingsGroup(currentBox, {.description = "Edit1",
                                              .number = {"Edit2", "Edit3", "Edit4"},
                                              .mode = {"ComboBox1", "ComboBox2"},
                                              .time = {"SpinEdit1", "SpinEdit2"},
                                              .unit = {},
                                              .entry = {"SpinEdit3", "SpinEdit4"},
                                              .serviceCode = "Edit11"});
    newGroup = settingsGroup(newBox, {.description = "Edit5",
                                      .number = {"Edit6", "Edit7", "Edit8"},
                                      .mode = {"ComboBox3", "ComboBox4"},
                                      .time = {"SpinEdit5", "SpinEdit6"},
                                      .unit = {},
                                      .entry = {"SpinEdit7", "SpinEdit8"},
                                      .serviceCode = "Edit9"});
    settingsLayout->addLayout(groups, 1);
    pages->addTab(settingsTab, QString());

    m_delegate = new SummaryListDelegate(this);
    static const char* const kTabNames[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
    static const char* const kListNames[] = {"ListView1", "ListView2", "ListView3", "ListView4"};
    for (std::size_t i = 0; i < 4; ++i) {
        m_models[i] = new SummaryListModel(kListCategories[i],
                                           SummaryListModel::columnsFor(kListCategories[i]), this);
        tabs[i] = named<QWidget>(pages, kTabNames[i]);
        auto* tabLayout = new QVBoxLayout(tabs[i]);
        lists[i] = makeList(tabs[i], kListNames[i], m_models[i], m_delegate);
        tabLayout->addWidget(lists[i]);
        pages->addTab(tabs[i], QString());
        // The lambda captures the list index so listClicked knows which model the clicked index
        // belongs to.
        connect(lists[i], &QTableView::clicked, this,
                [this, i](const QModelIndex& index) { listClicked(i, index); });
    }

    auto* bottom = new QHBoxLayout;
    progressBar = named<QProgressBar>(this, "ProgressBar1");
    progressBar->hide();
    continueButton = named<QPushButton>(this, "Button5");
    continueButton->setDefault(true);
    cancelButton = named<QPushButton>(this, "Button6");
    stopButton = named<QPushButton>(this, "btnZatrzymaj");
    // Continue is the default button; Stop gets no auto-default, so Enter never triggers it.
    stopButton->setAutoDefault(false);
    stopButton->hide();
    bottom->addWidget(progressBar, 1);
    bottom->addStretch(0);
    bottom->addWidget(stopButton);
    bottom->addWidget(continueButton);
    bottom->addWidget(cancelButton);
    layout->addLayout(bottom);
    connect(continueButton, &QPushButton::clicked, this, &SummaryDialog::onContinueClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Stop only asks the transfer to end after its current command; the button is disabled after
    // one request and enabled again when the next transfer starts.
    connect(stopButton, &QPushButton::clicked, this, [this] {
        if (!transferRunning())
            return;
        m_run->stop();
        stopButton->setEnabled(false);
    });

    resize(900, 430); // wide enough for the counted tab captions
    // With no summary set yet, the tab captions come from a default-constructed Comparison.
    setLanguage(ui::Language::Polish);
    // The dialog opens in viewing mode, so the leave columns stay hidden until a caller enables
    // transfer mode.
    setTransferMode(false);
    ui::keepMnemonics(this);
}

// Retitles every visible text, passes the language to both settings forms and all four models,
// which refresh their headers, and rebuilds the tab captions, since those mix translated text with
// counts.
void SummaryDialog::setLanguage(ui::Language language) {
    m_language = language;
    pages->setTabText(0, ui::say(language, "Settings"));
    skipSettingsCheck->setText(ui::say(language, "Leave current settings"));
    continueButton->setText(ui::say(language, "Continue"));
    cancelButton->setText(ui::say(language, "Cancel"));
    stopButton->setText(ui::say(language, "&Stop"));
    stopButton->setToolTip(ui::say(language, "Stops the transfer after the current command."));
    currentBox->setTitle(ui::say(language, "Current settings"));
    newBox->setTitle(ui::say(language, "New settings"));
    currentGroup->setLanguage(language, false);
    newGroup->setLanguage(language, false);
    for (SummaryListModel* model : m_models)
        model->setLanguage(language);
    updateTabCaptions();
}

// The delegate is told as well, so it draws the leave check boxes only while a transfer is
// offered.
void SummaryDialog::setTransferMode(bool transfer) {
    m_transfer = transfer;
    continueButton->setVisible(transfer);
    cancelButton->setVisible(transfer);
    skipSettingsCheck->setVisible(transfer);
    m_delegate->setTransferMode(transfer);
    for (std::size_t i = 0; i < 4; ++i) {
        // Every column set from columnsFor has a Leave column, so this is a valid column index.
        const int column = m_models[i]->leaveColumn();
        lists[i]->setColumnHidden(column, !transfer);
        // Showing the column again resets it to the model's default width.
        if (transfer)
            lists[i]->setColumnWidth(column, m_models[i]->defaultWidth(column));
    }
}

// The models are emptied here and refilled from the stored pointer when the dialog is shown. The
// captions and both settings groups update at once, and only the new group is coloured, by its
// differences from the current one.
void SummaryDialog::setSummary(Comparison* summary, const SettingsForm& current,
                               const SettingsForm& next, bool serviceCodeRead) {
    m_summary = summary;
    m_serviceCodeRead = serviceCodeRead;
    m_current = current;
    m_next = next;
    for (SummaryListModel* model : m_models)
        model->setSummary(nullptr);
    updateTabCaptions();
    currentGroup->showForm(current);
    newGroup->showForm(next);
    newGroup->highlight(compareSettings(current, next));
}

// Caption i + 1 is the translated prefix of list i plus its count. For example, a count of 3 gives
// "New transmitter [3]" in English. The tooltip repeats the caption because an elided caption
// loses its middle.
void SummaryDialog::updateTabCaptions() {
    const Comparison empty;
    const Comparison& c = m_summary ? *m_summary : empty;
    const int counts[] = {c.nowe, c.zastapione, c.zmodyfikowane, c.usuniete};
    static const char* const kCaptions[] = {
        "New transmitter [",
        "Replaced transmitters [",
        "Modified transmitters [",
        "Deleted transmitters [",
    };
    for (int i = 0; i < 4; ++i) {
        const QString caption =
            ui::say(m_language, kCaptions[i]) + QString::number(counts[i]) + QLatin1Char(']');
        pages->setTabText(i + 1, caption);
        pages->setTabToolTip(i + 1, caption);
    }
}

// Every showing reloads the lists from the stored summary and chooses the page.
void SummaryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void SummaryDialog::FormShow() {
    // first becomes the tab index of the first non-empty list. For example, with the new list
    // empty and the replaced list holding two rows, i = 1 gives first = 2. It stays 0 when all
    // lists are empty.
    int first = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        m_models[i]->setSummary(m_summary);
        if (first == 0 && m_models[i]->rowCount() > 0)
            first = static_cast<int>(i) + 1;
    }
    // Settings that differ in anything but the service code override that choice and open the
    // settings tab.
    if (compareSettings(m_current, m_next).anyBesidesServiceCode())
        first = 0;
    pages->setCurrentIndex(first);
    // Wide enough for the whole counted captions where the screen allows it.
    const int wanted =
        pages->tabBar()->sizeHint().width() + 2 * layout()->contentsMargins().left() + 8;
    // room is the screen's available width minus what the window frame adds to the client width;
    // without a screen it equals wanted.
    const int room =
        screen() ? screen()->availableGeometry().width() - (frameGeometry().width() - width())
                 : wanted;
    // The dialog only grows, to the smaller of wanted and room. For example, wanted 1000 and room
    // 1200 on a 900-wide dialog give 1000.
    if (std::min(wanted, room) > width())
        resize(std::min(wanted, room), height());
}

// m_run is a QPointer, so it reads as null once the transfer object has been deleted.
bool SummaryDialog::transferRunning() const {
    return m_run && m_run->running();
}

// Cancel is wired here too, though it is disabled while a transfer runs.
void SummaryDialog::reject() {
    if (transferRunning())
        return;
    QDialog::reject();
}

void SummaryDialog::listClicked(std::size_t list, const QModelIndex& index) {
    // The leave mark toggles only in transfer mode, outside a running transfer, and only on the
    // Leave column; clicks on other cells just select the row.
    if (!m_transfer || !index.isValid() || transferRunning())
        return;
    if (index.column() == m_models[list]->leaveColumn())
        m_models[list]->toggleLeave(index.row());
}

// Returns on a running transfer or on No to either warning; the second warning is asked only after
// Yes to the first.
void SummaryDialog::onContinueClicked() {
    // The two warnings are Polish in both editions; Enter answers No to each.
    if (transferRunning() ||
        !ui::askDestructive(this, ui::BoxFamily::Bt,
                            QString::fromUtf8("Uwaga! Aktualna konfiguracja obiektu zostanie\n\r"
                                              "zastąpiona konfiguracją widoczną na zakładce "
                                              "'Edytor Offline'!"),
                            ui::BoxIcon::Warning) ||
        !ui::askDestructive(
            this, ui::BoxFamily::Bt,
            QString::fromUtf8("Uwaga! Proces programowania nie może zostać cofnięty.\n\r"
                              "Ponadto usunięte piloty zdalne zostaną trwale "
                              "zablokowane dla tego obiektu!"),
            ui::BoxIcon::Warning))
        return;
    // Settings are sent unless the skip box is checked. The service code goes along, taken from
    // the current form, only when it was read from the receiver; otherwise the plan gets no
    // service-code step.
    std::optional<SettingsToSend> settings;
    if (!skipSettingsCheck->isChecked())
        settings = SettingsToSend{
            transferSettings(m_next),
            m_serviceCodeRead ? std::optional(fieldNumber(m_current.serviceCode)) : std::nullopt};
    // Without a summary, the plan is built from a default Comparison's entries.
    const Comparison empty;
    TransferPlan plan = planTransfer(m_summary ? m_summary->entries : empty.entries, settings);

    continueButton->setEnabled(false);
    cancelButton->setEnabled(false);
    // A plan over zero entries has progressMaximum 0, and a 0..0 range would make QProgressBar
    // show a busy indicator, so the maximum is at least 1.
    progressBar->setRange(0, std::max(1, plan.progressMaximum));
    progressBar->setValue(0);
    progressBar->show();
    stopButton->setEnabled(true);
    stopButton->show();
    // The transfer is a child of the dialog; its progress signal sets the bar directly, and its
    // finished signal leads to transferDone.
    m_run = new OfflineTransfer(m_connection, std::move(plan), this);
    connect(m_run, &OfflineTransfer::progress, progressBar, &QProgressBar::setValue);
    connect(m_run, &OfflineTransfer::finished, this, &SummaryDialog::transferDone);
    m_run->start();
}

// All reads of m_run happen before deleteLater: the result rows, the outcome checks and
// stopRequested.
void SummaryDialog::transferDone(bool complete) {
    const Comparison empty;
    m_results = transferResults(m_summary ? m_summary->entries : empty.entries, m_run->plan(),
                                m_run->outcomes());
    const auto& outcomes = m_run->outcomes();
    const bool linkLost =
        std::find(outcomes.begin(), outcomes.end(), StepOutcome::LinkLost) != outcomes.end();
    const bool failed = linkLost || std::find(outcomes.begin(), outcomes.end(),
                                              StepOutcome::NotConfirmed) != outcomes.end();
    // A lost link counts as a failure. A run is reported as stopped only when it was neither
    // complete nor failed, so a stop that came with a failure is reported as the failure.
    const bool stopped = !complete && !failed && m_run->stopRequested();
    // Deletion takes place once events are processed below; m_run is not read after this.
    m_run->deleteLater();
    // Let the receiver take the last command in before the link is dropped.
    ui::processEventsFor(ui::scaledInterval(1500));
    // The dialog hides before the message boxes, which get no parent or the dialog's parent. Its
    // buttons return to their idle state for the next opening.
    hide();
    continueButton->setEnabled(true);
    cancelButton->setEnabled(true);
    stopButton->hide();
    progressBar->hide();

    QString heading;
    // Otherwise the heading names the stop first, then the lost link, then the unconfirmed
    // command, and a note that the offline configuration is unchanged is appended.
    if (complete) {
        heading = ui::say(m_language, "Complited");
        ui::showInformation(nullptr, ui::BoxFamily::Main, heading);
    } else {
        if (stopped)
            heading = ui::say(m_language, "The transfer was stopped on request.");
        else
            heading =
                linkLost ? ui::say(m_language,
                                   "The link to the receiver was lost. The transfer stopped.")
                         : ui::say(m_language,
                                   "The receiver did not confirm a command. The transfer stopped.");
        heading +=
            QLatin1Char('\n') +
            ui::say(m_language, "The offline configuration is unchanged and can be sent again.");
        ui::showWarning(nullptr, ui::BoxFamily::Bt, heading);
    }
    // The same heading opens the modal result dialog.
    TransferResultDialog results(heading, m_results, m_language, stopped, parentWidget());
    results.exec();

    // Only after the result dialog closes does the receiver reconnect, the signal go out and the
    // dialog accept.
    m_connection.reconnect();
    emit transferFinished(complete);
    accept();
}

} // namespace torvalink::offline
