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
    QTabWidget* pages = nullptr;
    // "TORVALINK": the main receiver model
    QWidget* mainModelPage = nullptr;
    QLabel* lblReczneMenu = nullptr; // "... or enter the receiver's menu by hand"
    QComboBox* serial = nullptr;
    QLineEdit* pin = nullptr;
    QPushButton* setDefaultPinButton = nullptr; // "Ustaw jako domyślny"
    QComboBox* relay1EntryCombo = nullptr;
    QComboBox* relay2EntryCombo = nullptr;
    QSpinBox* tryb1 = nullptr;
    QSpinBox* tryb2 = nullptr;
    QLabel* lblTryb1 = nullptr; // legends of the modes
    QLabel* lblTryb2 = nullptr;
    QLabel* lblTryb3 = nullptr;
    QPushButton* mainModelSendButton = nullptr; // "Wyślij"
    // "ZENTARO": the second receiver model
    QWidget* secondModelPage = nullptr;
    QLabel* secondModelHeading = nullptr; // heading of the page
    QComboBox* serial2 = nullptr;
    QSpinBox* tryb12 = nullptr;
    QLabel* lblTryb12 = nullptr; // legend of the mode entered
    QPushButton* secondModelSendButton = nullptr;
    // "TorvaLink_BT": receiver management over Bluetooth
    QWidget* bluetoothPage = nullptr;
    QLabel* bluetoothHeading = nullptr;
    QLabel* bluetoothModuleLabel = nullptr;
    QLabel* bluetoothPinLabel = nullptr;
    QPushButton* bluetoothButton = nullptr;
    // "TorvaLink_USB": the programs for the USB model
    QWidget* usbPage = nullptr;
    QLabel* usbHeading = nullptr;
    QLabel* usbCableLabel = nullptr;
    QPushButton* usbButton = nullptr;
    QPushButton* usbWithLogButton = nullptr;

    QPushButton* cancelButton = nullptr; // "Anuluj"
    QStatusBar* statusBar = nullptr;
    QLabel* stepLabel = nullptr; // the step
    QWidget* progressPanel = nullptr;
    QProgressBar* progressBar = nullptr; // marquee inside panel 1
};

// Builds the pages into `dialog` and returns its controls.
ReceiverConfigControls buildReceiverConfigControls(QWidget* dialog);

} // namespace torvalink::programmer
