// Renders the offline editor tab and the summary dialog (viewing and
// transfer mode) against a simulated receiver, in Polish or English:
//   torvalink-offline-screenshots OUTPUT_FOLDER [pl|en]

#include "background_simulator.h"
#include "offline/offline_editor_tab.h"
#include "offline/offline_settings_panel.h"
#include "offline/summary_dialog.h"
#include "offline/transfer_result_dialog.h"
#include "receiver/management_window.h"
#include "receiver/online_editor_tab.h"
#include "receiver/receiver_connection.h"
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
#include <QTableView>
#include <cstdio>

using namespace torvalink;
using namespace torvalink::offline;

// Builds the management window with an offline editor tab, connects it to a simulated receiver and
// copies the loaded receiver table and service code into an edited offline table and settings
// form. It then saves PNGs of the offline tab, of the summary dialog in view and transfer mode on
// two of its pages, of that dialog posed as a running transfer, and of a result dialog filled with
// fixed rows. Every grab is tried even after an earlier failure. The exit code is 1 if any wait or
// grab failed, and 2 when the folder argument is missing.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: torvalink-offline-screenshots OUTPUT_FOLDER [pl|en]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Any second argument other than exactly "en" selects Polish, and so does leaving it out.
    const bool english = argc > 2 && QByteArray(argv[2]) == "en";
    const QString suffix = english ? QStringLiteral("-en.png") : QStringLiteral("-pl.png");

    receiver::sim::RunOptions options;
    options.bitRate = 0;
    auto simulator =
        receiver::sim::BackgroundSimulator::start(receiver::sim::generateReceiver(12), {}, options);
    if (!simulator) {
        std::fprintf(stderr, "%s\n", simulator.error().c_str());
        return 1;
    }
    receiver::ManagementWindow window;
    OfflineEditorTab* tab = addOfflineEditor(window);
    window.setLanguage(ui::polishOrEnglish(english));
    window.resize(1000, 640);
    window.show();
    // Opening the simulator's path directly skips the port list and connect button.
    window.connection().open(QString::fromStdString((*simulator)->path()));
    // The settings panel must hold a real service code, neither empty nor "0", because it is
    // copied into the offline form further down; a timeout only clears ok and the run continues.
    bool ok = ui::processEventsUntil(
        [&] {
            const QString code = window.onlineEditor()->settingsPanel()->serviceCodeEdit->text();
            return window.connection().tableLoaded() && code != QStringLiteral("0") &&
                   !code.isEmpty();
        },
        15000);

    // A copy of the receiver, edited: two renamed, one blocked, one gone, one new,
    // and a new description and relay 1 mode.
    std::vector<Trecord_offline> table;
    // Counters are zeroed and the mask is narrowed to a signed 32-bit value to fit the offline
    // record.
    for (const receiver::Trecord& r : window.onlineEditor()->onlineTable().records())
        table.push_back({.serial = r.serial,
                         .lp = r.lp,
                         .licznik = 0,
                         .maska = static_cast<std::int32_t>(r.maska),
                         .nazwa = r.nazwa,
                         .zabl = r.zabl,
                         .zdal = r.zdal});
    // The fixed indices need at least nine loaded records, since index 8 is erased; fewer would
    // index past the end of the vector.
    table[1].nazwa = "Brama - Kowalski";
    table[4].nazwa = "Garaż 4";
    table[6].zabl = !table[6].zabl;
    table.erase(table.begin() + 8);
    // Added after the erase, so this record is the last one in the table.
    table.push_back({.serial = 4711,
                     .lp = 40,
                     .licznik = 3,
                     .maska = 0x10001,
                     .nazwa = "Nowy pilot",
                     .zdal = true});
    tab->setTable(table);
    SettingsForm settings;
    settings.opis = "Osiedle Słoneczne II";
    settings.numer = {"01", "234", "567"};
    // Two entries each for mode, time and entry, one per relay; the first relay's mode differs
    // from the receiver's.
    settings.mode = {kMonostable, kHoldToRun};
    settings.time = {"15", "1"};
    settings.entry = {"1", "2"};
    settings.serviceCode =
        window.onlineEditor()->settingsPanel()->serviceCodeEdit->text().toStdString();
    tab->settingsPanel()->showSettings(settings);
    // The receiver number stays read-only in the panel for this shot.
    tab->settingsPanel()->setNumberEditable(false);
    window.PageControl1->setCurrentIndex(2);
    // savePng comes first in every "&& ok" so a grab still runs when ok is already false.
    ok = savePng(&window, folder + QStringLiteral("/offline-tab") + suffix) && ok;

    SummaryDialog* dialog = tab->summaryDialog();
    // View mode runs first, then transfer mode, and each saves the dialog's first page and page 3.
    for (const bool transfer : {false, true}) {
        // prepareSummary refills the dialog for the mode, so it is called again on each pass.
        ok = tab->prepareSummary(transfer) && ok;
        dialog->show();
        const QString mode = transfer ? QStringLiteral("transfer") : QStringLiteral("view");
        ok = savePng(dialog, folder + QStringLiteral("/summary-%1-settings").arg(mode) + suffix) &&
             ok;
        dialog->pages->setCurrentIndex(3);
        ok = savePng(dialog, folder + QStringLiteral("/summary-%1-modified").arg(mode) + suffix) &&
             ok;
        dialog->hide();
    }
    // As a transfer shows it: progress, the stop button, the other two locked.
    dialog->show();
    // Nine of 24 steps leaves the bar at three eighths full.
    dialog->progressBar->setRange(0, 24);
    dialog->progressBar->setValue(9);
    dialog->progressBar->show();
    dialog->stopButton->show();
    dialog->continueButton->setEnabled(false);
    dialog->cancelButton->setEnabled(false);
    ok = savePng(dialog, folder + QStringLiteral("/summary-transfer-running") + suffix) && ok;
    dialog->hide();

    // Fixed rows rather than the result of a real transfer; the settings row has no position,
    // serial or name.
    std::vector<TransferResultRow> rows = {
        {ResultKind::Deleted, "delete", 9, 1216803, "Zośka 9"},
        {ResultKind::Written, "write", 2, 1200965, "Brama - Kowalski"},
        {ResultKind::LinkLost, "write", 5, 1240560, "Garaż 4"},
        {ResultKind::NotSent, "write", 40, 4711, "Nowy pilot"},
        {ResultKind::NotSent, "settings", 0, 0, ""},
    };
    // The message is translated with the same language choice as the dialog.
    TransferResultDialog results(
        ui::say(ui::polishOrEnglish(english),
                "The link to the receiver was lost. The transfer stopped."),
        rows, ui::polishOrEnglish(english));
    results.show();
    ok = savePng(&results, folder + QStringLiteral("/transfer-result") + suffix) && ok;
    window.connection().close();
    return ok ? 0 : 1;
}
