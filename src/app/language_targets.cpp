#include "app/language_targets.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace torvalink::app {

const std::vector<LanguageTarget>& languageTargets() {
    static const std::vector<LanguageTarget> table = {
        // Main window: menu
        {"Mmenu", "Tfrm_main", "Menu1"},
        {"Must", "Tfrm_main", "Ustawienia1"},
        {"Mwyj", "Tfrm_main", "Wyjcie1"},
        {"Moprog", "Tfrm_main", "Oprogramie1"},
        {"Mkopia", "Tfrm_main", "Kopiazapasowa1"},
        {"Mimp", "Tfrm_main", "Importuj1"},
        {"Mexp", "Tfrm_main", "Eksportuj1"},
        // Main window: buttons, panels, labels
        {"M4p", "Tfrm_main", "SpeedButton1"},
        {"Bbaza", "Tfrm_main", "btnodbiorniki"},
        {"Bprog", "Tfrm_main", "btnProgramowanie"},
        {"Bodczyt", "Tfrm_main", "btnOdczyt"},
        {"Bprogp", "Tfrm_main", "btnPrzewodowe"},
        {"Bprogbp", "Tfrm_main", "btnBezPrzewodowe"},
        {"Bzatw", "Tfrm_main", "btnZapiszUwagi"},
        {"Bzatw", "Tfrm_log", "btnZapiszUwagi"},
        {"Bdodaj", "Tfrm_main", "btnDodajOdbiornik"},
        {"Bdodaj", "Tfrm_add", "Button1"},
        {"Busun", "Tfrm_main", "btnUsunOdbiornik"},
        {"Bhis", "Tfrm_main", "btnHistoria"},
        {"Bhis", "Tfrm_main", "btnHistoria2"},
        {"Bkonf", "Tfrm_main", "btnOdczytaj"},
        {"Bprogpil", "Tfrm_main", "btnProgramuj"},
        {"Glok", "Tfrm_main", "PilotLokalnyPanel"},
        {"Gzd", "Tfrm_main", "PilotAutomatycznyPanel"},
        {"Gman", "Tfrm_main", "PilotZarzadzajacyPanel"},
        {"Gvelm", "Tfrm_main", "PilotVelmoraPanel"},
        {"Lnumer", "Tfrm_main", "lblNumerOdbiornika"},
        {"Lnumer", "Tfrm_main", "lblOdbiornik"},
        {"Lnumer", "Tfrm_main", "Label2PilotAutomatyczny"},
        {"Lnumer", "Tfrm_add", "Label3"},
        {"Lupr", "Tfrm_main", "Label6PilotAutomatyczny"},
        {"Ldat", "Tfrm_main", "Label6PilotAutomatyczny"},
        {"Lopis", "Tfrm_main", "lblUwagi"},
        {"Lopis", "Tfrm_main", "lblOpis"},
        {"Lopis", "Tfrm_add", "Label4"},
        {"Lkod", "Tfrm_main", "Label3PilotLokalny"},
        {"Lkod", "Tfrm_main", "Label3PilotZarzadzajacy"},
        {"Lkod", "Tfrm_main", "Label3PilotVelmora"},
        {"Lser", "Tfrm_main", "Label1PilotLokalny"},
        {"Lser", "Tfrm_main", "Label1PilotAutomatyczny"},
        {"Lser", "Tfrm_main", "Label1PilotZarzadzajacy"},
        {"Lser", "Tfrm_main", "Label1PilotVelmora"},
        {"Llicz", "Tfrm_main", "Label4PilotLokalny"},
        {"Llicz", "Tfrm_main", "Label4PilotAutomatyczny"},
        {"Llicz", "Tfrm_main", "Label4PilotZarzadzajacy"},
        {"Llicz", "Tfrm_main", "Label4PilotVelmora"},
        {"Lpoz", "Tfrm_main", "lblPozycja"},
        {"Lrodz", "Tfrm_main", "lblRodzaj"},
        {"Lnumpoz", "Tfrm_main", "Label7PilotAutomatyczny"},
        {"CBautop", "Tfrm_main", "chbAutoInc"},
        {"Glt1", "Tfrm_main", "Button2"},
        {"Glt1", "TForm10", "Label2"},
        // Settings
        {"Lsettit", "Tfrm_ust", nullptr},
        {"Tjez", "Tfrm_ust", "TabSheet1"},
        {"Thas", "Tfrm_ust", "TabSheet2"},
        {"Lseth1", "Tfrm_ust", "Label2"},
        {"Lseth2", "Tfrm_ust", "Label8"},
        {"Lsetjez", "Tfrm_ust", "Label5"},
        {"LsetHS", "Tfrm_ust", "Label1"},
        {"LsetHN", "Tfrm_ust", "Label3"},
        {"LsetHNP", "Tfrm_ust", "Label4"},
        {"Bzm", "Tfrm_ust", "Button3"},
        {"CBset", "Tfrm_ust", "CheckBox1"},
        // Login
        {"Lpastit", "Tfrm_haslo", nullptr},
        {"Lpash1", "Tfrm_haslo", "Label2"},
        {"Lpash2", "Tfrm_haslo", "Label1"},
        {"Lpaspas", "Tfrm_haslo", "Label3"},
        {"CBpas", "Tfrm_haslo", "CheckBox1"},
        {"Banuluj", "Tfrm_haslo", "Anuluj"},
        // Add receiver
        {"Laddtit", "Tfrm_add", nullptr},
        {"Laddh1", "Tfrm_add", "Label2"},
        {"Laddh2", "Tfrm_add", "Label1"},
        {"Laddh3", "Tfrm_add", "Label5"},
        {"Bzamknij", "Tfrm_add", "Button2"},
        // Database location
        {"Ldbtit", "Tfrm_dbloc", nullptr},
        {"Ldbh1", "Tfrm_dbloc", "Label2"},
        {"Ldbh2", "Tfrm_dbloc", "Label1"},
        {"Ldblok", "Tfrm_dbloc", "Label3"},
        {"Banuluj", "Tfrm_dbloc", "Button1"},
        // Programming log
        {"Bzamknij", "Tfrm_log", "Button1"},
        {"Suwagi", "Tfrm_log", "Label2"},
        {"Srogpil", "Tfrm_log", "Button3"},
        {"Srogpod", "Tfrm_log", "Label1"},
        {"Srognumwja", "Tfrm_log", "Label3"},
        {"Srognumwja2", "Tfrm_log", "Label12"},
        // Receiver configuration
        {"Glt1", "TForm10", nullptr},
        {"Bzamknij", "TForm10", "Button2"},
        {"Glt2", "TForm10", "Label1"},
        {"Glt3", "TForm10", "Label12"},
        {"Gnno", "TForm10", "Label4"},
        {"Gnno", "TForm10", "Label13"},
        {"Gnpin", "TForm10", "Label3"},
        {"Gk1tw", "TForm10", "Label6"},
        {"Gk2tw", "TForm10", "Label7"},
        {"Gt1", "TForm10", "Label8"},
        {"Gt1", "TForm10", "Label16"},
        {"Gt2", "TForm10", "Label9"},
        {"Gwys", "TForm10", "Button1"},
        {"Gwys", "TForm10", "Button6"},
        {"Gset", "TForm10", "Button3"},
    };
    return table;
}

void setControlText(QObject* control, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
        // A tab page: its caption is the tab's text.
        auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(widget) >= 0)
            tabs->setTabText(tabs->indexOf(widget), text);
        else if (widget->isWindow())
            widget->setWindowTitle(text);
    }
}

QHash<QString, QString>
applyLanguageTexts(const std::vector<std::pair<std::string, std::string>>& texts,
                   const QList<QWidget*>& windows) {
    QHash<QString, QWidget*> byName;
    for (QWidget* window : windows)
        byName.insert(window->objectName(), window);

    QHash<QString, QList<const LanguageTarget*>> targetsByKey;
    for (const LanguageTarget& target : languageTargets())
        targetsByKey[QString::fromLatin1(target.key)].append(&target);

    QHash<QString, QString> byKey;
    for (const auto& [keyBytes, textBytes] : texts) {
        const QString key = QString::fromStdString(keyBytes);
        const QString text = QString::fromStdString(textBytes);
        byKey.insert(key, text);
        for (const LanguageTarget* target : targetsByKey.value(key)) {
            QWidget* window = byName.value(QString::fromLatin1(target->window));
            if (!window)
                continue;
            QObject* control = target->control
                                   ? window->findChild<QObject*>(QLatin1String(target->control))
                                   : window;
            if (control)
                setControlText(control, text);
        }
    }
    return byKey;
}

} // namespace torvalink::app
