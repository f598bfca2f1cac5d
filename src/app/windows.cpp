#include "app/windows.h"

#include "app/about_dialogs.h"
#include "app/add_receiver_dialog.h"
#include "app/db_location_dialog.h"
#include "app/login_dialog.h"
#include "app/programming_log_window.h"
#include "app/receiver_list_view.h"
#include "app/settings_dialog.h"
#include "programmer/add_transmitter_dialog.h"
#include "programmer/programming_view.h"
#include "programmer/receiver_config_dialog.h"
#include "offline/offline_editor_tab.h"
#include "receiver/management_window.h"
#include "ui/dialog_modality.h"

namespace torvalink::app {

namespace {
Windows g_windows;
}

QList<QWidget*> Windows::all() const {
    QList<QWidget*> list;
    for (QWidget* w : std::initializer_list<QWidget*>{frm_main, frm_dbloc, frm_haslo, frm_ust,
                                                                frm_about, frm_add, frm_log, frm_about2, Form10,
                                                                Form5})
        if (w)
            list.append(w);
    return list;
}

Windows& windows() { return g_windows; }

void createWindows(AppContext context) {
    g_windows.frm_main = new Tfrm_main(std::move(context));
    Tfrm_main* main = g_windows.frm_main;
    new ui::DialogModality(main);
    g_windows.frm_dbloc = new Tfrm_dbloc(main);
    g_windows.frm_haslo = new Tfrm_haslo(*main);
    g_windows.frm_ust = new Tfrm_ust(*main);
    g_windows.frm_about = new Tfrm_about(main);
    g_windows.frm_add = new Tfrm_add(main);
    g_windows.frm_log = new Tfrm_log(*main);
    g_windows.frm_about2 = new Tfrm_about2(main);
    g_windows.frm_add->setReceiverList(main->listView());
    main->listView()->openHistory = [](const QString& numer) { g_windows.frm_log->showFor(numer); };
    programmer::ProgrammingView* programming = main->programmingView();
    programming->openHistory = [](const QString& numer) { g_windows.frm_log->execFor(numer); };
    g_windows.frm_log->handBack = [programming](const programmer::LogHandBack& chosen) {
        const programmer::Todczyt_odb identity = chosen.identity(programming->odczyt_odb());
        if (chosen.form)
            programming->programAgain(*chosen.form, identity);
        else
            programming->keepIdentity(identity);
    };
    g_windows.Form10 = new programmer::TForm10(*main);
    main->listView()->openConfiguration = [] { g_windows.Form10->open(); };
    g_windows.Form5 = new programmer::TForm5(*main);
    g_windows.Form1 = new receiver::TForm1(main);
    g_windows.Form1->offlineEditor()->setAddTransmitter(
        [](std::vector<offline::Trecord_offline>& table,
           const offline::OfflineEditorTab::ReceiverNumberSource& number) {
            return g_windows.Form5->open(table, number);
        });
    g_windows.Form10->openReceiverManagement = [] {
        g_windows.Form1->show();
        g_windows.Form1->raise();
        g_windows.Form1->activateWindow();
    };
    QObject::connect(main, &Tfrm_main::englishEditionChanged, main, [](bool anglik) {
        g_windows.frm_haslo->setEnglishEdition(anglik);
        g_windows.frm_ust->setEnglishEdition(anglik);
    });
    // Windows with texts of their own speak the language chosen in the
    // settings, as the windows of the language file do.
    QObject::connect(main, &Tfrm_main::languageChanged, main, [](bool english) {
        g_windows.frm_add->setEnglishEdition(english);
        g_windows.Form1->setEnglishEdition(english);
    });
}

void destroyWindows() {
    // The dialogs are children of the main window and go with it.
    delete g_windows.frm_main;
    g_windows = {};
}

} // namespace torvalink::app
