#include "app/program_windows.h"

#include "app/about_dialogs.h"
#include "app/add_receiver_dialog.h"
#include "app/db_location_dialog.h"
#include "app/login_dialog.h"
#include "app/programming_log_window.h"
#include "app/receiver_list_view.h"
#include "app/settings_dialog.h"
#include "offline/offline_editor_tab.h"
#include "programmer/add_transmitter_dialog.h"
#include "programmer/programming_view.h"
#include "programmer/receiver_config_dialog.h"
#include "receiver/management_window.h"
#include "ui/dialog_modality.h"

namespace torvalink::app {

namespace {
Windows g_windows;
}

QList<QWidget*> Windows::all() const {
    QList<QWidget*> list;
    for (QWidget* w : std::initializer_list<QWidget*>{
             mainWindow, databaseLocationDialog, loginDialog, settingsDialog, polishAboutDialog,
             addReceiverDialog, programmingLogWindow, englishAboutDialog, receiverConfigDialog,
             addTransmitterDialog})
        if (w)
            list.append(w);
    return list;
}

Windows& windows() {
    return g_windows;
}

void createWindows(AppContext context) {
    g_windows.mainWindow = new MainWindow(std::move(context));
    MainWindow* main = g_windows.mainWindow;
    new ui::DialogModality(main);
    g_windows.databaseLocationDialog = new DatabaseLocationDialog(main);
    g_windows.loginDialog = new LoginDialog(*main);
    g_windows.settingsDialog = new SettingsDialog(*main);
    g_windows.polishAboutDialog = new PolishAboutDialog(main);
    g_windows.addReceiverDialog = new AddReceiverDialog(main);
    g_windows.programmingLogWindow = new ProgrammingLogWindow(*main);
    g_windows.englishAboutDialog = new EnglishAboutDialog(main);
    g_windows.addReceiverDialog->setReceiverList(main->listView());
    main->listView()->openHistory = [](const QString& numer) {
        g_windows.programmingLogWindow->showFor(numer);
    };
    programmer::ProgrammingView* programming = main->programmingView();
    programming->openHistory = [](const QString& numer) {
        g_windows.programmingLogWindow->execFor(numer);
    };
    g_windows.programmingLogWindow->handBack =
        [programming](const programmer::LogHandBack& chosen) {
            const programmer::Todczyt_odb identity = chosen.identity(programming->odczyt_odb());
            if (chosen.form)
                programming->programAgain(*chosen.form, identity);
            else
                programming->keepIdentity(identity);
        };
    g_windows.receiverConfigDialog = new programmer::ReceiverConfigDialog(*main);
    main->listView()->openConfiguration = [] { g_windows.receiverConfigDialog->open(); };
    g_windows.addTransmitterDialog = new programmer::AddTransmitterDialog(*main);
    g_windows.managementWindow = new receiver::ManagementWindow(main);
    g_windows.managementWindow->offlineEditor()->setAddTransmitter(
        [](std::vector<offline::Trecord_offline>& table,
           const offline::OfflineEditorTab::ReceiverNumberSource& number) {
            return g_windows.addTransmitterDialog->open(table, number);
        });
    g_windows.receiverConfigDialog->openReceiverManagement = [] {
        g_windows.managementWindow->show();
        g_windows.managementWindow->raise();
        g_windows.managementWindow->activateWindow();
    };
    QObject::connect(main, &MainWindow::englishEditionChanged, main, [](bool anglik) {
        g_windows.loginDialog->setEnglishEdition(anglik);
        g_windows.settingsDialog->setEnglishEdition(anglik);
    });
    // Windows with texts of their own speak the language chosen in the
    // settings, as the windows of the language file do.
    QObject::connect(main, &MainWindow::languageChanged, main, [](bool english) {
        g_windows.addReceiverDialog->setEnglishEdition(english);
        g_windows.managementWindow->setEnglishEdition(english);
    });
}

void destroyWindows() {
    // The dialogs are children of the main window and go with it.
    delete g_windows.mainWindow;
    g_windows = {};
}

} // namespace torvalink::app
