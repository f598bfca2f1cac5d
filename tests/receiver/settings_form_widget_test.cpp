#include "receiver/settings_form_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace torvalink::receiver {
namespace {

using Arrangement = SettingsFormWidget::Arrangement;

const SettingsFormWidget::Names kNames{.description = "Edit1",
                                       .number = {"Edit3", "Edit4", "Edit5"},
                                       .mode = {"ComboBox2", "ComboBox3"},
                                       .time = {"SpinEdit1", "SpinEdit2"},
                                       .unit = {"lblSeconds1", "lblSeconds2"},
                                       .entry = {"SpinEdit3", "SpinEdit4"},
                                       .serviceCode = "Edit11"};

// Every editor shows a form and reads back what it shows, in either arrangement.
TEST(SettingsFormWidget, ShowsAndReadsBackTheForm) {
    for (const Arrangement arrangement : {Arrangement::Panel, Arrangement::Columns}) {
        SettingsFormWidget fields(kNames, arrangement, "Opis obiektu:");
        fields.show();
        SettingsForm shown;
        shown.opis = "Brama";
        shown.numer = {"01", "234", "567"};
        shown.mode = {kHoldToRun, kMonostable};
        shown.time = {"1", "15"};
        shown.entry = {"3", "0"};
        shown.serviceCode = "4660";
        fields.showForm(shown);
        const SettingsForm read = fields.form();
        EXPECT_EQ(read.opis, shown.opis);
        EXPECT_EQ(read.numer, shown.numer);
        EXPECT_EQ(read.mode, shown.mode);
        EXPECT_EQ(read.time, shown.time);
        EXPECT_EQ(read.entry, shown.entry);
        EXPECT_EQ(read.serviceCode, shown.serviceCode);
        // Only a monostable relay shows its time, and the room stays.
        EXPECT_FALSE(fields.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->isVisible());
        EXPECT_TRUE(fields.findChild<QSpinBox*>(QStringLiteral("SpinEdit2"))->isVisible());
        fields.mode[0]->setCurrentIndex(kMonostable);
        EXPECT_TRUE(fields.time[0]->isVisible());
        EXPECT_TRUE(fields.unit[0]->isVisible());

        fields.setNumberFields({"1", "2", ""});
        EXPECT_EQ(fields.padNumber(), (NumberFields{"01", "002", "000"}));
        EXPECT_EQ(fields.number[2]->text(), QStringLiteral("000"));
    }
}

TEST(SettingsFormWidget, EnglishEditionKeepsTheChosenMode) {
    SettingsFormWidget fields(kNames, Arrangement::Columns, "Opis:");
    fields.mode[1]->setCurrentIndex(kHoldToRun);
    fields.setLanguage(ui::Language::English);
    EXPECT_EQ(fields.mode[1]->currentText(), QStringLiteral("ALAYH"));
    EXPECT_EQ(fields.mode[0]->itemText(kBistable), QStringLiteral("Bistable"));
    EXPECT_EQ(fields.labels[0]->text(), QStringLiteral("Info:"));
    fields.setLanguage(ui::Language::Polish);
    EXPECT_EQ(fields.mode[1]->currentText(), QStringLiteral("TDJN"));
    EXPECT_EQ(fields.labels[0]->text(), QStringLiteral("Opis:"));
    // The summary's groups name the modes in Polish in both editions.
    fields.setLanguage(ui::Language::English, false);
    EXPECT_EQ(fields.mode[1]->currentText(), QStringLiteral("TDJN"));
    EXPECT_EQ(fields.labels[0]->text(), QStringLiteral("Info:"));
}

} // namespace
} // namespace torvalink::receiver
