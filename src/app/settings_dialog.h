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

    void Button1Click();
    void Button3Click();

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
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QComboBox* JvImageComboBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr;
};

} // namespace torvalink::app
