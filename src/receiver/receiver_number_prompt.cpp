#include "receiver/receiver_number_prompt.h"

#include "ui/language.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace torvalink::receiver {

using ui::named;

ReceiverNumberPrompt::ReceiverNumberPrompt(const char* name, QWidget* parent)
    : QDialog(parent, Qt::Tool) {
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("TorvaLink_BT"));
    auto* layout = new QVBoxLayout(this);
    Label1 = named<QLabel>(this, "Label1");
    Edit1 = named<QLineEdit>(this, "Edit1");
    Edit1->setMaxLength(8);
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), Edit1));
    Button2 = named<QPushButton>(this, "Button2", QStringLiteral("OK"));
    Button2->setDefault(true);
    Button2->setAutoDefault(true);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    setLanguage(ui::Language::Polish);
    // Wide enough for its title beside the title bar's buttons, at any font size.
    setMinimumWidth(std::max(161, fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 96));
    resize(minimumWidth(), 101);
    connect(Button2, &QPushButton::clicked, this, &ReceiverNumberPrompt::Button2Click);
    ui::keepMnemonics(this);
}

void ReceiverNumberPrompt::setLanguage(ui::Language language) {
    Label1->setText(ui::say(language, "Receiver number:", "receiver_number_prompt"));
}

QString ReceiverNumberPrompt::number() const {
    return Edit1->text();
}

bool ReceiverNumberPrompt::complete() const {
    return Edit1->text().size() == 8;
}

void ReceiverNumberPrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->setFocus();
}

void ReceiverNumberPrompt::Button2Click() {
    const QString typed = number();
    accept();
    emit numberGiven(typed);
}

} // namespace torvalink::receiver
