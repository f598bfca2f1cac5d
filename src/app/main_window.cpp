#include "app/main_window.h"

#include "app/about_dialogs.h"
#include "app/backup_commands.h"
#include "app/database_watch.h"
#include "app/language_targets.h"
#include "app/login_dialog.h"
#include "app/program_windows.h"
#include "app/receiver_list_view.h"
#include "app/screen_fit.h"
#include "app/settings_dialog.h"
#include "app/settings_store.h"
#include "app/string_grid_model.h"
#include "common/atomic_file.h"
#include "common/data_files.h"
#include "common/folders.h"
#include "database/receiver_database.h"
#include "programmer/decryption_key.h"
#include "programmer/programmer_link.h"
#include "programmer/programming_view.h"
#include "programmer/reading_view.h"
#include "ui/color_button.h"
#include "ui/core_message.h"
#include "ui/entry_date.h"
#include "ui/file_path.h"
#include "ui/language_file.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/modify_control.h"
#include "ui/named_widget.h"
#include "ui/qt_translations.h"
#include "ui/wait.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace torvalink::app {

using ui::named;

namespace {

constexpr int kMinClientWidth = 833;
constexpr int kMinClientHeight = 605;
constexpr int kTopBarHeight = 44;

using ui::toPath;

// The shipped lng.xml, built into the program.
Result<LanguageTexts> builtInLanguageTexts(const QString& lng) {
    QFile builtIn(QStringLiteral(":/lng.xml"));
    if (!builtIn.open(QIODevice::ReadOnly))
        return makeError("the built-in language texts are missing");
    const QByteArray bytes = builtIn.readAll();
    return readLanguageTexts(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        lng.toStdString(), "built-in lng.xml");
}

} // namespace

using ui::ModifyControl;

MainWindow::MainWindow(AppContext context, QWidget* parent)
    : QMainWindow(parent), m_context(std::move(context)), m_serials(programmer::localCivilTime) {
    setObjectName(QStringLiteral("Tfrm_main"));
    setWindowTitle(QStringLiteral("TorvaLink Velmora"));
    fitMinimumSizeToScreen();

    if (m_context.installation) {
        m_database = std::make_unique<ReceiverDatabase>(*m_context.installation);
        m_cipher.emplace(programmer::cipherKeysFrom(*m_context.installation));
    }

    // The views are built on the link.
    m_link = new programmer::ProgrammerLink(m_context.hidTransport,
                                            programmer::ProgrammerLink::Owner::MainWindow, this);
    m_link->setObjectName(QStringLiteral("CurrentDevice"));

    buildMenu();
    buildViews();
    buildStatusBar();
    if (m_database) {
        m_watch = new DatabaseWatch(
            *m_database, [this] { return databaseIdle(); }, this);
        connect(m_watch, &DatabaseWatch::reloaded, this, &MainWindow::databaseReloaded);
        connect(m_watch, &DatabaseWatch::waitingChanged, this, &MainWindow::showDatabaseState);
    }

    statusTimer = named<QTimer>(this, "Timer1");
    statusTimer->setInterval(100);
    connect(statusTimer, &QTimer::timeout, this, &MainWindow::onStatusTimer);

    connect(m_link, &programmer::ProgrammerLink::codeReceived, m_readingView,
            &programmer::ReadingView::ReceiveUsb);
    m_link->start();
    presenceTimer = named<QTimer>(this, "Timer3");
    presenceTimer->setInterval(200);
    connect(presenceTimer, &QTimer::timeout, this, &MainWindow::onPresenceTimer);
    presenceTimer->start();

    m_programmingView->widget()->installEventFilter(this);
    ui::keepMnemonics(this);
}

MainWindow::~MainWindow() = default;

programmer::ProgrammerServices MainWindow::services() {
    programmer::ProgrammerServices s;
    s.database = m_database.get();
    s.link = m_link;
    s.cipher = cipher();
    s.serials = &m_serials;
    s.language = m_language;
    s.installation = m_context.installation ? &*m_context.installation : nullptr;
    s.transport = m_context.hidTransport;
    s.programFolder = m_context.programFolder;
    return s;
}

void MainWindow::chooseLanguage(quint8 choice) {
    wczytaj_jezyk(choice == 0 ? QStringLiteral("pl") : QStringLiteral("en"));
    m_language->setJezyk(choice);
}

void MainWindow::buildMenu() {
    Menu1 = named<QMenu>(this, "Menu1", QStringLiteral("Menu"));
    Ustawienia1 = named<QAction>(Menu1, "Ustawienia1", QStringLiteral("Ustawienia"));
    Wyjcie1 = named<QAction>(Menu1, "Wyjcie1", QStringLiteral("Wyjście"));
    Menu1->addAction(Ustawienia1);
    Menu1->addSeparator();
    Menu1->addAction(Wyjcie1);

    Kopiazapasowa1 = named<QMenu>(this, "Kopiazapasowa1", QStringLiteral("Kopia zapasowa"));
    Importuj1 = named<QAction>(Kopiazapasowa1, "Importuj1", QStringLiteral("Importuj"));
    Eksportuj1 = named<QAction>(Kopiazapasowa1, "Eksportuj1", QStringLiteral("Eksportuj"));
    Kopiazapasowa1->addAction(Importuj1);
    Kopiazapasowa1->addAction(Eksportuj1);

    Oprogramie1 = named<QAction>(this, "Oprogramie1", QStringLiteral("O programie"));

    menuBar()->addMenu(Menu1);
    menuBar()->addMenu(Kopiazapasowa1);
    menuBar()->addAction(Oprogramie1);

    connect(Wyjcie1, &QAction::triggered, this, &QWidget::close);
    connect(Oprogramie1, &QAction::triggered, this, &MainWindow::showAbout);
    connect(Ustawienia1, &QAction::triggered, this, [] { windows().settingsDialog->exec(); });
    m_backup = new BackupCommands(services(), this);
    connect(m_backup, &BackupCommands::databaseReplaced, this, &MainWindow::wczytaj_tabelke);
    connect(Eksportuj1, &QAction::triggered, m_backup, &BackupCommands::Eksportuj1Click);
    connect(Importuj1, &QAction::triggered, m_backup, &BackupCommands::Importuj1Click);
}

void MainWindow::buildViews() {
    auto* central = named<QWidget>(this, "pnlKlient");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);

    // The three view buttons sit at positions computed on every resize.
    m_topBar = named<QWidget>(central, "pnlWidoki");
    m_topBar->setFixedHeight(kTopBarHeight);
    btnodbiorniki =
        named<QPushButton>(m_topBar, "btnodbiorniki", QStringLiteral("Baza nadajników"));
    btnProgramowanie =
        named<QPushButton>(m_topBar, "btnProgramowanie", QStringLiteral("Programowanie pilota"));
    btnOdczyt = named<QPushButton>(m_topBar, "btnOdczyt", QStringLiteral("Odczyt pilota"));
    for (QPushButton* b : {btnodbiorniki, btnProgramowanie, btnOdczyt}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFixedHeight(kTopBarHeight - 4);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    layout->addWidget(m_topBar);

    auto* stack = named<QStackedWidget>(central, "pnlWidok");
    m_list = buildReceiverListPanel(stack);
    m_programmingView = new programmer::ProgrammingView(programmingServices(), stack);
    connect(m_programmingView, &programmer::ProgrammingView::showRequested, this,
            &MainWindow::showProgrammingView);
    connect(m_programmingView, &programmer::ProgrammingView::operationRunning, this,
            [this](bool running) { setViewButtonsEnabled(!running); });
    connect(m_programmingView, &programmer::ProgrammingView::autoIncrementChanged, this,
            [](bool on) {
                // Only the setting is stored; the password requirement stays as the
                // database says.
                auto key = openSettingsKey(kProgramKey);
                writeBool(*key, QStringLiteral("autoinc_1"), on);
            });
    m_readingView = new programmer::ReadingView(services(), stack);
    stack->addWidget(m_list.view);
    stack->addWidget(m_programmingView->widget());
    stack->addWidget(m_readingView->widget());
    // On a small or scaled screen a view taller than the room scrolls instead
    // of being squeezed (pictures cut, buttons overlapping).
    auto* views = new QScrollArea(central);
    views->setFrameShape(QFrame::NoFrame);
    views->setWidgetResizable(true);
    views->setWidget(stack);
    layout->addWidget(views, 1);
    setCentralWidget(central);

    m_receiverModel = new StringGridModel(4, this);
    m_list.receiverTable->setModel(m_receiverModel);
    // Number columns keep their design widths; the description takes the rest
    // but a narrow empty column at the right.
    QHeaderView* header = m_list.receiverTable->horizontalHeader();
    m_list.receiverTable->setColumnWidth(0, 36);
    m_list.receiverTable->setColumnWidth(1, 122);
    m_list.receiverTable->setColumnWidth(3, 25);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setStretchLastSection(false);

    connect(btnodbiorniki, &QPushButton::clicked, this, &MainWindow::btnodbiornikiClick);
    connect(btnProgramowanie, &QPushButton::clicked, this, &MainWindow::btnProgramowanieClick);
    connect(btnOdczyt, &QPushButton::clicked, this, &MainWindow::btnOdczytClick);
    m_listView = new ReceiverListView(services(), m_list, *m_receiverModel, this);
    connect(m_listView, &ReceiverListView::receiverChosenForProgramming, m_programmingView,
            &programmer::ProgrammingView::chooseReceiver);
}

void MainWindow::buildStatusBar() {
    auto* bar = named<QStatusBar>(this, "StatusBar1");
    const int widths[3] = {150, 165, 0};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_statusPanels[i]->setFrameShape(QFrame::StyledPanel);
        m_statusPanels[i]->setFrameShadow(QFrame::Sunken);
        if (widths[i] > 0) {
            m_statusPanels[i]->setFixedWidth(widths[i]);
            bar->addWidget(m_statusPanels[i]);
        } else {
            bar->addWidget(m_statusPanels[i], 1);
        }
    }
    bar->setSizeGripEnabled(true);
    setStatusBar(bar);
}

programmer::ProgrammingViewServices MainWindow::programmingServices() {
    programmer::ProgrammingViewServices services;
    services.database = m_database.get();
    services.operation.link = m_link;
    services.operation.cipher = cipher();
    services.operation.timeSerial = [this] {
        return static_cast<std::uint32_t>(m_serials.PobierzSerialPilota());
    };
    services.operation.dateText = [] {
        return ui::entryDateText(QDateTime::currentDateTime()).toStdString();
    };
    // The watch follows the database; both exist together.
    if (m_database)
        services.operation.record = [this](ProgrammedTransmitter programmed) {
            return m_watch->record(std::move(programmed));
        };
    services.language = m_language;
    return services;
}

void MainWindow::showView(QWidget* panel) {
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("pnlWidok"));
    stack->setCurrentWidget(panel);
    btnodbiorniki->setChecked(panel == m_list.view);
    btnProgramowanie->setChecked(panel == m_programmingView->widget());
    btnOdczyt->setChecked(panel == m_readingView->widget());
}

void MainWindow::btnodbiornikiClick() {
    showView(m_list.view);
    m_link->WyslijTrybProgramatora(programmer::kModeReceiverList);
    m_list.searchEdit->clear();
    m_listView->sortBy(1);
    wczytaj_tabelke();
}

void MainWindow::btnProgramowanieClick() {
    showView(m_programmingView->widget());
    m_link->WyslijTrybProgramatora(programmer::kModeProgramming);
    m_programmingView->btnProgramowanieClick();
}

void MainWindow::showProgrammingView() {
    btnProgramowanieClick();
}

void MainWindow::btnOdczytClick() {
    showView(m_readingView->widget());
    m_readingView->btnOdczytClick();
}

void MainWindow::setViewButtonsEnabled(bool enabled) {
    for (QPushButton* b : {btnodbiorniki, btnProgramowanie, btnOdczyt})
        b->setEnabled(enabled);
}

void MainWindow::showAbout() {
    if (m_language->english())
        windows().englishAboutDialog->exec();
    else
        windows().polishAboutDialog->exec();
}

void MainWindow::onStatusTimer() {
    m_serials.WyznaczSerialPilota();
    m_statusPanels[0]->setText(
        QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    m_statusPanels[1]->setText(text(m_link->present() ? "KjestP2" : "KbrakP"));
}

void MainWindow::onPresenceTimer() {
    m_programmingView->followProgrammer(m_link->present());
}

void MainWindow::wczytaj_jezyk(const QString& lng) {
    const ui::Language language = ui::languageForCode(lng).value_or(ui::Language::Polish);
    ui::useQtTranslations(language);
    const auto file = findLanguageFile(toPath(m_context.programFolder));
    auto texts = file ? readLanguageTexts(*file, lng.toStdString())
                      : Result<LanguageTexts>(makeError(file.error()));
    // The file is written in Polish and English; a language it does not
    // carry (fully) shows the English text of a key it has no text for.
    if (texts && lng != QLatin1String("pl") && lng != QLatin1String("en")) {
        if (auto english = readLanguageTexts(*file, "en"))
            fillMissingTexts(*texts, *english);
    }
    if (!texts) {
        ui::showError(this, ui::BoxFamily::Main, coreText(texts.error()));
        // Without any table the messages would be empty boxes: take the
        // texts built into the program instead.
        if (!m_language->texts().isEmpty())
            return;
        texts = builtInLanguageTexts(lng);
        if (!texts)
            return;
    }
    // The views below choose what they show by the language being applied.
    m_language->setLanguage(language);
    m_language->setTexts(applyLanguageTexts(*texts, windows().all()));
    m_receiverModel->setHeader({text("Slp"), text("Snumo"), text("Sopis"), QString()});
    // The search hint has no key of its own in the language file.
    m_list.searchEdit->setPlaceholderText(ui::say(language, " Search"));
    m_programmingView->applyLanguage();
    m_language->announce();
    for (QWidget* window : windows().all())
        ui::assignMnemonics(window);
}

void MainWindow::wczytaj_tabelke() {
    m_listView->wczytaj_tabelke();
    showDatabaseState();
}

void MainWindow::showDatabaseState() {
    // Without a database nothing can be added or exported; the status bar
    // says so, since the refusal at start may have gone by unread.
    const bool loaded = m_database && m_database->loaded();
    m_list.addReceiverButton->setEnabled(loaded);
    Eksportuj1->setEnabled(loaded);
    Importuj1->setEnabled(m_database != nullptr);
    const std::size_t unrecorded = m_watch ? m_watch->waiting().size() : 0;
    m_statusPanels[2]->setStyleSheet(unrecorded > 0 ? QStringLiteral("color: red") : QString());
    m_statusPanels[2]->setText(
        !loaded ? say("The receiver database is off") +
                      (m_database ? QString() : say(" (no installation settings)"))
        : unrecorded > 0 ? say("Transmitters programmed but not yet recorded: %1").arg(unrecorded)
                         : QString());
}

// Another program saved the database and it was loaded again: every view
// shows what the file holds, keeping its choice and the edit in progress.
void MainWindow::databaseReloaded(const std::vector<Todbiornik>& before) {
    m_listView->databaseReloaded(before);
    m_programmingView->receiversChanged();
    showDatabaseState();
}

// A reload waits while an operation with the programmer runs or a dialog,
// question or menu is open.
bool MainWindow::databaseIdle() const {
    return isEnabled() && btnodbiorniki->isEnabled() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

bool MainWindow::mayCloseWithUnrecordedTransmitters() {
    if (!m_watch)
        return true;
    m_watch->recordWaiting();
    const auto& waiting = m_watch->waiting();
    if (waiting.empty())
        return true;
    QStringList lines;
    for (const ProgrammedTransmitter& t : waiting)
        lines << say("receiver %1, transmitter %2, position %3, %4")
                     .arg(QString::fromStdString(t.numer), QString::fromStdString(t.entry.serial),
                          QString::fromStdString(t.entry.nrp),
                          QString::fromStdString(t.entry.data));
    return ui::askDestructive(this, ui::BoxFamily::Main,
                              say("These programmed transmitters could not be recorded in the "
                                  "database:\n%1\n\nThey will not be recorded once the program is "
                                  "closed. Close anyway?")
                                  .arg(lines.join(QLatin1Char('\n'))),
                              ui::BoxIcon::Warning);
}

bool MainWindow::FormShow() {
    // 1-2: the window is not shown before the end, so that the login shows alone.
    m_programmingView->resetButtonLayout();

    // 3: settings of the program key, each written back.
    auto key = openSettingsKey(kProgramKey);
    const StartupSettings settings =
        readStartupSettings(*key, m_context.programFolder, defaultDatabaseFile(),
                            m_programmingView->panel().chbAutoInc->isChecked());
    m_backup->setFolder(settings.backupFolder);
    m_language->setJezyk(static_cast<quint8>(settings.lng == 1 ? 1 : settings.lng == 0 ? 0 : 2));
    if (settings.hasAutoInc)
        m_programmingView->setAutoIncrement(settings.autoInc);

    // 4: the English edition fixes the language without rewriting LNG.
    if (settings.anglik)
        m_language->setJezyk(1);
    m_language->setAnglik(settings.anglik);

    // 5: placement of the first run.
    if (settings.firstRun || !restoreWindowPlacement(*key, QStringLiteral("frm_main"), *this)) {
        const int screenHeight = screen() ? screen()->geometry().height() : 800;
        resize(893, screenHeight >= 800 ? 762 : screenHeight - 60);
    }

    // 6: the database file.
    if (m_database)
        m_database->setDBfile(toPath(settings.dbFile));

    // 7-9: language, a new database when there is none, language again.
    // LNG 0 is Polish, 1 English, anything else keeps the design texts.
    const int language = settings.anglik ? 1 : settings.lng;
    if (language == 0 || language == 1) {
        wczytaj_jezyk(language == 0 ? QStringLiteral("pl") : QStringLiteral("en"));
    } else {
        // The windows keep their design texts (Polish); messages need a table.
        ui::useQtTranslations(ui::Language::Polish);
        if (auto texts = builtInLanguageTexts(QStringLiteral("pl"))) {
            QHash<QString, QString> table = m_language->texts();
            for (const auto& [key, value] : *texts)
                table.insert(QString::fromStdString(key), QString::fromStdString(value));
            m_language->setTexts(std::move(table));
        }
    }

    // 8-10: the database.
    if (!prepareDatabase())
        return false;

    // 11: the password, when the database asks for it; cancelling ends the program.
    if (m_database && m_database->loaded() && m_database->wymagaj_hasla() &&
        !windows().loginDialog->login())
        return false;

    // 12: views.
    showDatabaseState();
    btnodbiornikiClick();
    m_programmingView->chooseButtonLayout(programmer::ButtonLayout::FourButton);
    ModifyControl(m_list.detailsBox, false);

    // 13: a short settling pause with events flowing, then serial numbers
    // start counting three-second steps.
    statusTimer->stop();
    for (int i = 0; i < 10; ++i)
        ui::processEventsFor(ui::scaledInterval(100));
    m_serials.setDivisor(programmer::SerialGenerator::kDivisor);
    statusTimer->start();

    // 14: the receiver list with its first row chosen.
    btnodbiornikiClick();
    m_listView->selectRow(0);
    showNormal();
    return true;
}

bool MainWindow::prepareDatabase() {
    if (!m_database)
        return true; // installation settings missing: reported at start, the database stays off
    if (!createDatabaseIfMissing())
        return true; // reported; the program stays usable for a backup import
    return loadDatabase();
}

// On a new account the user's data folder itself may be missing; it is made
// (private, as XDG asks) before the program's own folder in it.
Status MainWindow::createDataFolder() const {
    const std::filesystem::path dataFolder =
        toPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const std::filesystem::path programFolder = m_database->DBfile().parent_path();
    if (dataFolder.empty() || programFolder.parent_path() != dataFolder)
        return {};
    return createFolderWithParents(dataFolder);
}

bool MainWindow::createDatabaseIfMissing() {
    const auto exists = pathExists(m_database->DBfile());
    if (exists && *exists)
        return true;
    Status status = exists ? createDataFolder() : Status(Error{exists.error()});
    if (status)
        status = m_database->writeTemplate(m_database->DBfile());
    if (!status) {
        ui::showError(this, ui::BoxFamily::Main,
                      say("Cannot create a new database:\n%1").arg(coreText(status.error())));
        return false;
    }
    wczytaj_tabelke();
    return true;
}

bool MainWindow::loadDatabase() {
    const Status status = m_database->wczytaj_dane(m_database->DBfile());
    if (status) {
        m_watch->follow();
        wczytaj_tabelke();
        return true;
    }
    // A file that cannot be read at all (permissions, not a regular file) is
    // not damaged: it is reported and left where it is.
    if (auto readable = readWholeFile(m_database->DBfile(), ReceiverDatabase::kMaxFileBytes);
        !readable) {
        ui::showError(this, ui::BoxFamily::Main,
                      say("Cannot read the database file:\n%1\n\n"
                          "The file stays as it is. The receiver database is off.")
                          .arg(coreText(readable.error())));
        return true;
    }
    return offerToMoveBrokenDatabase(coreText(status.error()));
}

bool MainWindow::offerToMoveBrokenDatabase(const QString& reason) {
    const QString file = QString::fromStdString(displayPath(m_database->DBfile()));
    const QString aside = file + QStringLiteral(".broken-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const bool move =
        ui::askYesNo(this, ui::BoxFamily::Main,
                     say("The database cannot be read:\n%1\n\nMove the damaged file to\n%2\n"
                         "and start a new database? The file is not deleted; a backup can be "
                         "imported afterwards.\n\nNo: quit the program.")
                         .arg(reason, aside),
                     ui::BoxIcon::Warning);
    if (!move)
        return false;
    if (!QFile::rename(file, aside)) {
        ui::showError(this, ui::BoxFamily::Main, say("Cannot move the file %1.").arg(file));
        return false;
    }
    return createDatabaseIfMissing() && loadDatabase();
}

void MainWindow::layOutViewButtons() {
    // Three equal buttons across the window: w = (window width - 45) / 3.
    const int w = (frameGeometry().width() - 45) / 3;
    btnodbiorniki->setGeometry(8, 2, w, btnodbiorniki->height());
    btnProgramowanie->setGeometry(w + 14, 2, w, btnProgramowanie->height());
    btnOdczyt->setGeometry(2 * w + 20, 2, w, btnOdczyt->height());
    layOutModeButtons();
}

void MainWindow::layOutModeButtons() {
    const programmer::ProgrammingPanel& prog = m_programmingView->panel();
    QWidget* row = prog.btnBezPrzewodowe->parentWidget();
    const int left =
        btnodbiorniki->mapTo(this, QPoint(0, 0)).x() - row->mapTo(this, QPoint(0, 0)).x();
    const int right = btnOdczyt->geometry().right() + 1 - btnodbiorniki->geometry().left();
    const int width = right / 2 - 5;
    prog.btnBezPrzewodowe->setGeometry(left, 0, width, prog.btnBezPrzewodowe->height());
    prog.SpeedButton1->setGeometry(left + width + 10, 0, width, prog.SpeedButton1->height());
}

void MainWindow::fitMinimumSizeToScreen() {
    const QScreen* where = screen();
    if (!where)
        return;
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : kAssumedFrame;
    setMinimumSize(minimumSizeOnScreen(QSize(kMinClientWidth, kMinClientHeight),
                                       where->availableGeometry(), frame));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    fitMinimumSizeToScreen();
    if (!m_followsScreen && windowHandle()) {
        m_followsScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::fitMinimumSizeToScreen);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    // The client area never gets below 833 x 605 where the screen has room
    // for it: the minimum size holds it.
    QMainWindow::resizeEvent(event);
    layOutViewButtons();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayCloseWithUnrecordedTransmitters()) {
        event->ignore();
        return;
    }
    // FormClose releases the programmer.
    m_link->release();
    presenceTimer->stop();
    auto key = openSettingsKey(kProgramKey);
    storeWindowPlacement(*key, QStringLiteral("frm_main"), *this);
    QMainWindow::closeEvent(event);
    qApp->quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_programmingView->widget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layOutModeButtons();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace torvalink::app
