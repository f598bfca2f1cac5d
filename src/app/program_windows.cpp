/*
 * Keeps every window in one file-scope Windows record, filled by createWindows and cleared by
 * destroyWindows. createWindows builds the main window first, because every other window takes it
 * as parent and the services, language service, list view and programming view come from it. It
 * then wires signals between the list view, programming view, log window, configuration dialog and
 * management window. The lambdas reach the dialogs through g_windows when they run, not through
 * captured pointers.
 */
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

// Null entries are skipped; managementWindow and offlineEditor are never part of this list.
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

// A lambda below reads its dialog from g_windows when the signal fires, so each connection is made
// only after its target field is set.
void createWindows(AppContext context) {
    g_windows.mainWindow = new MainWindow(std::move(context));
    MainWindow* main = g_windows.mainWindow;
    // A by-value local: each dialog constructed below gets this same copy of the main window's
    // services.
    const programmer::ProgrammerServices services = main->services();
    ui::LanguageService* language = &main->language();
    new ui::DialogModality(main);
    g_windows.databaseLocationDialog = new DatabaseLocationDialog(main);
    g_windows.loginDialog = new LoginDialog(services, main);
    g_windows.settingsDialog = new SettingsDialog(services, main);
    g_windows.polishAboutDialog = new PolishAboutDialog(main);
    g_windows.addReceiverDialog = new AddReceiverDialog(main);
    g_windows.programmingLogWindow = new ProgrammingLogWindow(services, main);
    g_windows.englishAboutDialog = new EnglishAboutDialog(main);
    QObject::connect(g_windows.loginDialog, &LoginDialog::languageChosen, main,
                     &MainWindow::chooseLanguage);
    QObject::connect(g_windows.settingsDialog, &SettingsDialog::languageChosen, main,
                     &MainWindow::chooseLanguage);
    QObject::connect(g_windows.settingsDialog, &SettingsDialog::databaseChanged, main,
                     &MainWindow::wczytaj_tabelke);
    ReceiverListView* list = main->listView();
    g_windows.addReceiverDialog->setReceiverList(list);
    // The add-receiver dialog opens modally through exec each time the list view asks for it.
    QObject::connect(list, &ReceiverListView::addReceiverRequested, g_windows.addReceiverDialog,
                     [] { g_windows.addReceiverDialog->exec(); });
    QObject::connect(list, &ReceiverListView::historyRequested, g_windows.programmingLogWindow,
                     &ProgrammingLogWindow::showFor);
    programmer::ProgrammingView* programming = main->programmingView();
    // The programming view calls this hook to open the log modally for a receiver number; execFor
    // ignores an empty number.
    programming->openHistory = [](const QString& numer) {
        g_windows.programmingLogWindow->execFor(numer);
    };
    // The identity is built from the chosen entry and the programming view's current reading; with
    // a form the receiver is programmed again, without one only the identity is kept.
    QObject::connect(g_windows.programmingLogWindow, &ProgrammingLogWindow::handedBack, programming,
                     [programming](const programmer::LogHandBack& chosen) {
                         const programmer::Todczyt_odb identity =
                             chosen.identity(programming->odczyt_odb());
                         if (chosen.form)
                             programming->programAgain(*chosen.form, identity);
                         else
                             programming->keepIdentity(identity);
                     });
    g_windows.receiverConfigDialog = new programmer::ReceiverConfigDialog(services, main);
    QObject::connect(list, &ReceiverListView::configurationRequested,
                     g_windows.receiverConfigDialog, &programmer::ReceiverConfigDialog::open);
    g_windows.addTransmitterDialog = new programmer::AddTransmitterDialog(services, main);
    g_windows.managementWindow = new receiver::ManagementWindow(main);
    // The offline tab is added to the management window, so that window must exist first.
    g_windows.offlineEditor = offline::addOfflineEditor(*g_windows.managementWindow);
    // When the offline editor adds a transmitter, the add-transmitter dialog opens on the editor's
    // own table with its receiver-number source, and its result goes back to the editor.
    g_windows.offlineEditor->setAddTransmitter(
        [](std::vector<offline::Trecord_offline>& table,
           const offline::OfflineEditorTab::ReceiverNumberSource& number) {
            return g_windows.addTransmitterDialog->open(table, number);
        });
    // Show, raise and activate also bring an already open management window to the front.
    QObject::connect(g_windows.receiverConfigDialog,
                     &programmer::ReceiverConfigDialog::receiverManagementRequested,
                     g_windows.managementWindow, [] {
                         g_windows.managementWindow->show();
                         g_windows.managementWindow->raise();
                         g_windows.managementWindow->activateWindow();
                     });
    // The English-edition flag reaches only the login and settings dialogs.
    QObject::connect(language, &ui::LanguageService::englishEditionChanged, main, [](bool anglik) {
        g_windows.loginDialog->setEnglishEdition(anglik);
        g_windows.settingsDialog->setEnglishEdition(anglik);
    });
    // Windows with texts of their own speak the language chosen in the
    // settings, as the windows of the language file do.
    QObject::connect(language, &ui::LanguageService::languageChanged, main,
                     [](ui::Language language) {
                         g_windows.addReceiverDialog->setLanguage(language);
                         g_windows.managementWindow->setLanguage(language);
                     });
}

void destroyWindows() {
    // The dialogs are children of the main window and go with it.
    delete g_windows.mainWindow;
    // Resets every pointer to null, so windows() no longer hands out windows that were freed along
    // with the main window.
    g_windows = {};
}

} // namespace torvalink::app
