#pragma once

// The controls of the main window's three views. The panels are built once by
// buildReceiverListPanel / buildProgrammingPanel / buildReadingPanel; every
// control carries its design name as objectName and its design caption.

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class QToolButton;
class QWidget;

namespace torvalink::ui {
class TColorButton;
}

namespace torvalink::app {

struct ReceiverListPanel {
    QWidget* Panel1 = nullptr;
    QLineEdit* JvEdit_Szukaj = nullptr;
    QTableView* grdOdbiorniki = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* lblNumerOdbiornika = nullptr;
    QLineEdit* edtNumerOdbiornika = nullptr;
    QLabel* lblUwagi = nullptr;
    QLineEdit* edtOpisOdbiornika = nullptr;
    QPushButton* btnZapiszUwagi = nullptr;
    QPushButton* btnDodajOdbiornik = nullptr;
    QPushButton* btnUsunOdbiornik = nullptr;
    QPushButton* btnHistoria2 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer_Sort_unit2 = nullptr;
};

enum class ButtonLayout { None, TwoButton, FourButton };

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

struct ReadingPanel {
    QWidget* Panel8 = nullptr;
    QGroupBox* PilotLokalnyPanel = nullptr;
    QGroupBox* PilotZarzadzajacyPanel = nullptr;
    QGroupBox* PilotAutomatycznyPanel = nullptr;
    QGroupBox* PilotVelmoraPanel = nullptr;
};

ReceiverListPanel buildReceiverListPanel(QWidget* parent);
ProgrammingPanel buildProgrammingPanel(QWidget* parent);
ReadingPanel buildReadingPanel(QWidget* parent);

} // namespace torvalink::app
