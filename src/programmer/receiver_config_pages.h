#pragma once

// The controls of the receiver configuration dialog, built once with their
// design names and Polish captions.

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace torvalink::programmer {

struct ReceiverConfigControls {
    QTabWidget* PageControl1 = nullptr;
    // "TORVALINK": the main receiver model
    QWidget* TabSheet1 = nullptr;
    QLabel* lblReczneMenu = nullptr; // "... or enter the receiver's menu by hand"
    QComboBox* serial = nullptr;
    QLineEdit* pin = nullptr;
    QPushButton* Button3 = nullptr; // "Ustaw jako domyślny"
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QSpinBox* tryb1 = nullptr;
    QSpinBox* tryb2 = nullptr;
    QLabel* lblTryb1 = nullptr; // legends of the modes
    QLabel* lblTryb2 = nullptr;
    QLabel* lblTryb3 = nullptr;
    QPushButton* Button1 = nullptr; // "Wyślij"
    // "ZENTARO": the second receiver model
    QWidget* TabSheet2 = nullptr;
    QLabel* Label14 = nullptr; // heading of the page
    QComboBox* serial2 = nullptr;
    QSpinBox* tryb12 = nullptr;
    QLabel* lblTryb12 = nullptr; // legend of the mode entered
    QPushButton* Button6 = nullptr;
    // "TorvaLink_BT": receiver management over Bluetooth
    QWidget* TabSheet3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label15 = nullptr;
    QPushButton* Button4 = nullptr;
    // "TorvaLink_USB": the programs for the USB model
    QWidget* TabSheet4 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button7 = nullptr;

    QPushButton* Button2 = nullptr; // "Anuluj"
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr; // the step
    QWidget* StatusPanel1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr; // marquee inside panel 1
};

// Builds the pages into `dialog` and returns its controls.
ReceiverConfigControls buildReceiverConfigControls(QWidget* dialog);

} // namespace torvalink::programmer
