#include "app/login_dialog.h"

#include "app/about_dialogs.h"
#include "app/flag_pictures.h"
#include "app/settings_store.h"
#include "common/installation_settings.h"
#include "database/receiver_database.h"
#include "ui/dialog_heading.h"
#include "ui/language_service.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

namespace {

const QString kPlacementGroup = QStringLiteral("H/frm_haslo");

} // namespace

LoginDialog::LoginDialog(const programmer::ProgrammerServices& services, QWidget* parent)
    // A window of its own: the main window is not shown yet while it asks.
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_services(services) {
    setObjectName(QStringLiteral("Tfrm_haslo"));
    setWindowTitle(QStringLiteral("Logowanie"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    bannerImage = named<QLabel>(this, "Image1", QString());
    bannerImage->setPixmap(AboutDialog::banner());
    layout->addWidget(bannerImage);
    layout->addWidget(ui::headingLabel(this, "Label2", QStringLiteral("Podaj hasło do programu")));
    auto* hint =
        named<QLabel>(this, "Label1",
                      QStringLiteral("Aby pominąć to okno, wyłącz pytanie o hasło w Ustawieniach"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* form = new QGridLayout;
    passwordEdit = named<QLineEdit>(this, "edit1");
    passwordEdit->setEchoMode(QLineEdit::Password);
    hidePasswordCheck = named<QCheckBox>(this, "CheckBox1", QStringLiteral("Ukryj hasło"));
    hidePasswordCheck->setChecked(true);
    form->addWidget(named<QLabel>(this, "Label3", QStringLiteral("Hasło:")), 0, 0);
    form->addWidget(passwordEdit, 0, 1);
    form->addWidget(hidePasswordCheck, 1, 1);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    polishFlagImage = named<QLabel>(this, "Image2", QString());
    polishFlagImage->setPixmap(polishFlag());
    englishFlagImage = named<QLabel>(this, "Image3", QString());
    englishFlagImage->setPixmap(englishFlag());
    for (QLabel* flag : {polishFlagImage, englishFlagImage}) {
        flag->setCursor(Qt::PointingHandCursor);
        flag->installEventFilter(this);
        buttons->addWidget(flag);
    }
    buttons->addStretch(1);
    helpButton = named<QPushButton>(this, "Button1", QStringLiteral("?"));
    helpButton->setFixedWidth(32);
    okButton = named<QPushButton>(this, "Zatwierdz", QStringLiteral("OK"));
    okButton->setDefault(true);
    cancelButton = named<QPushButton>(this, "Anuluj", QStringLiteral("Anuluj"));
    buttons->addWidget(helpButton);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(okButton, &QPushButton::clicked, this, &LoginDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, &LoginDialog::onHelpClicked);
    connect(hidePasswordCheck, &QCheckBox::toggled, this, [this](bool hide) {
        passwordEdit->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    });
    ui::keepMnemonics(this);
}

void LoginDialog::setEnglishEdition(bool anglik) {
    polishFlagImage->setVisible(!anglik);
    englishFlagImage->setVisible(!anglik);
    // Both about boxes share one banner; the English one is what is shown.
    bannerImage->setPixmap(AboutDialog::banner());
}

bool LoginDialog::login() {
    passwordEdit->clear();
    return exec() == QDialog::Accepted;
}

void LoginDialog::showEvent(QShowEvent* event) {
    auto key = openSettingsKey(kProgramKey);
    if (!restoreWindowPlacement(*key, kPlacementGroup, *this) && screen())
        move(screen()->availableGeometry().center() - rect().center());
    passwordEdit->setFocus();
    QDialog::showEvent(event);
}

void LoginDialog::done(int result) {
    auto key = openSettingsKey(kProgramKey);
    storeWindowPlacement(*key, kPlacementGroup, *this);
    QDialog::done(result);
}

void LoginDialog::onOkClicked() {
    const ReceiverDatabase* db = m_services.database;
    if (db && passwordEdit->text() == QString::fromStdString(db->haslo())) {
        accept();
        return;
    }
    ui::showWarning(this, ui::BoxFamily::Main, m_services.language->text("KzleH"));
}

void LoginDialog::onHelpClicked() {
    // Name the very file, so the installer need not look for it.
    const QString file = m_services.programFolder + QLatin1Char('/') +
                         QString::fromLatin1(kInstallationSettingsFileName.data(),
                                             kInstallationSettingsFileName.size());
    ui::showInformation(this, ui::BoxFamily::Main,
                        m_services.language->text("Kpierlog") + QStringLiteral("\n\n") +
                            QDir::toNativeSeparators(file));
}

void LoginDialog::chooseLanguage(quint8 jezyk) {
    emit languageChosen(jezyk);
    auto key = openSettingsKey(kProgramKey);
    key->setValue(QStringLiteral("LNG"), int(jezyk));
}

void LoginDialog::onPolishFlagClicked() {
    chooseLanguage(0);
}
void LoginDialog::onEnglishFlagClicked() {
    chooseLanguage(1);
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == polishFlagImage)
            onPolishFlagClicked();
        else if (watched == englishFlagImage)
            onEnglishFlagClicked();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvalink::app
