#pragma once

// "Informacje - sterownik" of the offline editor: the settings the offline
// configuration will give the receiver.

#include "offline/comparison.h"

#include <QGroupBox>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace torvalink::offline {

class OfflineSettingsPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit OfflineSettingsPanel(QWidget* parent = nullptr);

    void setEnglishEdition(bool anglik);

    // The fields as they stand; a mode list without selection gives -1.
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

    QLineEdit* Edit6; // description
    QLineEdit* Edit7; // receiver number, 2 + 3 + 3 digits
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QComboBox* ComboBox4; // relay 1 mode
    QSpinBox* SpinEdit5;
    QLabel* lblSeconds5;
    QComboBox* ComboBox5; // relay 2 mode
    QSpinBox* SpinEdit6;
    QLabel* lblSeconds6;
    QSpinBox* SpinEdit7; // entry number of relay 1
    QSpinBox* SpinEdit8;
    QLineEdit* Edit12; // service code

private:
    void modeChanged(QComboBox* mode, QSpinBox* time, QLabel* unit);

    std::array<QLabel*, 7> m_labels;
};

} // namespace torvalink::offline
