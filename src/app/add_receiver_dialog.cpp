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
    Edit1 = named<QLineEdit>(this, "Edit1");
    Edit1->setMaxLength(8);
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), Edit1));
    Edit1->setFixedWidth(120);
    Memo1 = named<QPlainTextEdit>(this, "Memo1");
    Memo1->setTabChangesFocus(true);
    Memo1->installEventFilter(this);
    form->addWidget(named<QLabel>(this, "Label3", QStringLiteral("Numer obiektu:")), 0, 0);
    form->addWidget(Edit1, 0, 1, Qt::AlignLeft);
    form->addWidget(named<QLabel>(this, "Label4", QStringLiteral("Opis:")), 1, 0, Qt::AlignTop);
    form->addWidget(Memo1, 1, 1);
    layout->addLayout(form, 1);

    auto* buttons = new QHBoxLayout;
    Button1 = named<QPushButton>(this, "Button1", QStringLiteral("Dodaj"));
    Button1->setDefault(true);
    Button2 = named<QPushButton>(this, "Button2", QStringLiteral("Zamknij"));
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    resize(420, 260);

    connect(Button1, &QPushButton::clicked, this, &AddReceiverDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    ui::keepMnemonics(this);
}

void AddReceiverDialog::showEvent(QShowEvent* event) {
    Button1->setText(ui::say(m_language, "Add"));
    Edit1->setFocus();
    QDialog::showEvent(event);
}

void AddReceiverDialog::Button1Click() {
    if (!m_list)
        return;
    if (!m_list->addFromDialog(this, Edit1->text(), Memo1->toPlainText()))
        return; // refused: the form keeps what was typed
    Edit1->clear();
    Memo1->clear();
    Edit1->setFocus();
}

bool AddReceiverDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the description adds; Shift+Enter starts a new line.
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            Button1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvalink::app
