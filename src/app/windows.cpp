#include "app/windows.h"

#include "app/about_dialogs.h"
#include "app/db_location_dialog.h"

namespace torvalink::app {

namespace {
Windows g_windows;
}

QList<QWidget*> Windows::all() const {
    QList<QWidget*> list;
    for (QWidget* w : std::initializer_list<QWidget*>{frm_main, frm_dbloc, frm_about, frm_about2})
        if (w)
            list.append(w);
    return list;
}

Windows& windows() { return g_windows; }

void createWindows(AppContext context) {
    g_windows.frm_main = new Tfrm_main(std::move(context));
    g_windows.frm_dbloc = new Tfrm_dbloc(g_windows.frm_main);
    g_windows.frm_about = new Tfrm_about(g_windows.frm_main);
    g_windows.frm_about2 = new Tfrm_about2(g_windows.frm_main);
}

void destroyWindows() {
    // The dialogs are children of the main window and go with it.
    delete g_windows.frm_main;
    g_windows = {};
}

} // namespace torvalink::app
