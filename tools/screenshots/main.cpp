// Renders the login window, every view of the main window and its dialogs to PNG files, for the
// README and for checking the look of the windows in both languages:
//   torvalink-screenshots OUTPUT_FOLDER [pl|en]
// It runs with the user's settings and data folders as they are: point
// XDG_CONFIG_HOME and XDG_DATA_HOME at scratch folders to keep them apart.

#include "app/about_dialogs.h"
#include "app/add_receiver_dialog.h"
#include "app/program_start.h"
#include "app/settings_dialog.h"
#include "app/settings_store.h"
#include "app/windows.h"
#include "programmer/add_transmitter_dialog.h"
#include "programmer/receiver_config_dialog.h"
#include "ui/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

bool save(QWidget* widget, const QString& path) {
    const bool ok = widget->grab().save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: torvalink-screenshots OUTPUT_FOLDER [pl|en]\n");
        return 2;
    }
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
    QObject::connect(loginPoll, &QTimer::timeout, [&] {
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
    QWidget* main = windows().frm_main;
    main->resize(960, 720);
    const QString suffix = english ? QStringLiteral("-en.png") : QStringLiteral("-pl.png");
    for (const char* view : {"btnodbiorniki", "btnProgramowanie", "btnOdczyt"}) {
        main->findChild<QAbstractButton*>(QLatin1String(view))->click();
        torvalink::ui::processEventsFor(200);
        ok &= save(main, folder + QLatin1Char('/') + QLatin1String(view) + suffix);
    }
    for (QDialog* dialog :
         {static_cast<QDialog*>(windows().frm_add), static_cast<QDialog*>(windows().frm_ust)}) {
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
    // Every page of the receiver configuration dialog.
    torvalink::programmer::TForm10* config = windows().Form10;
    config->prepare();
    config->show();
    auto* pages = config->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        torvalink::ui::processEventsFor(100);
        ok &= save(config, folder + QStringLiteral("/TForm10-%1").arg(page + 1) + suffix);
    }
    config->hide();
    // Receiver management's dialogs speak English in the English edition.
    windows().frm_main->anglik = english;
    windows().Form5->numer_odbiornika = QStringLiteral("12345678");
    windows().Form5->show();
    torvalink::ui::processEventsFor(200);
    ok &= save(windows().Form5, folder + QStringLiteral("/TForm5") + suffix);
    windows().Form5->hide();
    QDialog* about = english ? static_cast<QDialog*>(windows().frm_about2)
                             : static_cast<QDialog*>(windows().frm_about);
    about->show();
    torvalink::ui::processEventsFor(200);
    ok &= save(about, folder + QStringLiteral("/about") + suffix);
    about->hide();
    torvalink::app::destroyWindows();
    return ok ? 0 : 1;
}
