/*
 * A modal dialog with two tabs: the program's language and the password that protects the receiver
 * database. On showing, it reads the stored language from the settings key and the database's
 * ask-for-password flag. OK writes back whichever of the two changed and emits a signal for each.
 * The change button hands the three typed passwords to the core and reports its outcome. The
 * password fields are cleared after a successful change and whenever the dialog closes, however it
 * closes.
 */
#include "app/settings_dialog.h"

#include "app/flag_pictures.h"
#include "app/settings_store.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "ui/dialog_heading.h"
#include "ui/language_service.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

SettingsDialog::SettingsDialog(const programmer::ProgrammerServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("Tfrm_ust"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        ui::headingLabel(this, "Label2", QStringLiteral("Zmiana właściwości programu")));
    // Label8 starts with no text.
    layout->addWidget(named<QLabel>(this, "Label8", QString()));

    pages = named<QTabWidget>(this, "PageControl1");
    languageTab = named<QWidget>(pages, "TabSheet1");
    auto* language = new QFormLayout(languageTab);
    languageCombo = named<QComboBox>(languageTab, "JvImageComboBox1");
    languageCombo->addItem(QIcon(polishFlag()), QStringLiteral("Polski"));
    languageCombo->addItem(QIcon(englishFlag()), QStringLiteral("English"));
    language->addRow(named<QLabel>(languageTab, "Label5", QStringLiteral("Wersja językowa:")),
                     languageCombo);
    pages->addTab(languageTab, QStringLiteral("Język"));

    passwordTab = named<QWidget>(pages, "TabSheet2");
    auto* password = new QFormLayout(passwordTab);
    oldPasswordEdit = named<QLineEdit>(passwordTab, "Edit1");
    newPasswordEdit = named<QLineEdit>(passwordTab, "Edit2");
    repeatPasswordEdit = named<QLineEdit>(passwordTab, "Edit3");
    // All three fields hide what is typed.
    for (QLineEdit* edit : {oldPasswordEdit, newPasswordEdit, repeatPasswordEdit})
        edit->setEchoMode(QLineEdit::Password);
    password->addRow(named<QLabel>(passwordTab, "Label1", QStringLiteral("Stare hasło:")),
                     oldPasswordEdit);
    password->addRow(named<QLabel>(passwordTab, "Label3", QStringLiteral("Nowe hasło:")),
                     newPasswordEdit);
    password->addRow(named<QLabel>(passwordTab, "Label4", QStringLiteral("Powtórz nowe hasło:")),
                     repeatPasswordEdit);
    changePasswordButton = named<QPushButton>(passwordTab, "Button3", QStringLiteral("Zmień"));
    password->addRow(QString(), changePasswordButton);
    skipPasswordCheck = named<QCheckBox>(passwordTab, "CheckBox1",
                                         QStringLiteral("Nie pytaj o hasło przy starcie programu"));
    password->addRow(skipPasswordCheck);
    pages->addTab(passwordTab, QStringLiteral("Hasło"));
    layout->addWidget(pages, 1);

    okButton = named<QPushButton>(this, "Button1", QStringLiteral("OK"));
    okButton->setDefault(true);
    layout->addWidget(okButton, 0, Qt::AlignRight);
    resize(440, 320);

    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::onOkClicked);
    connect(changePasswordButton, &QPushButton::clicked, this,
            &SettingsDialog::onChangePasswordClicked);
    // Enter on the password page changes the password; it must not close the
    // dialog through OK with the typed passwords unused.
    changePasswordButton->setAutoDefault(false);
    // Enter follows the page: on the password page it changes the password, on any other page it
    // confirms with OK.
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        const bool passwordPage = pages->currentWidget() == passwordTab;
        changePasswordButton->setDefault(passwordPage);
        okButton->setDefault(!passwordPage);
    });
    ui::keepMnemonics(this);
}

void SettingsDialog::done(int result) {
    // Typed passwords never outlive the dialog.
    for (QLineEdit* edit : {oldPasswordEdit, newPasswordEdit, repeatPasswordEdit})
        edit->clear();
    QDialog::done(result);
}

void SettingsDialog::setEnglishEdition(bool anglik) {
    // The language tab is hidden in the English edition. onOkClicked also never writes a language
    // there.
    pages->setTabVisible(pages->indexOf(languageTab), !anglik);
}

void SettingsDialog::showEvent(QShowEvent* event) {
    auto key = openSettingsKey(kProgramKey);
    const int lng = key->value(QStringLiteral("LNG"), 0).toInt();
    // Stored values other than 0 and 1 leave the combo with no choice. OK then writes nothing.
    // Example: LNG 5 shows no language and stays 5.
    languageCombo->setCurrentIndex(lng == 0 || lng == 1 ? lng : -1);
    // Without a loaded database the program asks, as it would at the next start.
    const ReceiverDatabase* db = m_services.database;
    // Checked only when a loaded database does not require the password.
    skipPasswordCheck->setChecked(db && db->loaded() && !db->wymagaj_hasla());
    QDialog::showEvent(event);
}

void SettingsDialog::onOkClicked() {
    // The English edition keeps its language; the password prompt is still
    // its user's choice.
    const int lng = languageCombo->currentIndex();
    // languageChosen is emitted even when the chosen language equals the stored one.
    if (!m_services.language->anglik() && (lng == 0 || lng == 1)) {
        auto key = openSettingsKey(kProgramKey);
        key->setValue(QStringLiteral("LNG"), lng);
        emit languageChosen(static_cast<quint8>(lng));
    }
    ReceiverDatabase* db = m_services.database;
    const bool ask = !skipPasswordCheck->isChecked();
    // The database is written only when the checkbox disagrees with its current flag. A failure
    // keeps the dialog open, and the language change above has already been stored.
    if (db && db->loaded() && ask != db->wymagaj_hasla()) {
        if (const EditResult result = setAskPassword(*db, ask); !result.ok()) {
            ui::showError(this, ui::BoxFamily::Main,
                          m_services.language->coreText(describe(result)));
            return;
        }
        // Emitted only after the flag was written, not for a language change.
        emit databaseChanged();
    }
    accept();
}

void SettingsDialog::onChangePasswordClicked() {
    ReceiverDatabase* db = m_services.database;
    // Without a loaded database, the button does nothing and shows nothing.
    if (!db || !db->loaded())
        return;
    // The core checks the old password, compares the two new ones and rejects an empty one; this
    // method only maps its outcome to a message.
    const EditResult result = changeProgramPassword(*db, oldPasswordEdit->text().toStdString(),
                                                    newPasswordEdit->text().toStdString(),
                                                    repeatPasswordEdit->text().toStdString());
    switch (result.outcome) {
    case EditOutcome::WrongPassword:
        ui::showWarning(this, ui::BoxFamily::Main, m_services.language->text("Khaszle"));
        return;
    case EditOutcome::PasswordsDiffer:
        ui::showWarning(this, ui::BoxFamily::Main, m_services.language->text("Khasro"));
        return;
    case EditOutcome::EmptyPassword:
        ui::showWarning(this, ui::BoxFamily::Main,
                        m_services.language->say("The new password cannot be empty: it is the "
                                                 "key that protects the database."));
        return;
    case EditOutcome::Failed:
        ui::showError(this, ui::BoxFamily::Main,
                      m_services.language->say("The password was not changed:\n%1")
                          .arg(m_services.language->coreText(result.error)));
        return;
    // Any outcome not listed above continues as a completed change.
    default:
        break;
    }
    emit databaseChanged();
    for (QLineEdit* edit : {oldPasswordEdit, newPasswordEdit, repeatPasswordEdit})
        edit->clear();
    ui::showInformation(this, ui::BoxFamily::Main, m_services.language->text("Khasok"));
}

} // namespace torvalink::app
