#include "receiver/settings_form_widget.h"

#include "receiver/receiver_protocol.h"
#include "receiver/stored_text_edit.h"
#include "ui/keep_room.h"
#include "ui/language.h"
#include "ui/named_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace torvalink::receiver {

using ui::named;

namespace {

QLineEdit* digitsEdit(QWidget* parent, const char* name, std::size_t length) {
    auto* edit = named<QLineEdit>(parent, name);
    edit->setMaxLength(static_cast<int>(length));
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(length)), edit));
    return edit;
}

QSpinBox* spin(QWidget* parent, const char* name, int min, int max) {
    auto* box = named<QSpinBox>(parent, name);
    box->setRange(min, max);
    return box;
}

std::string text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

const QColor kDifferent(255, 128, 128);

void colour(QWidget* field, bool different) {
    QPalette palette = field->palette();
    const QColor fill = different ? kDifferent : QColor(Qt::white);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, fill);
        palette.setColor(group, QPalette::Button, fill);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    field->setPalette(palette);
    field->setAutoFillBackground(true);
}

} // namespace

SettingsFormWidget::SettingsFormWidget(const Names& names, Arrangement arrangement,
                                       const char* descriptionCaption, QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this)), m_descriptionCaption(descriptionCaption) {
    m_grid->setContentsMargins(0, 0, 0, 0);
    const bool panel = arrangement == Arrangement::Panel;
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = named<QLabel>(this, names.labels[i]);
    // Created in the order the Tab key walks them.
    description = named<QLineEdit>(this, names.description);
    showAsStored(description, kDescriptionLength); // all 26 characters the receiver keeps
    if (names.count) {
        countLabel = named<QLabel>(this, names.countLabel);
        count = named<QLineEdit>(this, names.count);
        count->setReadOnly(true);
    }
    auto* numberRow = new QHBoxLayout;
    const int digitWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (std::size_t i = 0; i < number.size(); ++i) {
        number[i] = digitsEdit(this, names.number[i], kNumberFieldWidths[i]);
        const int digits = static_cast<int>(kNumberFieldWidths[i]);
        number[i]->setFixedWidth(panel ? digitWidth * digits + 16 : digits == 2 ? 34 : 44);
        numberRow->addWidget(number[i]);
    }
    numberRow->addStretch(1);
    for (std::size_t i = 0; i < mode.size(); ++i) {
        mode[i] = named<QComboBox>(this, names.mode[i]);
        mode[i]->addItems({QString(), QString(), QString()});
        time[i] = spin(this, names.time[i], kRelayTimeMin, kRelayTimeMax);
        unit[i] = named<QLabel>(this, names.unit[i], QStringLiteral("s"));
        ui::keepRoomWhenHidden(time[i]);
        ui::keepRoomWhenHidden(unit[i]);
        connect(mode[i], &QComboBox::currentIndexChanged, this, [this, i] { showTime(i); });
    }
    for (std::size_t i = 0; i < entry.size(); ++i)
        entry[i] = spin(this, names.entry[i], 0, kEntryMax);
    serviceCode = digitsEdit(this, names.serviceCode, 8);
    serviceCode->setAlignment(Qt::AlignRight);

    int row = 0;
    const auto addRow = [&](QLabel* label, QWidget* field, QLayout* fields) {
        m_grid->addWidget(label, row, 0);
        const int span = panel ? 1 : 3;
        if (field)
            m_grid->addWidget(field, row, 1, 1, span);
        else
            m_grid->addLayout(fields, row, 1, 1, span);
        ++row;
    };
    addRow(labels[0], description, nullptr);
    if (count)
        addRow(countLabel, count, nullptr);
    addRow(labels[1], nullptr, numberRow);
    for (std::size_t i = 0; i < mode.size(); ++i) {
        if (panel) {
            auto* relayRow = new QHBoxLayout;
            relayRow->addWidget(mode[i], 1);
            relayRow->addWidget(time[i]);
            relayRow->addWidget(unit[i]);
            addRow(labels[2 + i], nullptr, relayRow);
        } else {
            m_grid->addWidget(labels[2 + i], row, 0);
            m_grid->addWidget(mode[i], row, 1);
            m_grid->addWidget(time[i], row, 2);
            m_grid->addWidget(unit[i], row++, 3);
        }
    }
    for (std::size_t i = 0; i < entry.size(); ++i) {
        m_grid->addWidget(labels[4 + i], row, 0);
        m_grid->addWidget(entry[i], row++, 1, panel ? Qt::AlignLeft : Qt::Alignment());
    }
    m_grid->addWidget(labels[6], row, 0);
    m_grid->addWidget(serviceCode, row++, 1);
    if (!panel) {
        m_grid->setRowStretch(row, 1);
        m_grid->setColumnStretch(1, 1);
    }
    setLanguage(ui::Language::Polish);
    showForm({});
}

void SettingsFormWidget::setLanguage(ui::Language language, bool translateModes) {
    const char* const captions[7] = {
        "Info:",         "Receiver number:",     "Relay 1:",
        "Relay 2:",      "Relay 1 is entry no.", "Relay 2 is entry no.",
        "Service code:",
    };
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(ui::say(language, captions[i], "settings form"));
    // The Polish caption of the description depends on where the form stands.
    if (language == ui::Language::Polish)
        labels[0]->setText(QString::fromUtf8(m_descriptionCaption));
    if (countLabel)
        countLabel->setText(ui::say(language, "Count:"));
    // The chosen mode stays chosen when the texts change.
    const ui::Language modes = translateModes ? language : ui::Language::Polish;
    for (QComboBox* list : mode) {
        list->setItemText(kBistable, ui::say(modes, "Bistable"));
        list->setItemText(kMonostable, ui::say(modes, "Monostable"));
        list->setItemText(kHoldToRun, ui::say(modes, "ALAYH"));
    }
}

void SettingsFormWidget::showTime(std::size_t relay) {
    const int index = mode[relay]->currentIndex();
    if (index < 0)
        return; // no selection changes nothing
    time[relay]->setVisible(index == kMonostable);
    unit[relay]->setVisible(index == kMonostable);
}

SettingsForm SettingsFormWidget::form() const {
    SettingsForm f;
    f.opis = text(description);
    f.numer = numberFields();
    for (std::size_t i = 0; i < 2; ++i) {
        f.mode[i] = mode[i]->currentIndex();
        f.time[i] = time[i]->text().toStdString();
        f.entry[i] = entry[i]->text().toStdString();
    }
    f.serviceCode = text(serviceCode);
    return f;
}

void SettingsFormWidget::showForm(const SettingsForm& f) {
    description->setText(QString::fromStdString(f.opis));
    setNumberFields(f.numer);
    serviceCode->setText(QString::fromStdString(f.serviceCode));
    for (std::size_t i = 0; i < 2; ++i) {
        entry[i]->setValue(static_cast<int>(fieldNumber(f.entry[i])));
        time[i]->setValue(static_cast<int>(fieldNumber(f.time[i])));
        mode[i]->setCurrentIndex(f.mode[i]);
        showTime(i);
    }
}

NumberFields SettingsFormWidget::numberFields() const {
    return {text(number[0]), text(number[1]), text(number[2])};
}

void SettingsFormWidget::setNumberFields(const NumberFields& fields) {
    for (std::size_t i = 0; i < number.size(); ++i)
        number[i]->setText(QString::fromStdString(fields[i]));
}

NumberFields SettingsFormWidget::padNumber() {
    const NumberFields padded = padNumberFields(numberFields());
    setNumberFields(padded);
    return padded;
}

void SettingsFormWidget::highlight(const SettingsDifferences& d) {
    colour(description, d.opis);
    for (std::size_t i = 0; i < 3; ++i)
        colour(number[i], d.numer[i]);
    for (std::size_t i = 0; i < 2; ++i) {
        colour(mode[i], d.mode[i]);
        colour(time[i], d.time[i]);
        colour(entry[i], d.entry[i]);
    }
    colour(serviceCode, d.serviceCode);
}

} // namespace torvalink::receiver
