#pragma once

// AddReceiverDialog ("Obiekty"): adds receivers one after another; stays open after an
// add with the form cleared, "Zamknij" closes it.

#include "ui/language.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace torvalink::app {

class ReceiverListView;

class AddReceiverDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddReceiverDialog(QWidget* parent = nullptr);

    // Where the receivers go; set by the main window.
    void setReceiverList(ReceiverListView* list) { m_list = list; }
    void setLanguage(ui::Language language) { m_language = language; }

    void onAddClicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReceiverListView* m_list = nullptr;
    ui::Language m_language = ui::Language::Polish;
    QLineEdit* numberEdit = nullptr;
    QPlainTextEdit* descriptionEdit = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* closeButton = nullptr;
};

} // namespace torvalink::app
