/*
 * Builds a tool dialog that asks for a receiver number. The edit accepts up to eight digits, and
 * complete() tells whether all eight were typed. Pressing OK closes the dialog and emits the typed
 * text. The edit is never cleared, so the text remains the next time the dialog is shown.
 */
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
    promptLabel = named<QLabel>(this, "Label1");
    numberEdit = named<QLineEdit>(this, "Edit1");
    // Both the length limit and the validator allow fewer than eight digits, so a partial entry
    // can still be confirmed; complete() is how a caller tells.
    numberEdit->setMaxLength(8);
    numberEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,8}")), numberEdit));
    okButton = named<QPushButton>(this, "Button2", QStringLiteral("OK"));
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    layout->addWidget(promptLabel);
    layout->addWidget(numberEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    setLanguage(ui::Language::Polish);
    // Wide enough for its title beside the title bar's buttons, at any font size.
    setMinimumWidth(std::max(161, fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 96));
    resize(minimumWidth(), 101);
    connect(okButton, &QPushButton::clicked, this, &ReceiverNumberPrompt::onOkClicked);
    ui::keepMnemonics(this);
}

void ReceiverNumberPrompt::setLanguage(ui::Language language) {
    promptLabel->setText(ui::say(language, "Receiver number:", "receiver_number_prompt"));
}

QString ReceiverNumberPrompt::number() const {
    return numberEdit->text();
}

bool ReceiverNumberPrompt::complete() const {
    return numberEdit->text().size() == 8;
}

// Focus goes to the edit after the base show, each time the dialog appears.
void ReceiverNumberPrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    numberEdit->setFocus();
}

// accept() hides the dialog before numberGiven is emitted, so a slot connected to the signal finds
// it already closed.
void ReceiverNumberPrompt::onOkClicked() {
    const QString typed = number();
    accept();
    emit numberGiven(typed);
}

} // namespace torvalink::receiver
