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
    layout->addWidget(named<QLabel>(this, "Label8", QString()));

    PageControl1 = named<QTabWidget>(this, "PageControl1");
    TabSheet1 = named<QWidget>(PageControl1, "TabSheet1");
    auto* language = new QFormLayout(TabSheet1);
    JvImageComboBox1 = named<QComboBox>(TabSheet1, "JvImageComboBox1");
    JvImageComboBox1->addItem(QIcon(polishFlag()), QStringLiteral("Polski"));
    JvImageComboBox1->addItem(QIcon(englishFlag()), QStringLiteral("English"));
    language->addRow(named<QLabel>(TabSheet1, "Label5", QStringLiteral("Wersja językowa:")),
                     JvImageComboBox1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Język"));

    TabSheet2 = named<QWidget>(PageControl1, "TabSheet2");
    auto* password = new QFormLayout(TabSheet2);
    Edit1 = named<QLineEdit>(TabSheet2, "Edit1");
    Edit2 = named<QLineEdit>(TabSheet2, "Edit2");
    Edit3 = named<QLineEdit>(TabSheet2, "Edit3");
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        edit->setEchoMode(QLineEdit::Password);
    password->addRow(named<QLabel>(TabSheet2, "Label1", QStringLiteral("Stare hasło:")), Edit1);
    password->addRow(named<QLabel>(TabSheet2, "Label3", QStringLiteral("Nowe hasło:")), Edit2);
    password->addRow(named<QLabel>(TabSheet2, "Label4", QStringLiteral("Powtórz nowe hasło:")),
                     Edit3);
    Button3 = named<QPushButton>(TabSheet2, "Button3", QStringLiteral("Zmień"));
    password->addRow(QString(), Button3);
    CheckBox1 = named<QCheckBox>(TabSheet2, "CheckBox1",
                                 QStringLiteral("Nie pytaj o hasło przy starcie programu"));
    password->addRow(CheckBox1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Hasło"));
    layout->addWidget(PageControl1, 1);

    Button1 = named<QPushButton>(this, "Button1", QStringLiteral("OK"));
    Button1->setDefault(true);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    resize(440, 320);

    connect(Button1, &QPushButton::clicked, this, &SettingsDialog::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &SettingsDialog::Button3Click);
    // Enter on the password page changes the password; it must not close the
    // dialog through OK with the typed passwords unused.
    Button3->setAutoDefault(false);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        const bool passwordPage = PageControl1->currentWidget() == TabSheet2;
        Button3->setDefault(passwordPage);
        Button1->setDefault(!passwordPage);
    });
    ui::keepMnemonics(this);
}

void SettingsDialog::done(int result) {
    // Typed passwords never outlive the dialog.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        edit->clear();
    QDialog::done(result);
}

void SettingsDialog::setEnglishEdition(bool anglik) {
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet1), !anglik);
}

void SettingsDialog::showEvent(QShowEvent* event) {
    auto key = openSettingsKey(kProgramKey);
    const int lng = key->value(QStringLiteral("LNG"), 0).toInt();
    JvImageComboBox1->setCurrentIndex(lng == 0 || lng == 1 ? lng : -1);
    // Without a loaded database the program asks, as it would at the next start.
    const ReceiverDatabase* db = m_services.database;
    CheckBox1->setChecked(db && db->loaded() && !db->wymagaj_hasla());
    QDialog::showEvent(event);
}

void SettingsDialog::Button1Click() {
    // The English edition keeps its language; the password prompt is still
    // its user's choice.
    const int lng = JvImageComboBox1->currentIndex();
    if (!m_services.language->anglik() && (lng == 0 || lng == 1)) {
        auto key = openSettingsKey(kProgramKey);
        key->setValue(QStringLiteral("LNG"), lng);
        emit languageChosen(static_cast<quint8>(lng));
    }
    ReceiverDatabase* db = m_services.database;
    const bool ask = !CheckBox1->isChecked();
    if (db && db->loaded() && ask != db->wymagaj_hasla()) {
        if (const EditResult result = setAskPassword(*db, ask); !result.ok()) {
            ui::showError(this, ui::BoxFamily::Main,
                          m_services.language->coreText(describe(result)));
            return;
        }
        emit databaseChanged();
    }
    accept();
}

void SettingsDialog::Button3Click() {
    ReceiverDatabase* db = m_services.database;
    if (!db || !db->loaded())
        return;
    const EditResult result = changeProgramPassword(
        *db, Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString());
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
    default:
        break;
    }
    emit databaseChanged();
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        edit->clear();
    ui::showInformation(this, ui::BoxFamily::Main, m_services.language->text("Khasok"));
}

} // namespace torvalink::app
