#pragma once

// SettingsDialog ("Ustawienia"): the language of the program and the program
// password with its ask-at-start flag.

#include "programmer/programmer_services.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace torvalink::app {

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(const programmer::ProgrammerServices& services, QWidget* parent);

    // The English edition has no language tab.
    void setEnglishEdition(bool anglik);

    void onOkClicked();
    void onChangePasswordClicked();

    void done(int result) override;

signals:
    // OK with a language chosen (0 Polish, 1 English, stored as LNG).
    void languageChosen(quint8 jezyk);
    // The password or its ask-at-start flag was saved in the database.
    void databaseChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    programmer::ProgrammerServices m_services;
    QTabWidget* pages = nullptr;
    QWidget* languageTab = nullptr;
    QWidget* passwordTab = nullptr;
    QComboBox* languageCombo = nullptr;
    QLineEdit* oldPasswordEdit = nullptr;
    QLineEdit* newPasswordEdit = nullptr;
    QLineEdit* repeatPasswordEdit = nullptr;
    QPushButton* changePasswordButton = nullptr;
    QCheckBox* skipPasswordCheck = nullptr;
    QPushButton* okButton = nullptr;
};

} // namespace torvalink::app
