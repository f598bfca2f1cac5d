#include "app/main_window_panels.h"

#include "ui/named_widget.h"
#include "ui/table_keys.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

namespace {

constexpr int kGridRowHeight = 15;

} // namespace

ReceiverListPanel buildReceiverListPanel(QWidget* parent) {
    ReceiverListPanel p;
    p.Panel1 = named<QWidget>(parent, "Panel1");
    auto* layout = new QVBoxLayout(p.Panel1);

    p.JvEdit_Szukaj = named<QLineEdit>(p.Panel1, "JvEdit_Szukaj");
    p.JvEdit_Szukaj->setMaxLength(25);
    p.JvEdit_Szukaj->setPlaceholderText(QStringLiteral(" Znajdź"));
    p.JvEdit_Szukaj->setClearButtonEnabled(true);
    layout->addWidget(p.JvEdit_Szukaj);

    p.grdOdbiorniki = named<QTableView>(p.Panel1, "grdOdbiorniki");
    p.grdOdbiorniki->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.grdOdbiorniki->setSelectionMode(QAbstractItemView::SingleSelection);
    p.grdOdbiorniki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::makeTableOneTabStop(p.grdOdbiorniki);
    p.grdOdbiorniki->verticalHeader()->setVisible(false);
    // Fixed row height: never size rows to their contents, that is quadratic.
    p.grdOdbiorniki->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    p.grdOdbiorniki->verticalHeader()->setDefaultSectionSize(kGridRowHeight + 4);
    p.grdOdbiorniki->horizontalHeader()->setSectionsClickable(true);
    p.grdOdbiorniki->horizontalHeader()->setHighlightSections(false);
    p.grdOdbiorniki->setAlternatingRowColors(true);
    layout->addWidget(p.grdOdbiorniki, 1);

    p.Panel2 = named<QGroupBox>(p.Panel1, "Panel2", QString());
    auto* edit = new QGridLayout(p.Panel2);
    p.lblNumerOdbiornika =
        named<QLabel>(p.Panel2, "lblNumerOdbiornika", QStringLiteral("Numer obiektu:"));
    p.edtNumerOdbiornika = named<QLineEdit>(p.Panel2, "edtNumerOdbiornika");
    p.edtNumerOdbiornika->setReadOnly(true);
    p.edtNumerOdbiornika->setFocusPolicy(Qt::ClickFocus); // shown, not typed into: no Tab stop
    p.edtNumerOdbiornika->setAlignment(Qt::AlignCenter);
    p.edtNumerOdbiornika->setMaxLength(8);
    p.edtNumerOdbiornika->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,8}")), p.edtNumerOdbiornika));
    p.edtNumerOdbiornika->setFixedWidth(110);
    p.lblUwagi = named<QLabel>(p.Panel2, "lblUwagi", QStringLiteral("Uwagi:"));
    p.edtOpisOdbiornika = named<QLineEdit>(p.Panel2, "edtOpisOdbiornika");
    p.btnZapiszUwagi =
        named<QPushButton>(p.Panel2, "btnZapiszUwagi", QStringLiteral("Zatwierdz zmiany"));
    p.btnZapiszUwagi->setDefault(true);
    edit->addWidget(p.lblNumerOdbiornika, 0, 0);
    edit->addWidget(p.edtNumerOdbiornika, 1, 0);
    edit->addWidget(p.lblUwagi, 0, 1);
    edit->addWidget(p.edtOpisOdbiornika, 1, 1);
    edit->addWidget(p.btnZapiszUwagi, 1, 2);
    edit->setColumnStretch(1, 1);
    layout->addWidget(p.Panel2);

    auto* buttons = new QHBoxLayout;
    p.btnDodajOdbiornik =
        named<QPushButton>(p.Panel1, "btnDodajOdbiornik", QStringLiteral("Dodaj obiekt"));
    p.btnUsunOdbiornik =
        named<QPushButton>(p.Panel1, "btnUsunOdbiornik", QStringLiteral("Usuń wybrany obiekt"));
    p.btnHistoria2 = named<QPushButton>(p.Panel1, "btnHistoria2",
                                        QStringLiteral("Historia pilotów tego obiektu"));
    p.Button2 = named<QPushButton>(p.Panel1, "Button2", QStringLiteral("Konfiguracja obiektu"));
    for (QPushButton* b : {p.btnDodajOdbiornik, p.btnUsunOdbiornik, p.btnHistoria2, p.Button2}) {
        b->setMinimumHeight(30);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    p.Timer_Sort_unit2 = named<QTimer>(p.Panel1, "Timer_Sort_unit2");
    p.Timer_Sort_unit2->setSingleShot(true);
    p.Timer_Sort_unit2->setInterval(300);
    return p;
}

} // namespace torvalink::app
