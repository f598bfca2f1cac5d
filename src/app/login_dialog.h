#pragma once

// LoginDialog ("Logowanie"): asks for the program password at start. OK checks
// it (exactly, case-sensitive) and stays open on a wrong one; "Anuluj" ends
// the program. The flags switch the language.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace torvalink::app {

class MainWindow;

class LoginDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoginDialog(MainWindow& main);

    // Shows the window modally; true once the right password was given.
    bool login();
    // The English edition shows no flags.
    void setEnglishEdition(bool anglik);

    void ZatwierdzClick();
    void Button1Click();
    void Image2Click();
    void Image3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseLanguage(quint8 jezyk);

    MainWindow& m_main;
    QLabel* Image1 = nullptr;
    QLineEdit* edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Zatwierdz = nullptr;
    QPushButton* Anuluj = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
};

} // namespace torvalink::app
