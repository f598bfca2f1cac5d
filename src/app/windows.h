#pragma once

// Every window of the program is created once at start, in a fixed order, and
// reached through the one reference kept here until the program ends.

#include "app/main_window.h"

#include <QList>

#include <memory>

class QWidget;

namespace torvalink::programmer {
class TForm5;
class TForm10;
}
namespace torvalink::receiver {
class TForm1;
}

namespace torvalink::app {

class Tfrm_about;
class Tfrm_about2;
class Tfrm_add;
class Tfrm_dbloc;
class Tfrm_haslo;
class Tfrm_log;
class Tfrm_ust;

struct Windows {
    Tfrm_main* frm_main = nullptr;
    Tfrm_dbloc* frm_dbloc = nullptr;
    Tfrm_haslo* frm_haslo = nullptr;
    Tfrm_ust* frm_ust = nullptr;
    Tfrm_about* frm_about = nullptr;
    Tfrm_add* frm_add = nullptr;
    Tfrm_log* frm_log = nullptr;
    Tfrm_about2* frm_about2 = nullptr;
    programmer::TForm10* Form10 = nullptr;
    programmer::TForm5* Form5 = nullptr; // opened by the offline editor with its table
    receiver::TForm1* Form1 = nullptr;    // receiver management, a window of its own

    // In creation order; the language file is applied to these.
    QList<QWidget*> all() const;
};

// The program's windows; valid between createWindows and destroyWindows.
Windows& windows();
void createWindows(AppContext context);
void destroyWindows();

} // namespace torvalink::app
