/*
 * Builds the programming view's widgets inside panel4 and returns them as a ProgrammingPanel: the
 * two layout toggles, the form grid, the group of eight entry selectors, the program and read
 * buttons, the message label, the floating wait panel and the history button. Widgets get Polish
 * default texts here; their placement in the selector group comes from arrangeSelectors.
 * arrangeSelectors reads p.layout, so it runs once during the build and has to run again for a
 * changed layout to show. The Tab order is fixed at the end, after every widget exists.
 */
#include "programmer/programming_panel.h"

#include "programmer/transmitter_pictures.h"
#include "ui/color_button.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace torvalink::programmer {

using ui::named;

ProgrammingPanel buildProgrammingPanel(QWidget* parent) {
    ProgrammingPanel p;
    p.panel4 = named<QWidget>(parent, "panel4");
    auto* layout = new QVBoxLayout(p.panel4);

    // The main window places the two layout buttons under its view buttons.
    auto* modes = named<QWidget>(p.panel4, "pnlTryb");
    // The strip is 34 pixels high for buttons of 32, leaving a margin around them.
    modes->setFixedHeight(34);
    p.btnBezPrzewodowe = named<QToolButton>(modes, "btnBezPrzewodowe");
    p.btnBezPrzewodowe->setText(QStringLiteral("Pilot dwuprzyciskowy"));
    p.SpeedButton1 = named<QToolButton>(modes, "SpeedButton1");
    p.SpeedButton1->setText(QStringLiteral("Pilot czteroprzyciskowy"));
    for (QToolButton* b : {p.btnBezPrzewodowe, p.SpeedButton1}) {
        b->setCheckable(true);
        // Auto-exclusive buttons share the parent modes, so checking one unchecks the other.
        b->setAutoExclusive(true);
        b->setFixedHeight(32);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    p.btnPrzewodowe =
        named<QPushButton>(p.panel4, "btnPrzewodowe", QStringLiteral("Programowanie przewodowe"));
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
    p.edtOpis->setFocusPolicy(Qt::ClickFocus); // shown, not typed into: no Tab stop
    p.lblPozycja = named<QLabel>(p.panel4, "lblPozycja", QStringLiteral("Pozycja:"));
    p.edtPozycja_NrManagera = named<QSpinBox>(p.panel4, "edtPozycja_NrManagera");
    // Typing stays within 1..999; a 0 or a value above 999 reaches the field only through
    // showPosition.
    p.edtPozycja_NrManagera->setRange(1, 999);
    p.chbAutoInc =
        named<QCheckBox>(p.panel4, "chbAutoInc", QStringLiteral("Automatycznie zwiększ pozycję"));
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

    p.grpWjazdy = named<QGroupBox>(p.panel4, "grpWjazdy", QString());
    // The group box owns this grid. arrangeSelectors fetches it through layout() and casts it to
    // QGridLayout, so it must stay a grid.
    new QGridLayout(p.grpWjazdy);
    p.torvaimg = named<QLabel>(p.grpWjazdy, "torvaimg", QString());
    p.bsp = named<QLabel>(p.grpWjazdy, "bsp", QString());
    // Both tables hold eight names, one for each entry of cb and cbLabels, indexed by the loop
    // below.
    static const char* const kLabelNames[8] = {"lblcb1", "lblcb2", "lblcb3", "lblcb4",
                                               "lblcb5", "lblcb6", "lblcb7", "lblcb8"};
    static const char* const kComboNames[8] = {"cb1", "cb2", "cb3", "cb4",
                                               "cb5", "cb6", "cb7", "cb8"};
    for (std::size_t i = 0; i < p.cb.size(); ++i) {
        p.cbLabels[i] = named<QLabel>(p.grpWjazdy, kLabelNames[i], QString());
        p.cb[i] = named<QComboBox>(p.grpWjazdy, kComboNames[i]);
        p.cb[i]->setMaxVisibleItems(20);
        p.cb[i]->setMinimumWidth(110);
    }
    arrangeSelectors(p);
    layout->addWidget(p.grpWjazdy);

    auto* actions = new QHBoxLayout;
    p.btnProgramuj = named<ui::TColorButton>(p.panel4, "btnProgramuj");
    p.btnProgramuj->setText(QStringLiteral("Programuj pilota"));
    p.btnOdczytaj = named<ui::TColorButton>(p.panel4, "btnOdczytaj");
    p.btnOdczytaj->setText(QStringLiteral("Odczytaj pilota "));
    for (ui::TColorButton* b : {p.btnProgramuj, p.btnOdczytaj}) {
        b->setMinimumHeight(64);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont big = b->font();
        // The two action buttons get a bold font 1.4 times the default size and a height of at
        // least 64.
        big.setPointSizeF(big.pointSizeF() * 1.4);
        big.setBold(true);
        b->setFont(big);
        actions->addWidget(b);
    }
    layout->addLayout(actions);

    p.pnlKomunikat = named<QLabel>(p.panel4, "pnlKomunikat", QString());
    p.pnlKomunikat->setAlignment(Qt::AlignCenter);
    p.pnlKomunikat->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    p.pnlKomunikat->setWordWrap(true);
    // Retaining the size when hidden keeps the buttons above from moving when a message appears or
    // is cleared.
    QSizePolicy keepPlace = p.pnlKomunikat->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true); // the buttons do not jump when it shows
    p.pnlKomunikat->setSizePolicy(keepPlace);
    p.pnlKomunikat->hide();
    layout->addWidget(p.pnlKomunikat);

    // The wait panel floats over the view, centred when shown.
    auto* waitFrame = named<QFrame>(p.panel4, "Panel7");
    waitFrame->setFrameShape(QFrame::Box);
    waitFrame->setAutoFillBackground(true);
    p.Panel7 = waitFrame;
    auto* wait = new QVBoxLayout(p.Panel7);
    wait->setContentsMargins(24, 16, 24, 16);
    p.Label5 = named<QLabel>(p.Panel7, "Label5", QString());
    p.Label5->setAlignment(Qt::AlignCenter);
    QFont bold = p.Label5->font();
    bold.setBold(true);
    p.Label5->setFont(bold);
    p.ProgressBar = named<QProgressBar>(p.Panel7, "ProgressBar");
    p.ProgressBar->setRange(0, 100);
    p.ProgressBar->setTextVisible(false);
    p.ProgressBar->setMinimumWidth(320);
    wait->addWidget(p.Label5);
    wait->addWidget(p.ProgressBar);
    // The window is disabled while the panel shows: the panel itself keeps its colours.
    QPalette lit = p.Panel7->palette();
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Window, QPalette::Text, QPalette::Base, QPalette::Button,
          QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText})
        lit.setColor(QPalette::Disabled, role, lit.color(QPalette::Active, role));
    p.Panel7->setPalette(lit);
    p.Panel7->hide();

    layout->addStretch(1);
    p.btnHistoria = named<QPushButton>(p.panel4, "btnHistoria",
                                       QStringLiteral("Historia pilotów tego obiektu"));
    layout->addWidget(p.btnHistoria, 0, Qt::AlignRight);

    // A click on the view's background takes the focus there (Space and Enter
    // then program); Tab never stops on it.
    p.panel4->setFocusPolicy(Qt::ClickFocus);
    // Tab follows the screen: the selectors A..D (cb4..cb1), then B x1..x4 (cb5..cb8).
    QWidget* const order[] = {p.btnBezPrzewodowe,
                              p.SpeedButton1,
                              p.comRodzajPilota,
                              p.comNrOdbiornika,
                              p.edtPozycja_NrManagera,
                              p.chbAutoInc,
                              p.cb[3],
                              p.cb[2],
                              p.cb[1],
                              p.cb[0],
                              p.cb[4],
                              p.cb[5],
                              p.cb[6],
                              p.cb[7],
                              p.btnProgramuj,
                              p.btnOdczytaj,
                              p.btnHistoria};
    // Chains neighbours pairwise: 17 widgets give 16 setTabOrder calls.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return p;
}

// Removes every layout item with takeAt(0) until it returns null. This frees the items but not the
// widgets, which stay children of grpWjazdy. Column stretches are reset because columns from the
// previous arrangement remain counted.
void arrangeSelectors(ProgrammingPanel& p) {
    auto* grid = static_cast<QGridLayout*>(p.grpWjazdy->layout());
    while (QLayoutItem* item = grid->takeAt(0))
        delete item;
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnStretch(c, 0);
    const bool four = p.layout == ButtonLayout::FourButton;
    // The device pixel ratio lets transmitterPicture draw a pixmap sharp on high-density screens.
    const qreal ratio = p.grpWjazdy->devicePixelRatioF();
    p.torvaimg->setVisible(!four);
    p.bsp->setVisible(four);
    if (four) {
        // The picture at the left, A..D (cb4..cb1) in one column beside it.
        p.bsp->setPixmap(transmitterPicture(ButtonLayout::FourButton, 150, ratio));
        grid->addWidget(p.bsp, 0, 0, 5, 1, Qt::AlignCenter);
        for (int row = 0; row < 4; ++row) {
            // Rows run 0..3 over indices 3..0: row 0 holds cb[3] (A) and row 3 holds cb[0] (D).
            const std::size_t i = static_cast<std::size_t>(3 - row);
            grid->addWidget(p.cbLabels[i], row, 1, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(p.cb[i], row, 2);
        }
        for (std::size_t i = 4; i < p.cb.size(); ++i)
            grid->addWidget(p.cb[i], static_cast<int>(i) - 4, 3); // hidden, still part of the form
        // The stretch in column 4 keeps the picture and selectors packed at the left.
        grid->setColumnStretch(4, 1);
        return;
    }
    // The picture above two rows of four: A x1..x4 (cb4..cb1), B x1..x4 (cb5..cb8).
    p.torvaimg->setPixmap(transmitterPicture(ButtonLayout::TwoButton, 110, ratio));
    grid->addWidget(p.torvaimg, 0, 0, 1, 4, Qt::AlignCenter);
    for (std::size_t i = 0; i < p.cb.size(); ++i) {
        // Indices 0..3 take label row 1 and combo row 2 at columns 3..0; indices 4..7 take rows 3
        // and 4 at columns 0..3. Example: i = 5 gives a label at row 3, column 1 and a combo at
        // row 4, column 1.
        const int row = i < 4 ? 1 : 3;
        const int column = i < 4 ? 3 - static_cast<int>(i) : static_cast<int>(i) - 4;
        grid->addWidget(p.cbLabels[i], row, column);
        grid->addWidget(p.cb[i], row + 1, column);
    }
}

} // namespace torvalink::programmer
