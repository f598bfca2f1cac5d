#include "app/program_start.h"

#include "app/program_windows.h"
#include "app/side_window_placement.h"
#include "common/data_files.h"
#include "programmer/hidapi_transport.h"
#include "programmer/programmer_simulator_window.h"
#include "ui/message_box.h"

#include <QFile>
#include <QScreen>
#include <QTimer>

namespace torvalink::app {

namespace {

// A serial that no real transmitter of the database is likely to have.
constexpr std::uint32_t kSimulatedTransmitterSerial = 0x0A1B2C3;

std::unique_ptr<programmer::ProgrammerSimulatorWindow> g_simulatorWindow;

} // namespace

void chooseProgrammerTransport(AppContext& context, bool simulate) {
    if (!simulate) {
        context.hidTransport = std::make_shared<programmer::HidapiTransport>();
        return;
    }
    // Without installation settings the simulated transmitter has a zero key:
    // the link still works, only its codes are recognised by nothing.
    const Key64 makerKey = context.installation ? context.installation->makerKey : Key64{};
    auto simulator = std::make_shared<programmer::SimulatedProgrammer>(
        programmer::factoryTransmitterRecord(makerKey, kSimulatedTransmitterSerial));
    // As strict as the real device, so that the program's mistakes show.
    simulator->setStrict(true);
    context.hidTransport = simulator;
    g_simulatorWindow = std::make_unique<programmer::ProgrammerSimulatorWindow>(simulator);
    if (context.installation)
        g_simulatorWindow->setConfigurationKeys(context.installation->configurationKeys);
}

void showProgrammerSimulator() {
    if (!g_simulatorWindow)
        return;
    MainWindow* main = windows().mainWindow;
    if (!main) {
        g_simulatorWindow->show();
        return;
    }
    programmer::ProgrammerSimulatorWindow* window = g_simulatorWindow.get();
    window->setLanguage(main->language().language());
    QObject::connect(&main->language(), &ui::LanguageService::languageChanged, window,
                     &programmer::ProgrammerSimulatorWindow::setLanguage);
    // Placed once the event loop runs, when the main window has its place.
    QTimer::singleShot(0, window, [window, main] {
        window->adjustSize();
        // Its frame is not known before it shows: take the main window's.
        const QSize decoration = main->frameGeometry().size() - main->geometry().size();
        const QRect available =
            main->screen() ? main->screen()->availableGeometry() : main->frameGeometry();
        const SideBySide place =
            placeSideBySide(main->frameGeometry(), window->size() + decoration, available);
        if (place.main != main->frameGeometry().topLeft())
            main->move(place.main);
        window->move(place.helper);
        // The installer starts in the main window: the helper takes no focus
        // and, where it cannot go beside it, stays behind it.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        main->raise();
        main->activateWindow();
    });
}

void closeProgrammerSimulator() {
    g_simulatorWindow.reset();
}

AppContext loadAppContext(const QString& programFolder, const DataFileEnvironment& env) {
    AppContext context;
    context.programFolder = programFolder;
    auto file = findInstallationSettingsFile(QFile::encodeName(programFolder).toStdString(), env);
    auto settings =
        file ? loadInstallationSettings(*file) : Result<InstallationSettings>(Error{file.error()});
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
    return windows().mainWindow->FormShow();
}

} // namespace torvalink::app
