/*
 * Sets up the programming panel's widgets for the chosen button layout and transmitter kind.
 * chooseButtonLayout refills the entry selectors with their defaults, relabels them and applies
 * the kind choice, and leaves everything as it stands when the layout does not change.
 * applyKindChoice decides which fields and selectors are visible from the kind index, the layout
 * and the language, so it runs again after each kind or layout change.
 */
#include "programmer/programming_layout.h"

#include "programmer/record_building.h"
#include "ui/color_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <array>

namespace torvalink::programmer {

namespace {

constexpr int kKindLocal = 0;
constexpr int kKindWithPosition = 2;
constexpr int kLowestPosition = 1;
constexpr int kHighestTypedPosition = 999;

// For two buttons the label names the button and press count with no Luprwj text. Index 5 gives 5
// - 3 = 2, so "B x2".
QString selectorLabel(const ProgrammingPanel& panel, int index, const LanguageTextMap& texts) {
    const QString tail = texts.value(QStringLiteral("Luprwj2")) + QLatin1Char(':');
    if (panel.layout == ButtonLayout::FourButton) {
        // In the four-button layout selectors past cb4 get an empty label.
        static const char kButtons[4] = {'D', 'C', 'B', 'A'}; // cb1..cb4
        return index < 4
                   ? texts.value(QStringLiteral("Luprwj")) + QLatin1Char(kButtons[index]) + tail
                   : QString();
    }
    // Two-button: cb4..cb1 are A pressed 1..4 times, cb5..cb8 B pressed 1..4 times.
    const int presses = index < 4 ? 4 - index : index - 3;
    return QStringLiteral("%1 x%2")
               .arg(index < 4 ? QLatin1Char('A') : QLatin1Char('B'))
               .arg(presses) +
           tail;
}

void fillSelectors(ProgrammingPanel& panel, const LanguageTextMap& texts) {
    const EntrySelectors& defaults = defaultSelectors(panel.layout);
    // Item 0 is the inactive text and item k is entry k, so an item index equals the entry number
    // kept in EntrySelectors.
    QStringList items{texts.value(QStringLiteral("Lnieakt"))};
    for (int k = 1; k <= 99; ++k)
        items << QString::number(k);
    for (std::size_t i = 0; i < panel.cb.size(); ++i) {
        panel.cb[i]->clear();
        panel.cb[i]->addItems(items);
        panel.cb[i]->setCurrentIndex(defaults[i]);
    }
}

void setSelectorVisible(ProgrammingPanel& panel, std::size_t i, bool visible) {
    panel.cb[i]->setVisible(visible);
    panel.cbLabels[i]->setVisible(visible);
}

} // namespace

void resetButtonLayout(ProgrammingPanel& panel) {
    panel.layout = ButtonLayout::None;
    // With auto-exclusive on, Qt keeps a checked button in a group from being unchecked, so it is
    // turned off while both are cleared.
    for (QToolButton* b : {panel.btnBezPrzewodowe, panel.SpeedButton1}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

bool chooseButtonLayout(ProgrammingPanel& panel, ButtonLayout layout, const LanguageTextMap& texts,
                        bool polish) {
    // The check marks follow the request even when the layout is unchanged.
    panel.btnBezPrzewodowe->setChecked(layout == ButtonLayout::TwoButton);
    panel.SpeedButton1->setChecked(layout == ButtonLayout::FourButton);
    // Keeps the user's selector choices when the same layout is chosen again.
    if (panel.layout == layout)
        return false;
    panel.layout = layout;
    panel.btnOdczytaj->show();
    panel.panel4->setEnabled(true);
    fillSelectors(panel, texts);
    arrangeSelectors(panel);
    refreshButtonLayoutTexts(panel, texts, polish);
    {
        const QSignalBlocker block(panel.comRodzajPilota);
        // The kind is set with signals blocked, so its change handler does not run;
        // applyKindChoice runs right after for the new kind.
        panel.comRodzajPilota->setCurrentIndex(kKindWithPosition);
    }
    applyKindChoice(panel, texts, polish);
    for (ui::TColorButton* b : {panel.btnProgramuj, panel.btnOdczytaj}) {
        // The program and read buttons go back to the palette's plain button color.
        const QColor neutral = b->palette().color(QPalette::Button);
        b->setColor(neutral);
        b->setHoverColor(neutral);
    }
    return true;
}

void refreshButtonLayoutTexts(ProgrammingPanel& panel, const LanguageTextMap& texts, bool polish) {
    // With no layout the selectors may still be empty, so there is nothing to relabel.
    if (panel.layout == ButtonLayout::None)
        return;
    for (std::size_t i = 0; i < panel.cb.size(); ++i) {
        panel.cbLabels[i]->setText(selectorLabel(panel, static_cast<int>(i), texts));
        if (panel.cb[i]->count() > 0)
            panel.cb[i]->setItemText(0, texts.value(QStringLiteral("Lnieakt")));
    }
    applyKindChoice(panel, texts, polish);
}

void showPosition(ProgrammingPanel& panel, int position) {
    QSpinBox* field = panel.edtPozycja_NrManagera;
    // The range is widened to hold the value, so setValue never clamps it. 1500 gives 1..1500; 0
    // gives 0..999.
    field->setRange(std::min(kLowestPosition, position), std::max(kHighestTypedPosition, position));
    field->setValue(position);
}

void applyKindChoice(ProgrammingPanel& panel, const LanguageTextMap& texts, bool polish) {
    const int kind = panel.comRodzajPilota->currentIndex();
    // Every kind except local, the manager index included, shows the receiver fields.
    const bool remote = kind != kKindLocal;
    const bool withPosition = kind == kKindWithPosition;
    for (QWidget* w : std::initializer_list<QWidget*>{panel.lblOdbiornik, panel.comNrOdbiornika,
                                                      panel.lblOpis, panel.edtOpis})
        w->setVisible(remote);
    panel.lblPozycja->setVisible(withPosition);
    panel.edtPozycja_NrManagera->setVisible(withPosition);
    if (withPosition) {
        // The label keeps its current text when the map has no Lpoz entry.
        panel.lblPozycja->setText(texts.value(QStringLiteral("Lpoz"), panel.lblPozycja->text()));
        // The user steps within 1..999; what the program put there stays.
        const int shown = panel.edtPozycja_NrManagera->value();
        panel.edtPozycja_NrManagera->setRange(std::min(kLowestPosition, shown),
                                              std::max(kHighestTypedPosition, shown));
    }
    panel.chbAutoInc->setVisible(withPosition);
    panel.btnHistoria->setEnabled(remote);

    const bool four = panel.layout == ButtonLayout::FourButton;
    for (std::size_t i = 0; i < panel.cb.size(); ++i)
        setSelectorVisible(panel, i, remote && (!four || i < 4));
    if (panel.layout == ButtonLayout::TwoButton) {
        // cb4 and cb5 (single presses of A and B) always; the rest in Polish only.
        for (std::size_t i = 0; i < panel.cb.size(); ++i)
            setSelectorVisible(panel, i, i == 3 || i == 4 || (remote && polish));
    }
}

} // namespace torvalink::programmer
