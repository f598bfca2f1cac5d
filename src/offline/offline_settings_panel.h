#pragma once

// "Informacje - sterownik" of the offline editor: the settings the offline
// configuration will give the receiver.

#include "offline/comparison.h"
#include "ui/language.h"

#include <QGroupBox>

class QLineEdit;

namespace torvalink::receiver {
class SettingsFormWidget;
}

namespace torvalink::offline {

class OfflineSettingsPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit OfflineSettingsPanel(QWidget* parent = nullptr);

    void setLanguage(ui::Language language);

    SettingsForm form() const;
    NumberFields numberFields() const;
    // Shows a loaded or copied configuration's settings.
    void showSettings(const SettingsForm& form);
    // Zero-pads the three number fields in place and returns them.
    NumberFields padNumber();
    void setNumberFields(const NumberFields& fields);
    void setNumberEditable(bool editable);
    // "Nowy": empty description and number, both relays monostable 1 s,
    // entries 1 and 0, number editable; the service code stays.
    void clear();
    // What a save writes: the number as the three fields hold it.
    OfflineSettings fileSettings() const;

    QLineEdit* descriptionEdit; // description
    QLineEdit* numberFirstEdit; // receiver number, 2 + 3 + 3 digits
    QLineEdit* numberMiddleEdit;
    QLineEdit* numberLastEdit;
    QLineEdit* serviceCodeEdit; // service code

    // Every field of the form (the relays and entries have no alias here).
    receiver::SettingsFormWidget* fields() const { return m_form; }

private:
    receiver::SettingsFormWidget* m_form;
};

} // namespace torvalink::offline
