// Renders the receiver management window connected to a simulated receiver,
// each tab and the dialogs, in Polish or English, to PNG files:
//   torvalink-receiver-screenshots OUTPUT_FOLDER [pl|en]

#include "background_simulator.h"
#include "offline/offline_editor_tab.h"
#include "receiver/download_progress.h"
#include "receiver/history_model.h"
#include "receiver/management_window.h"
#include "receiver/monitoring_tab.h"
#include "receiver/online_editor_tab.h"
#include "receiver/receiver_connection.h"
#include "receiver/receiver_number_prompt.h"
#include "receiver/receiver_settings_panel.h"
#include "save_png.h"
#include "ui/language.h"
#include "ui/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>

using namespace torvalink::receiver;

// Starts a simulated receiver, adds its path to the window's extra ports and saves the management
// window before connecting. It then connects through the port combo box and connect button, waits
// for the table and a real service code, and saves the window in online editing. Next it presses
// three transmitters, waits for them in monitoring and saves every tab after the first. Finally it
// saves a download progress dialog, the receiver number prompt, and the window after a failed open
// of a missing port. The exit code is 1 if any wait or grab failed.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: torvalink-receiver-screenshots OUTPUT_FOLDER [pl|en]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool english = argc > 2 && QByteArray(argv[2]) == "en";
    const QString suffix = english ? QStringLiteral("-en.png") : QStringLiteral("-pl.png");

    sim::RunOptions options;
    options.bitRate = 0;
    auto simulator = sim::BackgroundSimulator::start(sim::generateReceiver(40), {}, options);
    if (!simulator) {
        std::fprintf(stderr, "%s\n", simulator.error().c_str());
        return 1;
    }
    // This is set before the window is constructed, so the port combo box can list the simulator;
    // if that path were missing, findText below would return -1 and clear the selection.
    qputenv("TORVALINK_EXTRA_PORTS", QByteArray::fromStdString((*simulator)->path()));

    ManagementWindow window;
    torvalink::offline::addOfflineEditor(window);
    window.setLanguage(torvalink::ui::polishOrEnglish(english));
    window.resize(1000, 640);
    window.show();
    // Taken before any connection exists, showing the window's disconnected state.
    bool ok = savePng(&window, folder + QStringLiteral("/receiver-window-offline") + suffix);

    window.ComboBox1->setCurrentIndex(
        window.ComboBox1->findText(QString::fromStdString((*simulator)->path())));
    window.Button1->click();
    ok =
        torvalink::ui::processEventsUntil(
            [&] {
                return window.connection().tableLoaded() &&
                       !window.onlineEditor()->settingsPanel()->serviceCodeEdit->text().isEmpty() &&
                       window.onlineEditor()->settingsPanel()->serviceCodeEdit->text() !=
                           QStringLiteral("0");
            },
            15000) &&
        ok;
    // The online shot is taken with the settings panel's edit button already clicked.
    window.onlineEditor()->settingsPanel()->editButton->click();
    ok = savePng(&window, folder + QStringLiteral("/receiver-window-online") + suffix) && ok;
    // A few transmitters at the gate, for the monitoring tab and the display.
    for (const std::uint16_t position : {3, 27, 12})
        (*simulator)->call([position](sim::SimulatedReceiver& r) {
            r.pressTransmitter(position, sim::Relay::One);
        });
    ok = torvalink::ui::processEventsUntil(
             [&] { return window.monitoring()->model()->rowCount() >= 3; }, 5000) &&
         ok;
    torvalink::ui::processEventsFor(1500); // the display scrolls in
    // Index 0 was already saved as the online shot, so file names start at tab2 because they use
    // tab + 1.
    for (int tab = 1; tab < window.PageControl1->count(); ++tab) {
        window.PageControl1->setCurrentIndex(tab);
        ok = savePng(&window,
                     folder + QStringLiteral("/receiver-window-tab%1").arg(tab + 1) + suffix) &&
             ok;
    }

    DownloadProgressDialog progress;
    progress.setLanguage(torvalink::ui::polishOrEnglish(english));
    // The loop leaves the bar at 16 after begin(40).
    progress.begin(40);
    for (int i = 0; i < 17; ++i)
        progress.progressBar->setValue(i);
    progress.show();
    ok = savePng(&progress, folder + QStringLiteral("/receiver-download-progress") + suffix) && ok;

    // The argument "TForm4" is passed through unchanged.
    ReceiverNumberPrompt prompt("TForm4");
    prompt.setLanguage(torvalink::ui::polishOrEnglish(english));
    prompt.show();
    ok = savePng(&prompt, folder + QStringLiteral("/receiver-number-prompt") + suffix) && ok;
    // The connection is closed first, so the failed open below starts from a disconnected window.
    window.connection().close();

    // A port that cannot be opened: the reason shows, nothing else moves.
    window.PageControl1->setCurrentIndex(0);
    window.ComboBox1->setEditText(QStringLiteral("/dev/torvalink-no-such-port"));
    window.Button1->click();
    // The grab runs right after the click with no event wait, so the error shows without waiting
    // for events.
    ok = savePng(&window, folder + QStringLiteral("/receiver-window-port-error") + suffix) && ok;
    return ok ? 0 : 1;
}
