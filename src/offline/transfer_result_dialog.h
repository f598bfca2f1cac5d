#pragma once

// What the last transfer did, one line per command and per entry left
// unchanged; the installer can keep the list as a text file.

#include "offline/transfer_report.h"
#include "ui/language.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace torvalink::offline {

// One line of the list: position, serial, name and what happened, tab-separated;
// a line of the settings says what it is about. A command not sent says why:
// the installer stopped the transfer, or it stopped at an earlier command.
QString resultLine(const TransferResultRow& row, ui::Language language,
                   bool stoppedByInstaller = false);

class TransferResultDialog : public QDialog {
    Q_OBJECT

public:
    TransferResultDialog(const QString& heading, const std::vector<TransferResultRow>& rows,
                         ui::Language language, bool stoppedByInstaller = false,
                         QWidget* parent = nullptr);

    QString text() const;

    QLabel* heading;
    QListWidget* resultList;
    QPushButton* saveButton;
    QPushButton* okButton;

private:
    void save();

    ui::Language m_language;
};

} // namespace torvalink::offline
