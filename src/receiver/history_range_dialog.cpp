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

    lblNumer = named<QLabel>(this, "lblNumer", ui::say(language, "Receiver number:"));
    edtNumer = named<QLineEdit>(this, "edtNumer", number);
    edtNumer->setMaxLength(8);
    edtNumer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), edtNumer));
    lblOd = named<QLabel>(this, "lblOd", ui::say(language, "From:"));
    dtpOd = dayPicker(this, "dtpOd", last.addDays(-6));
    lblDo = named<QLabel>(this, "lblDo", ui::say(language, "To:"));
    dtpDo = dayPicker(this, "dtpDo", last);
    btnOK = named<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnAnuluj = named<QPushButton>(this, "btnAnuluj", ui::say(language, "Cancel"));

    auto* fields = new QFormLayout;
    fields->addRow(lblNumer, edtNumer);
    fields->addRow(lblOd, dtpOd);
    fields->addRow(lblDo, dtpDo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &HistoryRangeDialog::okClicked);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    ui::keepMnemonics(this);
}

QString HistoryRangeDialog::number() const {
    return edtNumer->text();
}

QDate HistoryRangeDialog::from() const {
    return dtpOd->date();
}

QDate HistoryRangeDialog::to() const {
    return dtpDo->date();
}

void HistoryRangeDialog::okClicked() {
    if (!HistoryStore::isReceiverNumber(number().toStdString())) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        ui::say(m_language, "The receiver number must have eight digits."));
        edtNumer->setFocus();
        return;
    }
    if (from() > to()) {
        ui::showWarning(this, ui::BoxFamily::Bt,
                        ui::say(m_language, "The first day is after the last one."));
        dtpOd->setFocus();
        return;
    }
    accept();
}

} // namespace torvalink::receiver
