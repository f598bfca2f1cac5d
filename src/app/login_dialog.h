#pragma once

// LoginDialog ("Logowanie"): asks for the program password at start. OK checks
// it (exactly, case-sensitive) and stays open on a wrong one; "Anuluj" ends
// the program. The flags switch the language.

#include "programmer/programmer_services.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace torvalink::app {

class LoginDialog : public QDialog {
    Q_OBJECT

public:
    // `parent` is the main window, not shown yet while the dialog asks.
    LoginDialog(const programmer::ProgrammerServices& services, QWidget* parent);

    // Shows the window modally; true once the right password was given.
    bool login();
    // The English edition shows no flags.
    void setEnglishEdition(bool anglik);

    void onOkClicked();
    void onHelpClicked();
    void onPolishFlagClicked();
    void onEnglishFlagClicked();

signals:
    // A flag was clicked: 0 Polish, 1 English (already stored as LNG).
    void languageChosen(quint8 jezyk);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseLanguage(quint8 jezyk);

    programmer::ProgrammerServices m_services;
    QLabel* bannerImage = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QCheckBox* hidePasswordCheck = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;
    QLabel* polishFlagImage = nullptr;
    QLabel* englishFlagImage = nullptr;
};

} // namespace torvalink::app
