#include "receiver/history_range_dialog.h"

#include "receiver/history_store.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace torvalink::receiver {

using ui::named;

namespace {

QDateEdit* dayPicker(QWidget* parent, const char* name, QDate date) {
    auto* picker = named<QDateEdit>(parent, name, date);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    return picker;
}

} // namespace

HistoryRangeDialog::HistoryRangeDialog(ui::Language language, const QString& number, QDate last,
                                       QWidget* parent)
    : QDialog(parent), m_language(language) {
    setObjectName(QStringLiteral("HistoryRangeDialog"));
    setWindowTitle(ui::boxTitle(ui::BoxFamily::Bt));

    numberLabel = named<QLabel>(this, "lblNumer", ui::say(language, "Receiver number:"));
    numberEdit = named<QLineEdit>(this, "edtNumer", number);
    numberEdit->setMaxLength(8);
    numberEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,8}")), numberEdit));
    fromLabel = named<QLabel>(this, "lblOd", ui::say(language, "From:"));
    fromDate = dayPicker(this, "dtpOd", last.addDays(-6));
    toLabel = named<QLabel>(this, "lblDo", ui::say(language, "To:"));
    toDate = dayPicker(this, "dtpDo", last);
    okButton = named<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    okButton->setDefault(true);
    cancelButton = named<QPushButton>(this, "btnAnuluj", ui::say(language, "Cancel"));

    auto* fields = new QFormLayout;
    fields->addRow(numberLabel, numberEdit);
    fields->addRow(fromLabel, fromDate);
    fields->addRow(toLabel, toDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &HistoryRangeDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    ui::keepMnemonics(this);
}

QString HistoryRangeDialog::number() const {
    return numberEdit->text();
}

QDate HistoryRangeDialog::from() const {
    return fromDate->date();
}

QDate HistoryRangeDialog::to() const {
    return toDate->date();
}

void HistoryRangeDialog::okClicked() {
    if (!HistoryStore::isReceiverNumber(number().toStdString())) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        ui::say(m_language, "The receiver number must have eight digits."));
        numberEdit->setFocus();
        return;
    }
    if (from() > to()) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        ui::say(m_language, "The first day is after the last one."));
        fromDate->setFocus();
        return;
    }
    accept();
}

} // namespace torvalink::receiver
