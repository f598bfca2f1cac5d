// Renders every view of the main window to PNG files, for the README and for
// checking the look of the windows in both languages:
//   torvalink-screenshots OUTPUT_FOLDER [pl|en]
// It runs with the user's settings and data folders as they are: point
// XDG_CONFIG_HOME and XDG_DATA_HOME at scratch folders to keep them apart.

#include "app/about_dialogs.h"
#include "app/program_start.h"
#include "app/settings_store.h"
#include "app/windows.h"
#include "ui/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QSettings>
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
    if (!torvalink::app::startProgram(torvalink::app::loadAppContext(QApplication::applicationDirPath())))
        return 1;
    QWidget* main = windows().frm_main;
    main->resize(960, 720);
    const QString suffix = english ? QStringLiteral("-en.png") : QStringLiteral("-pl.png");
    bool ok = true;
    for (const char* view : {"btnodbiorniki", "btnProgramowanie", "btnOdczyt"}) {
        main->findChild<QAbstractButton*>(QLatin1String(view))->click();
        torvalink::ui::processEventsFor(200);
        ok &= save(main, folder + QLatin1Char('/') + QLatin1String(view) + suffix);
    }
    QDialog* about = english ? static_cast<QDialog*>(windows().frm_about2)
                             : static_cast<QDialog*>(windows().frm_about);
    about->show();
    torvalink::ui::processEventsFor(200);
    ok &= save(about, folder + QStringLiteral("/about") + suffix);
    about->hide();
    torvalink::app::destroyWindows();
    return ok ? 0 : 1;
}
