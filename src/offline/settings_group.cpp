/*
 * A titled group of settings fields laid out in a grid. It holds the description, three number
 * parts, two relay rows (each a mode list, a time spin box and an "s" label), two entry spin boxes
 * and a service code. Each widget takes its object name from the FieldNames passed in.
 * showSettings fills the fields from a SettingsForm and hides a relay's time for bistable and
 * hold-to-run. highlight paints fields that differ in kDifferent and all others white, and
 * labelSettings sets the seven row captions in either language.
 */
#include "offline/settings_group.h"

#include "offline/transfer_plan.h"
#include "receiver/bt_text.h"
#include "ui/keep_room.h"
#include "ui/named_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace torvalink::offline {

using receiver::btText;
using ui::named;

namespace {

// The fill used for a field whose value differs from the other side.
const QColor kDifferent(255, 128, 128);

void colour(QWidget* field, bool different) {
    QPalette palette = field->palette();
    const QColor fill = different ? kDifferent : QColor(Qt::white);
    // All three colour groups are set, so the fill stays when the window loses focus or the field
    // is disabled. Text is forced black so it reads on either fill.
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

// The order of rows in texts matches m_labels: description, number, relay 1, relay 2, entry 1,
// entry 2, service code. The caller picks the Polish description caption, while the English one is
// always "Info:".
void labelSettings(const std::array<QLabel*, 7>& labels, bool anglik, const char* description) {
    const char* const texts[7][2] = {
        {description, "Info:"},
        {"Numer oobiektu:", "Receiver number:"},
        {"Kanał 1:", "Relay 1:"},
        {"Kanał 2:", "Relay 2:"},
        {"Kanał 1 to wjazd:", "Relay 1 is entry no."},
        {"Kanał 2 to wjazd:", "Relay 2 is entry no."},
        {"Pil. serwisowe:", "Service code:"},
    };
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(btText(anglik, texts[i][0], texts[i][1]));
}

SettingsGroup::SettingsGroup(const char* polishTitle, const char* englishTitle,
                             const FieldNames& names, QWidget* parent)
    : QGroupBox(parent), m_polishTitle(polishTitle), m_englishTitle(englishTitle) {
    auto* grid = new QGridLayout(this);
    // The labels are created first so they can be placed in the grid by index below.
    for (QLabel*& label : m_labels)
        label = new QLabel(this);
    description = named<QLineEdit>(this, names[0]);
    description->setMaxLength(static_cast<int>(receiver::kDescriptionLength));
    auto* numberRow = new QHBoxLayout;
    // number[0] takes two characters and the other two take three, matching kNumberFieldWidths.
    for (std::size_t i = 0; i < 3; ++i) {
        number[i] = named<QLineEdit>(this, names[1 + i]);
        number[i]->setMaxLength(i == 0 ? 2 : 3);
        number[i]->setFixedWidth(i == 0 ? 34 : 44);
        numberRow->addWidget(number[i]);
    }
    numberRow->addStretch(1);
    grid->addWidget(m_labels[0], 0, 0);
    grid->addWidget(description, 0, 1, 1, 3);
    grid->addWidget(m_labels[1], 1, 0);
    grid->addLayout(numberRow, 1, 1, 1, 3);
    for (std::size_t i = 0; i < 2; ++i) {
        mode[i] = named<QComboBox>(this, names[4 + i]);
        // The item order must match RelayMode, because showSettings and encodeRelay use the index
        // directly: 0 bistable, 1 monostable, 2 hold-to-run.
        mode[i]->addItems(
            {QStringLiteral("Bistabilny"), QStringLiteral("Monostabilny"), QStringLiteral("TDJN")});
        time[i] = named<QSpinBox>(this, names[6 + i]);
        time[i]->setRange(kRelayTimeMin, kRelayTimeMax);
        seconds[i] = new QLabel(QStringLiteral("s"), this);
        // Applied because showSettings hides these two widgets for bistable and hold-to-run.
        ui::keepRoomWhenHidden(time[i]);
        ui::keepRoomWhenHidden(seconds[i]);
        const int row = 2 + static_cast<int>(i);
        grid->addWidget(m_labels[2 + i], row, 0);
        grid->addWidget(mode[i], row, 1);
        grid->addWidget(time[i], row, 2);
        grid->addWidget(seconds[i], row, 3);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        entry[i] = named<QSpinBox>(this, names[8 + i]);
        // 0 to 99 is the same span as kMaxEntryNumber allows.
        entry[i]->setRange(0, 99);
        grid->addWidget(m_labels[4 + i], 4 + static_cast<int>(i), 0);
        grid->addWidget(entry[i], 4 + static_cast<int>(i), 1);
    }
    serviceCode = named<QLineEdit>(this, names[10]);
    serviceCode->setAlignment(Qt::AlignRight);
    grid->addWidget(m_labels[6], 6, 0);
    grid->addWidget(serviceCode, 6, 1);
    grid->setColumnStretch(1, 1);
    // Row 7, below the last field, takes the spare height so the fields stay at the top.
    grid->setRowStretch(7, 1);
    // Every field is painted once at construction from a default-constructed SettingsDifferences.
    highlight({});
    setEnglishEdition(false);
}

void SettingsGroup::setEnglishEdition(bool anglik) {
    setTitle(btText(anglik, m_polishTitle, m_englishTitle));
    labelSettings(m_labels, anglik, "Opis:");
}

void SettingsGroup::showSettings(const SettingsForm& form) {
    description->setText(QString::fromStdString(form.opis));
    for (std::size_t i = 0; i < 3; ++i)
        number[i]->setText(QString::fromStdString(form.numer[i]));
    for (std::size_t i = 0; i < 2; ++i) {
        mode[i]->setCurrentIndex(form.mode[i]);
        time[i]->setValue(static_cast<int>(fieldNumber(form.time[i])));
        // Any mode other than 0 and 2, including -1 for no selection, shows the time, as
        // encodeRelay stores the seconds in those cases.
        const bool shown = form.mode[i] != kBistable && form.mode[i] != kHoldToRun;
        time[i]->setVisible(shown);
        seconds[i]->setVisible(shown);
        entry[i]->setValue(static_cast<int>(fieldNumber(form.entry[i])));
    }
    serviceCode->setText(QString::fromStdString(form.serviceCode));
}

void SettingsGroup::highlight(const SettingsDifferences& d) {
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

} // namespace torvalink::offline
