#include "receiver/download_progress.h"

#include "ui/language.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace torvalink::receiver {

using ui::named;

DownloadProgressDialog::DownloadProgressDialog(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("TorvaLink_BT"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    messageLabel = named<QLabel>(this, "Label1");
    progressBar = named<QProgressBar>(this, "ProgressBar1");
    progressBar->setMinimumSize(337, 33);
    progressBar->setRange(0, 0);
    layout->addWidget(messageLabel);
    layout->addWidget(progressBar);
    setLanguage(ui::Language::Polish);
    resize(370, 94);
    ui::keepMnemonics(this);
}

void DownloadProgressDialog::setLanguage(ui::Language language) {
    m_language = language;
    messageLabel->setText(ui::say(language, "Downloading data..."));
}

void DownloadProgressDialog::begin(int transmitters) {
    progressBar->setRange(0, std::max(0, transmitters));
    progressBar->setValue(0);
}

void DownloadProgressDialog::advance() {
    if (!isVisible())
        show();
    progressBar->setValue(std::min(progressBar->value() + 1, progressBar->maximum()));
    if (progressBar->value() >= progressBar->maximum())
        hide();
}

void DownloadProgressDialog::finish() {
    hide();
}

} // namespace torvalink::receiver
