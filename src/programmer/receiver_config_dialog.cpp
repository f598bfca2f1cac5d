/*
 * Runs the object configuration dialog. open calls prepare for the field defaults, and exec then
 * triggers showEvent, where FormShow refills the receiver lists, the texts and the management
 * page's visibility. onSendClicked checks the PIN and the chosen receiver, builds frames with the
 * installation's keys, and hands them to the ConfigurationSender. The sender's stepStarted signal
 * feeds the status label, and its Outcome is reported afterwards. While the sender is sending,
 * followProgrammer keeps the send buttons off and reject and closeEvent refuse to close. The
 * remaining buttons save the default PIN, start the USB model's programs or hand over to receiver
 * management.
 */
#include "programmer/receiver_config_dialog.h"

#include "common/installation_settings.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "programmer/programmer_link.h"
#include "programmer/programming_view.h"
#include "ui/language_service.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/settings_key.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

namespace torvalink::programmer {

namespace {

// Tab indexes of the first and second pages; they follow the addTab order in
// buildReceiverConfigControls.
constexpr int kFirstPage = 0;
constexpr int kSecondPage = 1;

QString stepText(int step) {
    // Step 2 shows as "2/" followed by kConfigSteps.
    return QStringLiteral("%1/%2").arg(step).arg(kConfigSteps);
}

} // namespace

ReceiverConfigDialog::ReceiverConfigDialog(const ProgrammerServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("Konfiguracja obiektu"));
    setModal(true);
    c = buildReceiverConfigControls(this);
    // No button is the default: Enter typed in a field neither stores the PIN
    // as the default one nor sends anything (see keyPressEvent).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    resize(560, 440);

    // The sender is a child of the dialog and uses the same link for the dialog's whole life.
    m_sender = new ConfigurationSender(*m_services.link, this);
    m_sender->setObjectName(QStringLiteral("ConfigurationSender"));
    connect(m_sender, &ConfigurationSender::stepStarted, this,
            [this](int step) { c.stepLabel->setText(stepText(step)); });

    // Both send buttons share one slot; onSendClicked tells the pages apart by the current tab
    // index.
    connect(c.mainModelSendButton, &QPushButton::clicked, this,
            &ReceiverConfigDialog::onSendClicked);
    connect(c.secondModelSendButton, &QPushButton::clicked, this,
            &ReceiverConfigDialog::onSendClicked);
    connect(c.cancelButton, &QPushButton::clicked, this, &ReceiverConfigDialog::reject);
    connect(c.setDefaultPinButton, &QPushButton::clicked, this,
            &ReceiverConfigDialog::onSetDefaultPinClicked);
    connect(c.bluetoothButton, &QPushButton::clicked, this,
            &ReceiverConfigDialog::onBluetoothClicked);
    connect(c.usbButton, &QPushButton::clicked, this, &ReceiverConfigDialog::onUsbClicked);
    connect(c.usbWithLogButton, &QPushButton::clicked, this,
            &ReceiverConfigDialog::onUsbWithLogClicked);
    connect(c.pages, &QTabWidget::currentChanged, this, &ReceiverConfigDialog::onPageChanged);
    // The legend beside tryb12 follows its value at once. tryb1 and tryb2 share the fixed
    // three-line legend instead.
    connect(c.tryb12, &QSpinBox::valueChanged, this,
            [this](int mode) { c.lblTryb12->setText(modeText(mode)); });
    // The send buttons follow the programmer for as long as the dialog is open.
    connect(m_services.link, &ProgrammerLink::presenceChanged, this,
            &ReceiverConfigDialog::followProgrammer);
    ui::keepMnemonics(this);
}

QString ReceiverConfigDialog::say(const char* english, const char* disambiguation) const {
    return m_services.language->say(english, disambiguation);
}

QString ReceiverConfigDialog::modeText(int mode) const {
    // 0 gives Gtryb1, kMaxRelayMode gives Gtryb3, and every other value gives Gtryb2.
    if (mode == 0)
        return m_services.language->text("Gtryb1");
    return m_services.language->text(mode == kMaxRelayMode ? "Gtryb3" : "Gtryb2");
}

void ReceiverConfigDialog::open() {
    prepare();
    // exec blocks until the dialog closes; FormShow runs from its showEvent, after prepare has set
    // the defaults.
    exec();
}

void ReceiverConfigDialog::prepare() {
    // The programming view is left as it is: its form and a transmitter read
    // back stay for the next programming.
    for (QComboBox* box : {c.relay1EntryCombo, c.relay2EntryCombo}) {
        box->clear();
        // Index 0 is the inactive entry, so each combo index equals its entry number;
        // onSendClicked sends currentIndex as it is.
        box->addItem(m_services.language->text("Gnieakty"));
        for (int entry = 1; entry <= kMaxConfigEntry; ++entry)
            box->addItem(QString::number(entry));
    }
    // Without a loaded database, the PIN field keeps whatever text it already had.
    if (const ReceiverDatabase* db = m_services.database; db && db->loaded())
        c.pin->setText(QString::fromStdString(db->pin_dom()));
    for (QSpinBox* mode : {c.tryb1, c.tryb12, c.tryb2})
        mode->setValue(1);
    // Defaults: channel 1 on entry 1, channel 2 inactive, and all modes at 1.
    c.relay1EntryCombo->setCurrentIndex(1);
    c.relay2EntryCombo->setCurrentIndex(0);
    c.pages->setCurrentIndex(kFirstPage);
}

void ReceiverConfigDialog::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void ReceiverConfigDialog::FormShow() {
    // Every showing starts on the first page, with freshly read receivers, an empty step label and
    // the progress bar hidden.
    c.pages->setCurrentIndex(kFirstPage);
    fillReceiverLists();
    c.stepLabel->clear();
    setModeLegends();
    c.progressBar->hide();
    applyEnglishTexts();

    auto key = ui::openSettingsKey(ui::kProgramKey);
    const QString setting = QLatin1String(kBtPageSetting);
    // Written back, so that an installer finds the switch in the settings.
    if (!key->contains(setting))
        key->setValue(setting, 1);
    // Any non-zero stored value shows and enables the management page; a missing value counts as
    // 1.
    const bool management = key->value(setting, 1).toInt() != 0;
    const int page = c.pages->indexOf(c.bluetoothPage);
    c.pages->setTabVisible(page, management);
    c.pages->setTabEnabled(page, management);
    followProgrammer();
}

void ReceiverConfigDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses a focused button and nothing else.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReceiverConfigDialog::fillReceiverLists() {
    QStringList items;
    if (const ReceiverDatabase* db = m_services.database)
        for (const Todbiornik& r : db->baza())
            if (r.jest)
                items << QString::fromStdString(r.numer) + QStringLiteral(" : ") +
                             QString::fromStdString(r.opis);
    items.sort();
    for (QComboBox* box : {c.serial, c.serial2}) {
        box->clear();
        box->addItems(items);
        // No item is selected after filling, so a send is refused with Kserk until a receiver is
        // chosen, because the empty text is shorter than eight characters.
        box->setCurrentIndex(-1);
        ProgrammingView::ComboBox_AutoWidth(box);
    }
}

void ReceiverConfigDialog::setModeLegends() {
    c.lblTryb1->setText(m_services.language->text("Gtryb1"));
    c.lblTryb2->setText(m_services.language->text("Gtryb2"));
    c.lblTryb3->setText(m_services.language->text("Gtryb3"));
    c.lblTryb12->setText(modeText(c.tryb12->value()));
}

void ReceiverConfigDialog::applyEnglishTexts() {
    const std::pair<QLabel*, QString> labels[] = {
        {c.secondModelHeading, say("Change the settings of the receiver remotly")},
        {c.bluetoothHeading, say("TorvaLink_BT receiver configuration require")},
        {c.bluetoothModuleLabel, say("Bluetooth communication module connected to a PC,")},
        {c.bluetoothPinLabel, say("and knowledge of the safety pin.")},
        {c.usbHeading, say("TorvaLink_USB receiver configuration require")},
        {c.usbCableLabel, say("USB wire connected to a PC.")},
    };
    for (const auto& [label, text] : labels)
        label->setText(text);
    c.bluetoothButton->setText(say("TorvaLink_BT configuration"));
    c.usbButton->setText(say("TorvaLink_USB configuration"));
    c.usbWithLogButton->setText(say("TorvaLink_USB configuration (with internal event log)"));
    c.lblReczneMenu->setVisible(!m_services.language->english());
}

void ReceiverConfigDialog::onPageChanged() {
    followProgrammer();
}

void ReceiverConfigDialog::followProgrammer() {
    const int page = c.pages->currentIndex();
    // The send buttons are enabled only when no sending runs, the programmer is present and one of
    // the two send pages is shown.
    const bool enabled = !m_sender->sending() && m_services.link->present() &&
                         (page == kFirstPage || page == kSecondPage);
    c.mainModelSendButton->setEnabled(enabled);
    c.secondModelSendButton->setEnabled(enabled);
}

void ReceiverConfigDialog::refuse(const char* key) {
    QApplication::beep();
    ui::showWarning(this, ui::BoxFamily::Main, m_services.language->text(key));
}

void ReceiverConfigDialog::onSendClicked() {
    // A second click while a sending runs is ignored.
    if (m_sender->sending())
        return;
    const bool first = c.pages->currentIndex() == kFirstPage;
    // The PIN length is checked on the first page only; the second page sends no PIN.
    if (first && c.pin->text().size() < static_cast<int>(kPinDigits)) {
        refuse("Kpink");
        return;
    }
    const QString item = (first ? c.serial : c.serial2)->currentText();
    // The first eight characters of the item must parse as a receiver number, and an item shorter
    // than eight characters is refused too.
    const auto receiver = parseReceiverNumber(item.left(8).toStdString());
    if (item.size() < 8 || !receiver) {
        refuse("Kserk");
        return;
    }
    const InstallationSettings* installation = m_services.installation;
    if (!installation) {
        ui::showError(this, ui::BoxFamily::Main,
                      say("No configuration keys: installation.xml was not read. "
                          "Nothing was sent."));
        return;
    }

    ConfigurationSettings settings;
    settings.page = first ? ConfigPage::First : ConfigPage::Second;
    // On the second page, or when the PIN text does not parse, 0 is sent as the PIN.
    settings.pin = first ? parsePin(c.pin->text().toStdString()).value_or(0) : 0;
    // currentIndex is -1 on an empty combo; std::max turns that into 0, the inactive entry.
    settings.entry1 = static_cast<std::uint8_t>(std::max(0, c.relay1EntryCombo->currentIndex()));
    settings.entry2 = static_cast<std::uint8_t>(std::max(0, c.relay2EntryCombo->currentIndex()));
    settings.receiver = *receiver;
    // Channel 1's mode comes from the shown page's own spin box, but channel 2's mode is always
    // read from tryb2, on the second page too.
    settings.mode1 = static_cast<std::uint16_t>((first ? c.tryb1 : c.tryb12)->value());
    settings.mode2 = static_cast<std::uint16_t>(c.tryb2->value());
    const auto frames = configurationFrames(settings, installation->configurationKeys);

    // The dialog waits with events flowing: nothing in it may start meanwhile.
    c.pages->setEnabled(false);
    c.cancelButton->setEnabled(false);
    c.progressBar->show();
    followProgrammer();
    // send returns only when the whole sending has ended; its stepStarted signal updates the step
    // label on the way.
    const ConfigurationSender::Outcome outcome = m_sender->send(frames);
    c.progressBar->hide();
    c.pages->setEnabled(true);
    c.cancelButton->setEnabled(true);
    // Called again now that the sending is over, so the send buttons match the programmer's
    // presence.
    followProgrammer();
    // The outcome is kept for lastOutcome before it is reported.
    m_outcome = outcome;
    reportOutcome(outcome);
}

void ReceiverConfigDialog::reportOutcome(const ConfigurationSender::Outcome& outcome) {
    if (ConfigurationSender::allConfirmed(outcome)) {
        c.stepLabel->setText(QStringLiteral("OK"));
        return;
    }
    QStringList steps;
    // Steps are numbered from 1 while Outcome is indexed from 0. For example, unconfirmed steps 2
    // and 4 give the list "2/…, 4/…", with kConfigSteps after each slash.
    for (int step = 1; step <= kConfigSteps; ++step)
        if (!outcome[static_cast<std::size_t>(step - 1)].confirmed())
            steps << stepText(step);
    const QString list = steps.join(QStringLiteral(", "));
    c.stepLabel->setText(say("Not confirmed: %1").arg(list));
    QApplication::beep();
    ui::showWarning(this, ui::BoxFamily::Main,
                    say("The programmer did not confirm sending step %1.\nThe settings may not "
                        "have reached the receiver: check that the programmer is plugged in "
                        "and send again.")
                        .arg(list));
}

void ReceiverConfigDialog::onSetDefaultPinClicked() {
    // The same length rule applies as for sending from the first page.
    if (c.pin->text().size() < static_cast<int>(kPinDigits)) {
        refuse("Kpink");
        return;
    }
    ReceiverDatabase* db = m_services.database;
    if (!db || !db->loaded()) {
        ui::showError(this, ui::BoxFamily::Main,
                      say("The receiver database is not loaded: the default PIN "
                          "was not saved."));
        return;
    }
    // setDefaultPin stores the PIN text in the database; a failed result is described through
    // coreText in the error box.
    if (const EditResult result = setDefaultPin(*db, c.pin->text().toStdString()); !result.ok()) {
        ui::showError(this, ui::BoxFamily::Main,
                      say("The default PIN was not saved:\n%1")
                          .arg(m_services.language->coreText(describe(result))));
        return;
    }
    ui::showInformation(this, ui::BoxFamily::Main, say("The default PIN has been saved."));
}

void ReceiverConfigDialog::onBluetoothClicked() {
    // accept ends the modal dialog before receiverManagementRequested is emitted.
    accept();
    emit receiverManagementRequested();
}

void ReceiverConfigDialog::onUsbClicked() {
    startUsbProgram(QStringLiteral("TorvaLink_USB"));
}

void ReceiverConfigDialog::onUsbWithLogClicked() {
    startUsbProgram(QStringLiteral("TorvaLink_USBlog"));
}

void ReceiverConfigDialog::startUsbProgram(const QString& name) {
    const QString folder = m_services.programFolder;
#ifdef Q_OS_WIN
    // On Windows the program file is the name plus ".exe" inside the program folder; elsewhere it
    // is the bare name.
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".exe");
#else
    const QString file = folder + QLatin1Char('/') + name;
#endif
    const QString shown = QDir::toNativeSeparators(file);
    // A missing file only gives a warning, and nothing is started.
    if (!QFileInfo(file).isFile()) {
        ui::showWarning(this, ui::BoxFamily::Main,
                        say("The program was not found:\n%1\n\nThe TorvaLink_USB configuration "
                            "programs are installed in the TorvaLink program folder.")
                            .arg(shown));
        return;
    }
    QStringList arguments;
    // The EN argument is passed only with the English interface; the program starts with the
    // program folder as its working directory.
    if (m_services.language->english())
        arguments << QStringLiteral("EN");
    // An argument list, never a shell: the path is passed as it is.
    if (!QProcess::startDetached(file, arguments, folder))
        ui::showWarning(this, ui::BoxFamily::Main,
                        say("The program cannot be started:\n%1").arg(shown));
}

void ReceiverConfigDialog::closeEvent(QCloseEvent* event) {
    // Closing from the window frame is ignored while a sending runs, just as reject is.
    if (m_sender->sending()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ReceiverConfigDialog::reject() {
    // A sending runs to its end: its frames are already on their way.
    if (m_sender->sending())
        return;
    QDialog::reject();
}

} // namespace torvalink::programmer
