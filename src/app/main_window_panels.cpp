#include "app/main_window_panels.h"

#include "ui/color_button.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

namespace {

constexpr int kGridRowHeight = 15;

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* label = named<QLabel>(parent, name, QString());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setMinimumWidth(160);
    return label;
}

struct ResultRow {
    const char* caption;
    const char* captionText;
    const char* value;
};

QGroupBox* resultPanel(QWidget* parent, const char* name, const QString& title,
                       std::initializer_list<ResultRow> rows) {
    auto* box = named<QGroupBox>(parent, name, title);
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight);
    form->setHorizontalSpacing(12);
    for (const ResultRow& row : rows)
        form->addRow(named<QLabel>(box, row.caption, QString::fromUtf8(row.captionText)),
                     valueLabel(box, row.value));
    return box;
}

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
    p.lblNumerOdbiornika = named<QLabel>(p.Panel2, "lblNumerOdbiornika", QStringLiteral("Numer obiektu:"));
    p.edtNumerOdbiornika = named<QLineEdit>(p.Panel2, "edtNumerOdbiornika");
    p.edtNumerOdbiornika->setReadOnly(true);
    p.edtNumerOdbiornika->setAlignment(Qt::AlignCenter);
    p.edtNumerOdbiornika->setMaxLength(8);
    p.edtNumerOdbiornika->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,8}")), p.edtNumerOdbiornika));
    p.edtNumerOdbiornika->setFixedWidth(110);
    p.lblUwagi = named<QLabel>(p.Panel2, "lblUwagi", QStringLiteral("Uwagi:"));
    p.edtOpisOdbiornika = named<QLineEdit>(p.Panel2, "edtOpisOdbiornika");
    p.btnZapiszUwagi = named<QPushButton>(p.Panel2, "btnZapiszUwagi", QStringLiteral("Zatwierdz zmiany"));
    p.btnZapiszUwagi->setDefault(true);
    edit->addWidget(p.lblNumerOdbiornika, 0, 0);
    edit->addWidget(p.edtNumerOdbiornika, 1, 0);
    edit->addWidget(p.lblUwagi, 0, 1);
    edit->addWidget(p.edtOpisOdbiornika, 1, 1);
    edit->addWidget(p.btnZapiszUwagi, 1, 2);
    edit->setColumnStretch(1, 1);
    layout->addWidget(p.Panel2);

    auto* buttons = new QHBoxLayout;
    p.btnDodajOdbiornik = named<QPushButton>(p.Panel1, "btnDodajOdbiornik", QStringLiteral("Dodaj obiekt"));
    p.btnUsunOdbiornik = named<QPushButton>(p.Panel1, "btnUsunOdbiornik", QStringLiteral("Usuń wybrany obiekt"));
    p.btnHistoria2 = named<QPushButton>(p.Panel1, "btnHistoria2", QStringLiteral("Historia pilotów tego obiektu"));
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

ProgrammingPanel buildProgrammingPanel(QWidget* parent) {
    ProgrammingPanel p;
    p.panel4 = named<QWidget>(parent, "panel4");
    auto* layout = new QVBoxLayout(p.panel4);

    // The main window places the two layout buttons under its view buttons.
    auto* modes = named<QWidget>(p.panel4, "pnlTryb");
    modes->setFixedHeight(34);
    p.btnBezPrzewodowe = named<QToolButton>(modes, "btnBezPrzewodowe");
    p.btnBezPrzewodowe->setText(QStringLiteral("Pilot dwuprzyciskowy"));
    p.SpeedButton1 = named<QToolButton>(modes, "SpeedButton1");
    p.SpeedButton1->setText(QStringLiteral("Pilot czteroprzyciskowy"));
    for (QToolButton* b : {p.btnBezPrzewodowe, p.SpeedButton1}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFixedHeight(32);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    p.btnPrzewodowe = named<QPushButton>(p.panel4, "btnPrzewodowe", QStringLiteral("Programowanie przewodowe"));
    p.btnPrzewodowe->hide(); // wired programming has no function in this program
    layout->addWidget(modes);

    auto* form = new QGridLayout;
    p.lblRodzaj = named<QLabel>(p.panel4, "lblRodzaj", QStringLiteral("Rodzaj pilota:"));
    p.comRodzajPilota = named<QComboBox>(p.panel4, "comRodzajPilota");
    p.lblOdbiornik = named<QLabel>(p.panel4, "lblOdbiornik", QStringLiteral("Obiekt"));
    p.comNrOdbiornika = named<QComboBox>(p.panel4, "comNrOdbiornika");
    p.lblOpis = named<QLabel>(p.panel4, "lblOpis", QStringLiteral("Opis obiektu:"));
    p.edtOpis = named<QLineEdit>(p.panel4, "edtOpis");
    p.edtOpis->setReadOnly(true);
    p.lblPozycja = named<QLabel>(p.panel4, "lblPozycja", QStringLiteral("Pozycja:"));
    p.edtPozycja_NrManagera = named<QSpinBox>(p.panel4, "edtPozycja_NrManagera");
    p.edtPozycja_NrManagera->setRange(1, 999);
    p.chbAutoInc = named<QCheckBox>(p.panel4, "chbAutoInc", QStringLiteral("Automatycznie zwiększ pozycję"));
    form->addWidget(p.lblRodzaj, 0, 0);
    form->addWidget(p.comRodzajPilota, 0, 1);
    form->addWidget(p.lblOdbiornik, 1, 0);
    form->addWidget(p.comNrOdbiornika, 1, 1);
    form->addWidget(p.lblOpis, 2, 0);
    form->addWidget(p.edtOpis, 2, 1, 1, 3);
    form->addWidget(p.lblPozycja, 3, 0);
    form->addWidget(p.edtPozycja_NrManagera, 3, 1);
    form->addWidget(p.chbAutoInc, 3, 2);
    form->setColumnStretch(3, 1);
    form->setColumnMinimumWidth(1, 260);
    layout->addLayout(form);

    auto* entries = named<QGroupBox>(p.panel4, "grpWjazdy", QString());
    auto* grid = new QGridLayout(entries);
    static const char* const kLabelNames[8] = {"lblcb1", "lblcb2", "lblcb3", "lblcb4",
                                               "lblcb5", "lblcb6", "lblcb7", "lblcb8"};
    static const char* const kComboNames[8] = {"cb1", "cb2", "cb3", "cb4",
                                               "cb5", "cb6", "cb7", "cb8"};
    for (int i = 0; i < 8; ++i) {
        p.cbLabels[i] = named<QLabel>(entries, kLabelNames[i], QString());
        p.cb[i] = named<QComboBox>(entries, kComboNames[i]);
        p.cb[i]->setMaxVisibleItems(20);
        p.cb[i]->setMinimumWidth(110);
        // Two rows of four: cb4..cb1 above, cb5..cb8 below.
        const int row = i < 4 ? 0 : 2;
        const int column = i < 4 ? 3 - i : i - 4;
        grid->addWidget(p.cbLabels[i], row, column);
        grid->addWidget(p.cb[i], row + 1, column);
    }
    layout->addWidget(entries);

    auto* actions = new QHBoxLayout;
    p.btnProgramuj = named<ui::TColorButton>(p.panel4, "btnProgramuj");
    p.btnProgramuj->setText(QStringLiteral("Programuj pilota"));
    p.btnOdczytaj = named<ui::TColorButton>(p.panel4, "btnOdczytaj");
    p.btnOdczytaj->setText(QStringLiteral("Odczytaj pilota "));
    for (ui::TColorButton* b : {p.btnProgramuj, p.btnOdczytaj}) {
        b->setMinimumHeight(64);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont big = b->font();
        big.setPointSizeF(big.pointSizeF() * 1.4);
        big.setBold(true);
        b->setFont(big);
        actions->addWidget(b);
    }
    layout->addLayout(actions);

    p.pnlKomunikat = named<QLabel>(p.panel4, "pnlKomunikat", QString());
    p.pnlKomunikat->setAlignment(Qt::AlignCenter);
    p.pnlKomunikat->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    p.pnlKomunikat->hide();
    layout->addWidget(p.pnlKomunikat);

    p.Panel7 = named<QWidget>(p.panel4, "Panel7");
    auto* wait = new QHBoxLayout(p.Panel7);
    p.Label5 = named<QLabel>(p.Panel7, "Label5", QString());
    p.ProgressBar = named<QProgressBar>(p.Panel7, "ProgressBar");
    p.ProgressBar->setRange(0, 0); // marquee
    wait->addWidget(p.Label5);
    wait->addWidget(p.ProgressBar, 1);
    p.Panel7->hide();
    layout->addWidget(p.Panel7);

    layout->addStretch(1);
    p.btnHistoria = named<QPushButton>(p.panel4, "btnHistoria", QStringLiteral("Historia pilotów tego obiektu"));
    layout->addWidget(p.btnHistoria, 0, Qt::AlignRight);
    return p;
}

ReadingPanel buildReadingPanel(QWidget* parent) {
    ReadingPanel p;
    p.Panel8 = named<QWidget>(parent, "Panel8");
    auto* grid = new QGridLayout(p.Panel8);
    p.PilotLokalnyPanel = resultPanel(p.Panel8, "PilotLokalnyPanel", QStringLiteral("Pilot lokalny"),
        {{"Label1PilotLokalny", "Numer seryjny : ", "Label1PilotLokalnyWartosc"},
         {"Label3PilotLokalny", "Klawisze : ", "Label3PilotLokalnyWartosc"},
         {"Label4PilotLokalny", "Licznik emisji : ", "Label4PilotLokalnyWartosc"}});
    p.PilotZarzadzajacyPanel = resultPanel(p.Panel8, "PilotZarzadzajacyPanel",
        QStringLiteral(" Pilot zarządzający - MANAGER "),
        {{"Label1PilotZarzadzajacy", "Numer seryjny : ", "Label1PilotZarzadzajacyWartosc"},
         {"Label3PilotZarzadzajacy", "Klawisze : ", "Label3PilotZarzadzajacyWartosc"},
         {"Label4PilotZarzadzajacy", "Licznik emisji : ", "Label4PilotZarzadzajacyWartosc"}});
    p.PilotAutomatycznyPanel = resultPanel(p.Panel8, "PilotAutomatycznyPanel", QStringLiteral(" Pilot zdalny "),
        {{"Label1PilotAutomatyczny", "Numer seryjny : ", "Label1PilotAutomatycznyWartosc"},
         {"Label2PilotAutomatyczny", "Numer obiektu :", "Label2PilotAutomatycznyWartosc"},
         {"Label4PilotAutomatyczny", "Licznik emisji : ", "Label4PilotAutomatycznyWartosc"},
         {"Label6PilotAutomatyczny", "Data i godzina utworzenia : ", "Label6PilotAutomatycznyWartosc"},
         {"Label7PilotAutomatyczny", "Numer pozycji pilota w obiekcie : ", "Label7PilotAutomatycznyWartosc"}});
    p.PilotVelmoraPanel = resultPanel(p.Panel8, "PilotVelmoraPanel", QStringLiteral(" Velmora "),
        {{"Label1PilotVelmora", "Numer seryjny : ", "Label1PilotVelmoraWartosc"},
         {"Label3PilotVelmora", "Klawisze : ", "Label3PilotVelmoraWartosc"},
         {"Label4PilotVelmora", "Licznik emisji : ", "Label4PilotVelmoraWartosc"}});
    grid->addWidget(p.PilotLokalnyPanel, 0, 0);
    grid->addWidget(p.PilotZarzadzajacyPanel, 0, 1);
    grid->addWidget(p.PilotAutomatycznyPanel, 1, 0);
    grid->addWidget(p.PilotVelmoraPanel, 1, 1);
    grid->setRowStretch(2, 1);
    for (QGroupBox* box : {p.PilotLokalnyPanel, p.PilotZarzadzajacyPanel, p.PilotAutomatycznyPanel,
                           p.PilotVelmoraPanel})
        box->hide(); // shown by the reading view when it has a result
    return p;
}

} // namespace torvalink::app
