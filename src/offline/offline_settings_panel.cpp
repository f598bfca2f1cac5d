/*
 * Wraps one shared SettingsFormWidget in a titled group for the offline editor. The description,
 * number and service-code edits are exposed under their own names, and form reads and writes pass
 * straight through to the widget. Here the service-code edit gets a length limit and a validator,
 * so whatever is typed can be saved and loaded back. fileSettings turns the current form into what
 * a file stores.
 */
#include "offline/offline_settings_panel.h"

#include "receiver/settings_form_widget.h"
#include "ui/language.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>

namespace torvalink::offline {

using receiver::SettingsFormWidget;

namespace {

// What a receiver's service code can be, so a saved file loads back.
class ServiceCodeValidator : public QValidator {
public:
    using QValidator::QValidator;
    // An empty field is accepted so it can be cleared. Any other text must pass isServiceCodeText
    // as a whole, and because nothing is reported as Intermediate, a keystroke that would make it
    // fail (a letter, a ninth digit, a value over three bytes) is refused.
    State validate(QString& input, int&) const override {
        return input.isEmpty() || isServiceCodeText(input.toStdString()) ? Acceptable : Invalid;
    }
};

} // namespace

OfflineSettingsPanel::OfflineSettingsPanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("offlineSettingsPanel"));
    m_form =
        new SettingsFormWidget({.description = "Edit6",
                                .number = {"Edit7", "Edit8", "Edit9"},
                                .mode = {"ComboBox4", "ComboBox5"},
                                .time = {"SpinEdit5", "SpinEdit6"},
                                .unit = {},
                                .entry = {"SpinEdit7", "SpinEdit8"},
                                .serviceCode = "Edit12"},
                               SettingsFormWidget::Arrangement::Columns, "Opis obiektu:", this);
    (new QVBoxLayout(this))->addWidget(m_form);
    // These aliases point into m_form and live as long as it does. They must be set before clear()
    // below, which reads serviceCodeEdit.
    descriptionEdit = m_form->description;
    numberFirstEdit = m_form->number[0];
    numberMiddleEdit = m_form->number[1];
    numberLastEdit = m_form->number[2];
    serviceCodeEdit = m_form->serviceCode;
    // kServiceCodeDigits is 8, the longest text isServiceCodeText can accept.
    serviceCodeEdit->setMaxLength(static_cast<int>(kServiceCodeDigits));
    serviceCodeEdit->setValidator(new ServiceCodeValidator(serviceCodeEdit));
    // Polish is the starting language; callers switch it later with setLanguage.
    setLanguage(ui::Language::Polish);
    clear();
}

void OfflineSettingsPanel::setLanguage(ui::Language language) {
    setTitle(ui::say(language, "Receiver info"));
    m_form->setLanguage(language);
}

NumberFields OfflineSettingsPanel::numberFields() const {
    return m_form->numberFields();
}

SettingsForm OfflineSettingsPanel::form() const {
    return m_form->form();
}

void OfflineSettingsPanel::showSettings(const SettingsForm& f) {
    m_form->showForm(f);
}

void OfflineSettingsPanel::setNumberFields(const NumberFields& fields) {
    m_form->setNumberFields(fields);
}

NumberFields OfflineSettingsPanel::padNumber() {
    return m_form->padNumber();
}

void OfflineSettingsPanel::setNumberEditable(bool editable) {
    for (QLineEdit* part : m_form->number)
        part->setEnabled(editable);
}

void OfflineSettingsPanel::clear() {
    // A default SettingsForm gives the fresh values. The current service code is copied into it
    // first, so "Nowy" keeps that code.
    SettingsForm fresh;
    fresh.serviceCode = serviceCodeEdit->text().toStdString();
    showSettings(fresh);
    setNumberEditable(true);
}

OfflineSettings OfflineSettingsPanel::fileSettings() const {
    return offline::fileSettings(form());
}

} // namespace torvalink::offline
