#include "app/program_start.h"
#include "app/single_instance.h"
#include "app/windows.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TorvaLink"));
    QApplication::setApplicationDisplayName(QStringLiteral("TorvaLink"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));

    // A second start ends silently; the running instance is left alone.
    torvalink::app::SingleInstanceLock lock;
    if (!lock.acquired())
        return 0;

    const bool started =
        torvalink::app::startProgram(torvalink::app::loadAppContext(QApplication::applicationDirPath()));
    const int code = started ? QApplication::exec() : 0;
    torvalink::app::destroyWindows();
    return code;
}
