#pragma once

// Asks for the receiver and the first and last day of a history export.

#include "ui/language.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace torvalink::receiver {

class HistoryRangeDialog : public QDialog {
    Q_OBJECT

public:
    HistoryRangeDialog(ui::Language language, const QString& number, QDate last,
                       QWidget* parent = nullptr);

    QString number() const;
    QDate from() const;
    QDate to() const;

    QLabel* numberLabel;
    QLineEdit* numberEdit;
    QLabel* fromLabel;
    QDateEdit* fromDate;
    QLabel* toLabel;
    QDateEdit* toDate;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void okClicked();

    ui::Language m_language;
};

} // namespace torvalink::receiver
