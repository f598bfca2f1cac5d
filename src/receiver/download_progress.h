#pragma once

// DownloadProgressDialog: the small window that shows the download of the receiver's table.
// Fed by the replies: ReceiverInfo sets the size, each record advances the
// bar, the last record or TableEnd closes it.

#include "ui/language.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace torvalink::receiver {

class DownloadProgressDialog : public QDialog {
    Q_OBJECT

public:
    explicit DownloadProgressDialog(QWidget* parent = nullptr);

    void setLanguage(ui::Language language);

    void begin(int transmitters); // ReceiverInfo
    void advance();               // TransmitterRecord
    void finish();                // TableEnd

    QLabel* messageLabel;
    QProgressBar* progressBar;

private:
    ui::Language m_language = ui::Language::Polish;
};

} // namespace torvalink::receiver
