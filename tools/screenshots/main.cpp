// Renders the login window, every view of the main window, its dialogs and the programmer
// simulator's window to PNG files, for the README and for checking the look of the windows in
// both languages:
//   torvalink-screenshots OUTPUT_FOLDER [pl|en]
// It runs on scratch settings and data folders, never the user's own.

#include "app/about_dialogs.h"
#include "app/add_receiver_dialog.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/programming_log_window.h"
#include "app/settings_dialog.h"
#include "app/settings_store.h"
#include "database/receiver_database.h"
#include "programmer/add_transmitter_dialog.h"
#include "programmer/programmer_simulator_window.h"
#include "programmer/programming_view.h"
#include "programmer/reading_view.h"
#include "programmer/receiver_config_dialog.h"
#include "programmer/record_building.h"
#include "programmer/simulated_programmer.h"
#include "programmer/transmitter_identification.h"
#include "programmer/virtual_transmitter.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

bool save(QWidget* widget, const QString& path) {
    const bool ok = widget->grab().save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}

// The programming view in both layouts with a receiver chosen, its failure
// state (no programmer answers), and the reading view with a remote
// transmitter of that receiver identified.
bool saveTransmitterViews(torvalink::app::MainWindow& main, const QString& folder,
                          const QString& suffix) {
    namespace programmer = torvalink::programmer;
    torvalink::ReceiverDatabase* db = main.database();
    if (!db || !main.cipher())
        return false;
    const std::string numer = "12345678";
    if (std::none_of(db->baza().begin(), db->baza().end(),
                     [&](const torvalink::Todbiornik& r) { return r.numer == numer; }) &&
        !db->dodaj_wpis(numer, "ul. Lipowa 5, brama wjazdowa"))
        return false;
    main.wczytaj_tabelke();
    main.programmingView()->chooseReceiver(QString::fromStdString(numer));
    bool ok = true;
    for (const char* layout : {"btnBezPrzewodowe", "SpeedButton1"}) {
        main.findChild<QAbstractButton*>(QLatin1String(layout))->click();
        main.programmingView()->chooseReceiver(QString::fromStdString(numer));
        torvalink::ui::processEventsFor(200);
        ok &=
            save(&main, folder + QStringLiteral("/programming-") + QLatin1String(layout) + suffix);
    }
    // The wait panel while the programmer is asked (nobody answers here).
    QTimer::singleShot(500, &main, [&] {
        ok &= save(&main, folder + QStringLiteral("/programming-waiting") + suffix);
    });
    main.programmingView()->btnProgramujClick();
    ok &= save(&main, folder + QStringLiteral("/programming-failed") + suffix);

    programmer::RecordRequest request;
    request.kindIndex = programmer::kKindIndexWithPosition;
    request.layout = programmer::ButtonLayout::FourButton;
    request.selectors = {4, 3, 2, 1, 2, 4, 6, 8};
    request.serialSource = 0x5A5A5A;
    request.receiverNumber = programmer::receiverNumberValue(numer);
    request.position = 12;
    programmer::CipherBuffers buffers(*main.cipher());
    programmer::VirtualTransmitter transmitter(
        *programmer::buildProgrammingRecord(request, buffers));
    main.findChild<QAbstractButton*>(QStringLiteral("btnOdczyt"))->click();
    main.readingView()->ReceiveUsb(transmitter.press(programmer::buttonValueForLetter('B')));
    torvalink::ui::processEventsFor(200);
    ok &= save(&main, folder + QStringLiteral("/reading-remote") + suffix);
    return ok;
}

} // namespace

// Nobody watches the tool's windows: every box is printed and answered No,
// every file dialog cancelled, so that nothing waits for a click.
class PrintingResponder : public torvalink::ui::DialogResponder {
public:
    bool answerBox(const torvalink::ui::BoxRequest& request) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return false;
    }
    QString answerFile(const torvalink::ui::FileRequest&) override { return {}; }
};

int main(int argc, char* argv[]) {
    const char* const usage = "usage: torvalink-screenshots OUTPUT_FOLDER [pl|en]\n"
                              "Renders the windows to PNG files with scratch settings and data\n"
                              "folders; the user's own are never touched.\n";
    if (argc < 2 || QByteArray(argv[1]) == "--help" || QByteArray(argv[1]) == "-h") {
        std::fprintf(argc < 2 ? stderr : stdout, "%s", usage);
        return argc < 2 ? 2 : 0;
    }
    // Scratch settings and data folders, removed at the end.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot create a scratch folder\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    PrintingResponder responder;
    torvalink::ui::setDialogResponder(&responder);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool english = argc > 2 && QByteArray(argv[2]) == "en";
    {
        auto key = torvalink::app::openSettingsKey(torvalink::app::kProgramKey);
        key->setValue(QStringLiteral("LNG"), english ? 1 : 0);
    }
    using torvalink::app::windows;
    auto context = torvalink::app::loadAppContext(QApplication::applicationDirPath());
    // A new database asks for its initial password: log in with it and
    // render the login window on the way.
    const QString initial = context.installation
                                ? QString::fromStdString(context.installation->initialPassword)
                                : QString();
    bool ok = true;
    auto* loginPoll = new QTimer(&app);
    loginPoll->setInterval(20);
    QObject::connect(loginPoll, &QTimer::timeout, loginPoll, [&] {
        QWidget* login = QApplication::activeModalWidget();
        if (!login || login->objectName() != QStringLiteral("Tfrm_haslo"))
            return;
        loginPoll->stop();
        ok &= save(login, folder + QStringLiteral("/login") +
                              (english ? QStringLiteral("-en.png") : QStringLiteral("-pl.png")));
        login->findChild<QLineEdit*>(QStringLiteral("edit1"))->setText(initial);
        login->findChild<QAbstractButton*>(QStringLiteral("Zatwierdz"))->click();
    });
    loginPoll->start();
    if (!torvalink::app::startProgram(std::move(context)))
        return 1;
    torvalink::app::MainWindow* main = windows().mainWindow;
    main->resize(960, 720);
    auto* btnodbiorniki = main->findChild<QAbstractButton*>(QStringLiteral("btnodbiorniki"));
    const QString suffix = english ? QStringLiteral("-en.png") : QStringLiteral("-pl.png");
    for (const char* view : {"btnodbiorniki", "btnProgramowanie", "btnOdczyt"}) {
        main->findChild<QAbstractButton*>(QLatin1String(view))->click();
        torvalink::ui::processEventsFor(200);
        ok &= save(main, folder + QLatin1Char('/') + QLatin1String(view) + suffix);
    }
    ok &= saveTransmitterViews(*windows().mainWindow, folder, suffix);
    for (QDialog* dialog : {static_cast<QDialog*>(windows().addReceiverDialog),
                            static_cast<QDialog*>(windows().settingsDialog)}) {
        dialog->show();
        torvalink::ui::processEventsFor(200);
        ok &= save(dialog, folder + QLatin1Char('/') + dialog->objectName() + suffix);
        if (auto* tabs = dialog->findChild<QTabWidget*>()) {
            tabs->setCurrentIndex(1);
            torvalink::ui::processEventsFor(100);
            ok &= save(dialog, folder + QLatin1Char('/') + dialog->objectName() +
                                   QStringLiteral("-password") + suffix);
        }
        dialog->hide();
    }
    // The programming log of the receiver chosen in the list, its newest entry chosen.
    btnodbiorniki->click();
    const QString numer = main->findChild<QLineEdit*>(QStringLiteral("edtNumerOdbiornika"))->text();
    if (!numer.isEmpty()) {
        torvalink::app::ProgrammingLogWindow* log = windows().programmingLogWindow;
        log->showFor(numer);
        auto* grid = log->findChild<QTableView*>(QStringLiteral("JvStringGrid1"));
        grid->setCurrentIndex(grid->model()->index(0, 1));
        torvalink::ui::processEventsFor(200);
        ok &= save(log, folder + QStringLiteral("/Tfrm_log") + suffix);
        log->hide();
    }
    // Every page of the receiver configuration dialog.
    torvalink::programmer::ReceiverConfigDialog* config = windows().receiverConfigDialog;
    config->prepare();
    config->show();
    auto* pages = config->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        torvalink::ui::processEventsFor(100);
        ok &= save(config, folder + QStringLiteral("/TForm10-%1").arg(page + 1) + suffix);
    }
    config->hide();
    windows().addTransmitterDialog->numer_odbiornika = QStringLiteral("12345678");
    windows().addTransmitterDialog->show();
    torvalink::ui::processEventsFor(200);
    ok &= save(windows().addTransmitterDialog, folder + QStringLiteral("/TForm5") + suffix);
    windows().addTransmitterDialog->hide();
    // The programmer simulator's window, with four buttons and with two.
    {
        namespace programmer = torvalink::programmer;
        auto simulator = std::make_shared<programmer::SimulatedProgrammer>(
            programmer::factoryTransmitterRecord({}, 0x0A1B2C3));
        programmer::ProgrammerSimulatorWindow window(simulator);
        window.setLanguage(torvalink::ui::polishOrEnglish(english));
        window.show();
        torvalink::ui::processEventsFor(100);
        ok &= save(&window, folder + QStringLiteral("/simulator") + suffix);
        window.findChild<QComboBox*>(QStringLiteral("comUklad"))->setCurrentIndex(1);
        torvalink::ui::processEventsFor(100);
        ok &= save(&window, folder + QStringLiteral("/simulator-two-buttons") + suffix);
    }
    QDialog* about = english ? static_cast<QDialog*>(windows().englishAboutDialog)
                             : static_cast<QDialog*>(windows().polishAboutDialog);
    about->show();
    torvalink::ui::processEventsFor(200);
    ok &= save(about, folder + QStringLiteral("/about") + suffix);
    about->hide();
    torvalink::app::destroyWindows();
    return ok ? 0 : 1;
}
