#pragma once

// The controls of the programming view, built once by buildProgrammingPanel;
// every control carries its design name as objectName and its design caption.

#include "programmer/programming_form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace torvalink::ui {
class TColorButton;
}

namespace torvalink::programmer {

struct ProgrammingPanel {
    ButtonLayout layout = ButtonLayout::None;
    QWidget* panel4 = nullptr;
    QToolButton* btnBezPrzewodowe = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* btnPrzewodowe = nullptr;
    QLabel* lblRodzaj = nullptr;
    QComboBox* comRodzajPilota = nullptr;
    QLabel* lblOdbiornik = nullptr;
    QComboBox* comNrOdbiornika = nullptr;
    QLabel* lblOpis = nullptr;
    QLineEdit* edtOpis = nullptr;
    QLabel* lblPozycja = nullptr;
    QSpinBox* edtPozycja_NrManagera = nullptr;
    QCheckBox* chbAutoInc = nullptr;
    QGroupBox* grpWjazdy = nullptr;
    QLabel* torvaimg = nullptr; // picture of the two-button transmitter
    QLabel* bsp = nullptr;      // picture of the four-button transmitter
    std::array<QLabel*, 8> cbLabels{};
    std::array<QComboBox*, 8> cb{}; // cb1..cb8
    ui::TColorButton* btnProgramuj = nullptr;
    ui::TColorButton* btnOdczytaj = nullptr;
    QLabel* pnlKomunikat = nullptr;
    QWidget* Panel7 = nullptr;
    QLabel* Label5 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* btnHistoria = nullptr;
};

ProgrammingPanel buildProgrammingPanel(QWidget* parent);

// Places the pictures and the entry selectors for the panel's layout: two rows
// of four under the two-button picture, one column beside the four-button one.
void arrangeSelectors(ProgrammingPanel& panel);

} // namespace torvalink::programmer
