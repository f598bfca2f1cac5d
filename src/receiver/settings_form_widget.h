#pragma once

// The receiver-settings form (receiver/settings_form.h) as fields: the
// description, the receiver number in three digit fields, two relay mode
// lists with their times, two entry numbers and the service code, each with
// its caption. The online panel, the offline panel and both groups of the
// summary show the same form; only the object names of the fields and how
// the rows sit differ.

#include "receiver/settings_form.h"
#include "ui/language.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace torvalink::receiver {

class SettingsFormWidget : public QWidget {
    Q_OBJECT

public:
    // Panel: the online panel's rows (a relay's list, time and unit in one
    // cell, entry numbers at their own width). Columns: list, time and unit
    // in columns of their own, the fields as wide as the form.
    enum class Arrangement { Panel, Columns };

    // Object names; a null name leaves the widget unnamed, a null `count`
    // leaves out the read-only row of the table size.
    struct Names {
        const char* description;
        std::array<const char*, 3> number;
        std::array<const char*, 2> mode;
        std::array<const char*, 2> time;
        std::array<const char*, 2> unit;
        std::array<const char*, 2> entry;
        const char* serviceCode;
        // Captions of description, number, relays, entries and service code.
        std::array<const char*, 7> labels{};
        const char* countLabel = nullptr;
        const char* count = nullptr;
    };

    // `descriptionCaption` is the Polish caption of the description.
    SettingsFormWidget(const Names& names, Arrangement arrangement, const char* descriptionCaption,
                       QWidget* parent = nullptr);

    // `translateModes` false keeps the Polish mode names (the summary shows
    // them in both editions).
    void setLanguage(ui::Language language, bool translateModes = true);

    // The fields as they stand.
    SettingsForm form() const;
    // Shows a form; every field, the service code too.
    void showForm(const SettingsForm& form);
    NumberFields numberFields() const;
    void setNumberFields(const NumberFields& fields);
    // Zero-pads the three number fields in place and returns them.
    NumberFields padNumber();
    // Colours the fields that differ (white where they do not).
    void highlight(const SettingsDifferences& differences);

    QGridLayout* grid() const { return m_grid; }

    QLineEdit* description;
    QLineEdit* count = nullptr; // table size, read only
    std::array<QLineEdit*, 3> number;
    std::array<QComboBox*, 2> mode;
    std::array<QSpinBox*, 2> time;
    std::array<QLabel*, 2> unit;
    std::array<QSpinBox*, 2> entry;
    QLineEdit* serviceCode;
    std::array<QLabel*, 7> labels;
    QLabel* countLabel = nullptr;

private:
    void showTime(std::size_t relay);

    QGridLayout* m_grid;
    const char* m_descriptionCaption;
};

} // namespace torvalink::receiver
