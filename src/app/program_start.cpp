#include "app/program_start.h"

#include "app/windows.h"
#include "ui/message_box.h"

#include <QFile>

namespace torvalink::app {

AppContext loadAppContext(const QString& programFolder) {
    AppContext context;
    context.programFolder = programFolder;
    const QString file = programFolder + QLatin1Char('/') +
                         QString::fromLatin1(kInstallationSettingsFileName.data(),
                                             kInstallationSettingsFileName.size());
    auto settings = loadInstallationSettings(QFile::encodeName(file).toStdString());
    if (settings) {
        context.installation = std::move(*settings);
    } else {
        ui::showError(nullptr, ui::BoxFamily::Main,
                      QString::fromStdString(settings.error()) +
                          QStringLiteral("\n\nThe receiver database and the transmitter functions "
                                         "stay off until this file is repaired.\n"
                                         "Baza obiektów i funkcje pilotów są wyłączone do czasu "
                                         "naprawy tego pliku."));
    }
    return context;
}

bool startProgram(AppContext context) {
    createWindows(std::move(context));
    return windows().frm_main->FormShow();
}

} // namespace torvalink::app
