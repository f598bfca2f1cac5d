#include "offline/offline_settings_panel.h"

#include "offline/settings_group.h"
#include "offline/transfer_plan.h"
#include "receiver/bt_text.h"
#include "receiver/receiver_protocol.h"
#include "receiver/stored_text_edit.h"
#include "ui/keep_room.h"
#include "ui/named_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QValidator>

namespace torvalink::offline {

using receiver::btText;
using ui::named;

namespace {

QLineEdit* digitField(QWidget* parent, const char* name, int length) {
    auto* edit = named<QLineEdit>(parent, name);
    edit->setMaxLength(length);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(length)), edit));
    return edit;
}

std::string text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// What a receiver's service code can be, so a saved file loads back.
class ServiceCodeValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return input.isEmpty() || isServiceCodeText(input.toStdString()) ? Acceptable : Invalid;
    }
};

} // namespace

OfflineSettingsPanel::OfflineSettingsPanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("offlineSettingsPanel"));
    auto* grid = new QGridLayout(this);
    for (QLabel*& label : m_labels)
        label = new QLabel(this);
    Edit6 = named<QLineEdit>(this, "Edit6");
    receiver::showAsStored(Edit6, receiver::kDescriptionLength);
    Edit7 = digitField(this, "Edit7", 2);
    Edit8 = digitField(this, "Edit8", 3);
    Edit9 = digitField(this, "Edit9", 3);
    auto* numberRow = new QHBoxLayout;
    for (QLineEdit* part : {Edit7, Edit8, Edit9}) {
        part->setFixedWidth(part == Edit7 ? 34 : 44);
        numberRow->addWidget(part);
    }
    numberRow->addStretch(1);
    const auto relay = [this](const char* modeName, const char* timeName, QComboBox*& mode,
                              QSpinBox*& time, QLabel*& unit) {
        mode = named<QComboBox>(this, modeName);
        time = named<QSpinBox>(this, timeName);
        time->setRange(kRelayTimeMin, kRelayTimeMax);
        unit = new QLabel(QStringLiteral("s"), this);
        ui::keepRoomWhenHidden(time);
        ui::keepRoomWhenHidden(unit);
        connect(mode, &QComboBox::currentIndexChanged, this,
                [this, mode, time, unit] { modeChanged(mode, time, unit); });
    };
    relay("ComboBox4", "SpinEdit5", ComboBox4, SpinEdit5, lblSeconds5);
    relay("ComboBox5", "SpinEdit6", ComboBox5, SpinEdit6, lblSeconds6);
    SpinEdit7 = named<QSpinBox>(this, "SpinEdit7");
    SpinEdit8 = named<QSpinBox>(this, "SpinEdit8");
    for (QSpinBox* entry : {SpinEdit7, SpinEdit8})
        entry->setRange(0, 99);
    Edit12 = named<QLineEdit>(this, "Edit12");
    Edit12->setMaxLength(static_cast<int>(kServiceCodeDigits));
    Edit12->setValidator(new ServiceCodeValidator(Edit12));
    Edit12->setAlignment(Qt::AlignRight);
    Edit12->setText(QStringLiteral("0"));

    grid->addWidget(m_labels[0], 0, 0);
    grid->addWidget(Edit6, 0, 1, 1, 3);
    grid->addWidget(m_labels[1], 1, 0);
    grid->addLayout(numberRow, 1, 1, 1, 3);
    grid->addWidget(m_labels[2], 2, 0);
    grid->addWidget(ComboBox4, 2, 1);
    grid->addWidget(SpinEdit5, 2, 2);
    grid->addWidget(lblSeconds5, 2, 3);
    grid->addWidget(m_labels[3], 3, 0);
    grid->addWidget(ComboBox5, 3, 1);
    grid->addWidget(SpinEdit6, 3, 2);
    grid->addWidget(lblSeconds6, 3, 3);
    grid->addWidget(m_labels[4], 4, 0);
    grid->addWidget(SpinEdit7, 4, 1);
    grid->addWidget(m_labels[5], 5, 0);
    grid->addWidget(SpinEdit8, 5, 1);
    grid->addWidget(m_labels[6], 6, 0);
    grid->addWidget(Edit12, 6, 1);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);
    setEnglishEdition(false);
    clear();
}

void OfflineSettingsPanel::setEnglishEdition(bool anglik) {
    setTitle(btText(anglik, "Informacje - sterownik", "Receiver info"));
    labelSettings(m_labels, anglik, "Opis obiektu:");
    for (QComboBox* mode : {ComboBox4, ComboBox5}) {
        const int index = mode->currentIndex();
        const QSignalBlocker quiet(mode);
        mode->clear();
        mode->addItems({btText(anglik, "Bistabilny", "Bistable"),
                        btText(anglik, "Monostabilny", "Monostable"),
                        btText(anglik, "TDJN", "ALAYH")});
        mode->setCurrentIndex(index);
    }
}

void OfflineSettingsPanel::modeChanged(QComboBox* mode, QSpinBox* time, QLabel* unit) {
    const int index = mode->currentIndex();
    if (index < 0)
        return;
    time->setVisible(index == kMonostable);
    unit->setVisible(index == kMonostable);
}

NumberFields OfflineSettingsPanel::numberFields() const {
    return {text(Edit7), text(Edit8), text(Edit9)};
}

SettingsForm OfflineSettingsPanel::form() const {
    SettingsForm f;
    f.opis = text(Edit6);
    f.numer = numberFields();
    f.mode = {ComboBox4->currentIndex(), ComboBox5->currentIndex()};
    f.time = {SpinEdit5->text().toStdString(), SpinEdit6->text().toStdString()};
    f.entry = {SpinEdit7->text().toStdString(), SpinEdit8->text().toStdString()};
    f.serviceCode = text(Edit12);
    return f;
}

void OfflineSettingsPanel::showSettings(const SettingsForm& f) {
    Edit6->setText(QString::fromStdString(f.opis));
    setNumberFields(f.numer);
    Edit12->setText(QString::fromStdString(f.serviceCode));
    SpinEdit7->setValue(static_cast<int>(fieldNumber(f.entry[0])));
    SpinEdit8->setValue(static_cast<int>(fieldNumber(f.entry[1])));
    SpinEdit5->setValue(static_cast<int>(fieldNumber(f.time[0])));
    SpinEdit6->setValue(static_cast<int>(fieldNumber(f.time[1])));
    ComboBox4->setCurrentIndex(f.mode[0]);
    ComboBox5->setCurrentIndex(f.mode[1]);
    modeChanged(ComboBox4, SpinEdit5, lblSeconds5);
    modeChanged(ComboBox5, SpinEdit6, lblSeconds6);
}

void OfflineSettingsPanel::setNumberFields(const NumberFields& fields) {
    Edit7->setText(QString::fromStdString(fields[0]));
    Edit8->setText(QString::fromStdString(fields[1]));
    Edit9->setText(QString::fromStdString(fields[2]));
}

NumberFields OfflineSettingsPanel::padNumber() {
    const NumberFields padded = padNumberFields(numberFields());
    setNumberFields(padded);
    return padded;
}

void OfflineSettingsPanel::setNumberEditable(bool editable) {
    for (QLineEdit* part : {Edit7, Edit8, Edit9})
        part->setEnabled(editable);
}

void OfflineSettingsPanel::clear() {
    SettingsForm fresh;
    fresh.serviceCode = text(Edit12);
    showSettings(fresh);
    setNumberEditable(true);
}

OfflineSettings OfflineSettingsPanel::fileSettings() const {
    const SettingsForm f = form();
    OfflineSettings s;
    s.obiekt = joinNumberFields(f.numer);
    s.opis = f.opis;
    s.kanal1 = encodeRelay(f.mode[0], SpinEdit5->value());
    s.kanal2 = encodeRelay(f.mode[1], SpinEdit6->value());
    s.kanal1to = SpinEdit7->value();
    s.kanal2to = SpinEdit8->value();
    s.rodzina = f.serviceCode;
    return s;
}

} // namespace torvalink::offline
