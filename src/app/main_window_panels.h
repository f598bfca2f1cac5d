#pragma once

// The controls of the receiver list view, built once by buildReceiverListPanel;
// every control carries its design name as objectName and its design caption.

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QWidget;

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

ReceiverListPanel buildReceiverListPanel(QWidget* parent);

} // namespace torvalink::app
