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
    QWidget* view = nullptr;
    QLineEdit* searchEdit = nullptr;
    QTableView* receiverTable = nullptr;
    QWidget* detailsBox = nullptr;
    QLabel* numberLabel = nullptr;
    QLineEdit* numberEdit = nullptr;
    QLabel* descriptionLabel = nullptr;
    QLineEdit* descriptionEdit = nullptr;
    QPushButton* saveDescriptionButton = nullptr;
    QPushButton* addReceiverButton = nullptr;
    QPushButton* deleteReceiverButton = nullptr;
    QPushButton* historyButton = nullptr;
    QPushButton* configureButton = nullptr;
    QTimer* sortTimer = nullptr;
};

ReceiverListPanel buildReceiverListPanel(QWidget* parent);

} // namespace torvalink::app
