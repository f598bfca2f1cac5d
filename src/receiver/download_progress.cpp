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
    Label1 = named<QLabel>(this, "Label1");
    ProgressBar1 = named<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setMinimumSize(337, 33);
    ProgressBar1->setRange(0, 0);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    setLanguage(ui::Language::Polish);
    resize(370, 94);
    ui::keepMnemonics(this);
}

void DownloadProgressDialog::setLanguage(ui::Language language) {
    m_language = language;
    Label1->setText(ui::say(language, "Downloading data..."));
}

void DownloadProgressDialog::begin(int transmitters) {
    ProgressBar1->setRange(0, std::max(0, transmitters));
    ProgressBar1->setValue(0);
}

void DownloadProgressDialog::advance() {
    if (!isVisible())
        show();
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    if (ProgressBar1->value() >= ProgressBar1->maximum())
        hide();
}

void DownloadProgressDialog::finish() {
    hide();
}

} // namespace torvalink::receiver
