#pragma once

// One settings group of the summary dialog ("Aktualne ustawienia" or "Nowe
// ustawienia"): the receiver's settings shown read-only, the fields of the
// new group coloured where they differ from the current ones.

#include "offline/comparison.h"

#include <QGroupBox>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace torvalink::offline {

// The captions of a settings form, description first; `description` is its Polish caption.
void labelSettings(const std::array<QLabel*, 7>& labels, bool anglik, const char* description);

class SettingsGroup : public QGroupBox {
    Q_OBJECT

public:
    // Object names of the fields, in the order description, three number
    // parts, two mode lists, two times, two entry numbers, service code.
    using FieldNames = std::array<const char*, 11>;

    SettingsGroup(const char* polishTitle, const char* englishTitle, const FieldNames& names,
                  QWidget* parent = nullptr);

    void setEnglishEdition(bool anglik);
    void showSettings(const SettingsForm& form);
    void highlight(const SettingsDifferences& differences);

    QLineEdit* description;
    std::array<QLineEdit*, 3> number;
    std::array<QComboBox*, 2> mode;
    std::array<QSpinBox*, 2> time;
    std::array<QLabel*, 2> seconds;
    std::array<QSpinBox*, 2> entry;
    QLineEdit* serviceCode;

private:
    const char* m_polishTitle;
    const char* m_englishTitle;
    std::array<QLabel*, 7> m_labels;
};

} // namespace torvalink::offline
