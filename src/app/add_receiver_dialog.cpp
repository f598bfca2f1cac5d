#include "app/add_receiver_dialog.h"

#include "app/receiver_list_view.h"
#include "ui/dialog_heading.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

AddReceiverDialog::AddReceiverDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_add"));
    setWindowTitle(QStringLiteral("Obiekty"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headingLabel(this, "Label2", QStringLiteral("Dodaj obiekt"), 1.3));
    auto* hint = new QHBoxLayout;
    hint->setSpacing(0);
    hint->addWidget(named<QLabel>(this, "Label1", QStringLiteral("Po dodaniu obiektu ")));
    hint->addWidget(
        named<QLabel>(this, "Label5", QStringLiteral("formularz zostanie wyczyszczony")));
    hint->addStretch(1);
    layout->addLayout(hint);

    auto* form = new QGridLayout;
    numberEdit = named<QLineEdit>(this, "Edit1");
    numberEdit->setMaxLength(8);
    numberEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,8}")), numberEdit));
    numberEdit->setFixedWidth(120);
    descriptionEdit = named<QPlainTextEdit>(this, "Memo1");
    descriptionEdit->setTabChangesFocus(true);
    descriptionEdit->installEventFilter(this);
    form->addWidget(named<QLabel>(this, "Label3", QStringLiteral("Numer obiektu:")), 0, 0);
    form->addWidget(numberEdit, 0, 1, Qt::AlignLeft);
    form->addWidget(named<QLabel>(this, "Label4", QStringLiteral("Opis:")), 1, 0, Qt::AlignTop);
    form->addWidget(descriptionEdit, 1, 1);
    layout->addLayout(form, 1);

    auto* buttons = new QHBoxLayout;
    addButton = named<QPushButton>(this, "Button1", QStringLiteral("Dodaj"));
    addButton->setDefault(true);
    closeButton = named<QPushButton>(this, "Button2", QStringLiteral("Zamknij"));
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    resize(420, 260);

    connect(addButton, &QPushButton::clicked, this, &AddReceiverDialog::onAddClicked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    ui::keepMnemonics(this);
}

void AddReceiverDialog::showEvent(QShowEvent* event) {
    addButton->setText(ui::say(m_language, "Add"));
    numberEdit->setFocus();
    QDialog::showEvent(event);
}

void AddReceiverDialog::onAddClicked() {
    if (!m_list)
        return;
    if (!m_list->addFromDialog(this, numberEdit->text(), descriptionEdit->toPlainText()))
        return; // refused: the form keeps what was typed
    numberEdit->clear();
    descriptionEdit->clear();
    numberEdit->setFocus();
}

bool AddReceiverDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the description adds; Shift+Enter starts a new line.
    if (watched == descriptionEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            onAddClicked();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvalink::app
