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
    Image1 = named<QLabel>(this, "Image1", QString());
    Image1->setPixmap(AboutDialog::banner());
    layout->addWidget(Image1);
    layout->addWidget(ui::headingLabel(this, "Label2", QStringLiteral("Podaj hasło do programu")));
    auto* hint =
        named<QLabel>(this, "Label1",
                      QStringLiteral("Aby pominąć to okno, wyłącz pytanie o hasło w Ustawieniach"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* form = new QGridLayout;
    edit1 = named<QLineEdit>(this, "edit1");
    edit1->setEchoMode(QLineEdit::Password);
    CheckBox1 = named<QCheckBox>(this, "CheckBox1", QStringLiteral("Ukryj hasło"));
    CheckBox1->setChecked(true);
    form->addWidget(named<QLabel>(this, "Label3", QStringLiteral("Hasło:")), 0, 0);
    form->addWidget(edit1, 0, 1);
    form->addWidget(CheckBox1, 1, 1);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    Image2 = named<QLabel>(this, "Image2", QString());
    Image2->setPixmap(polishFlag());
    Image3 = named<QLabel>(this, "Image3", QString());
    Image3->setPixmap(englishFlag());
    for (QLabel* flag : {Image2, Image3}) {
        flag->setCursor(Qt::PointingHandCursor);
        flag->installEventFilter(this);
        buttons->addWidget(flag);
    }
    buttons->addStretch(1);
    Button1 = named<QPushButton>(this, "Button1", QStringLiteral("?"));
    Button1->setFixedWidth(32);
    Zatwierdz = named<QPushButton>(this, "Zatwierdz", QStringLiteral("OK"));
    Zatwierdz->setDefault(true);
    Anuluj = named<QPushButton>(this, "Anuluj", QStringLiteral("Anuluj"));
    buttons->addWidget(Button1);
    buttons->addWidget(Zatwierdz);
    buttons->addWidget(Anuluj);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Zatwierdz, &QPushButton::clicked, this, &LoginDialog::ZatwierdzClick);
    connect(Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &LoginDialog::Button1Click);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool hide) {
        edit1->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    });
    ui::keepMnemonics(this);
}

void LoginDialog::setEnglishEdition(bool anglik) {
    Image2->setVisible(!anglik);
    Image3->setVisible(!anglik);
    // Both about boxes share one banner; the English one is what is shown.
    Image1->setPixmap(AboutDialog::banner());
}

bool LoginDialog::login() {
    edit1->clear();
    return exec() == QDialog::Accepted;
}

void LoginDialog::showEvent(QShowEvent* event) {
    auto key = openSettingsKey(kProgramKey);
    if (!restoreWindowPlacement(*key, kPlacementGroup, *this) && screen())
        move(screen()->availableGeometry().center() - rect().center());
    edit1->setFocus();
    QDialog::showEvent(event);
}

void LoginDialog::done(int result) {
    auto key = openSettingsKey(kProgramKey);
    storeWindowPlacement(*key, kPlacementGroup, *this);
    QDialog::done(result);
}

void LoginDialog::ZatwierdzClick() {
    const ReceiverDatabase* db = m_services.database;
    if (db && edit1->text() == QString::fromStdString(db->haslo())) {
        accept();
        return;
    }
    ui::showWarning(this, ui::BoxFamily::Main, m_services.language->text("KzleH"));
}

void LoginDialog::Button1Click() {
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

void LoginDialog::Image2Click() {
    chooseLanguage(0);
}
void LoginDialog::Image3Click() {
    chooseLanguage(1);
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image2)
            Image2Click();
        else if (watched == Image3)
            Image3Click();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvalink::app
