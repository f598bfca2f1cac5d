#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/single_instance.h"
#include "ui/window_fit.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TorvaLink"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));
    // Matches the installed torvalink.desktop, so the desktop shows the menu entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("torvalink"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/torvalink-48.png"));
    icon.addFile(QStringLiteral(":/icons/torvalink-256.png"));
    QApplication::setWindowIcon(icon);
    // A window larger than a small or scaled screen comes up shrunk onto it.
    torvalink::ui::keepWindowsOnScreen();

    // A second start ends silently; the running instance is left alone.
    torvalink::app::SingleInstanceLock lock;
    if (!lock.acquired())
        return 0;

    // --simulate-programmer: a simulated USB programmer with its own window.
    const bool simulate =
        QApplication::arguments().contains(QStringLiteral("--simulate-programmer"));
    auto context = torvalink::app::loadAppContext(QApplication::applicationDirPath());
    torvalink::app::chooseProgrammerTransport(context, simulate);
    const bool started = torvalink::app::startProgram(std::move(context));
    if (started)
        torvalink::app::showProgrammerSimulator();
    const int code = started ? QApplication::exec() : 0;
    torvalink::app::closeProgrammerSimulator();
    torvalink::app::destroyWindows();
    return code;
}
