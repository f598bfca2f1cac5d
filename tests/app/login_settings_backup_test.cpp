/*
 * Tests the login window, the settings dialog's password, prompt and language pages, and the
 * backup export and import commands, each run through the program's real start-up. LoginTest makes
 * a new database ask for a password, so each start opens the login window; answerLogin or
 * whenModalOpens must register the answers from inside its event loop before start() is called.
 * Message boxes, file dialogs and yes/no questions go through the fixture's responder, which
 * records each box and file request and hands back queued answers and file names. The tests read
 * those records to check texts, icons and proposed paths. BackupTest starts the program in SetUp
 * and fixes the backup clock, so that export names and the copies made on import carry a known
 * time stamp.
 */
#include "app/add_receiver_dialog.h"
#include "app/app_fixture.h"
#include "app/backup_commands.h"
#include "app/login_dialog.h"
#include "app/settings_dialog.h"
#include "database/receiver_edits.h"
#include "receiver/management_window.h"
#include "ui/mnemonics.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest/QTest>

namespace torvalink::test {
namespace {

using app::windows;

const QString kInitial = QStringLiteral("torva13"); // installation.xml beside the tests

class LoginTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // With this set in SetUp, the very first start creates a database that asks for a
        // password, so every LoginTest test must queue its login answers before it calls start().
        setNewDatabaseAsksPassword(true);
    }

    // The settings dialog's password tab, driven without its event loop.
    void changePassword(const QString& old, const QString& fresh, const QString& repeated) {
        auto* ust = windows().settingsDialog;
        find<QLineEdit>(ust, "Edit1")->setText(old);
        find<QLineEdit>(ust, "Edit2")->setText(fresh);
        find<QLineEdit>(ust, "Edit3")->setText(repeated);
        // The dialog is neither shown nor run; the outcome of each attempt is read from the last
        // box the responder recorded.
        find<QPushButton>(ust, "Button3")->click();
    }
};

TEST_F(LoginTest, WrongCaseIsRefusedAndCancelEndsTheProgram) {
    // The upper-case form of the initial password is refused, then Cancel is pressed, so start()
    // fails after exactly one warning.
    answerLogin({kInitial.toUpper()}, true);
    EXPECT_FALSE(start());
    ASSERT_EQ(responder.boxes.size(), 1);
    // Expected texts come from the main window's text table by key, so the check holds for
    // whichever language the texts were loaded in.
    EXPECT_EQ(responder.boxes[0].text, main()->text("KzleH"));
    EXPECT_EQ(responder.boxes[0].icon, ui::BoxIcon::Warning);

    // Windows left over from the failed start are destroyed before the second attempt.
    app::destroyWindows();
    // One wrong password and then the right one: the box count rising from one to two shows one
    // more refusal before the login succeeds.
    answerLogin({QStringLiteral("zle"), kInitial});
    EXPECT_TRUE(start());
    EXPECT_EQ(responder.boxes.size(), 2) << "one more refusal, then in";
}

TEST_F(LoginTest, LoginWindowMasksHelpsAndChangesTheLanguage) {
    QString help;
    bool masked = false, unmasked = false;
    QString caption;
    // Runs inside the login window's event loop. It reads the mask, unmasks with the check box,
    // presses Button1, switches to English, records the caption and logs in.
    whenModalOpens([&](QWidget* login) {
        auto* edit = find<QLineEdit>(login, "edit1");
        masked = edit->echoMode() == QLineEdit::Password;
        find<QCheckBox>(login, "CheckBox1")->click();
        unmasked = edit->echoMode() == QLineEdit::Normal;
        find<QPushButton>(login, "Button1")->click();
        app::windows().loginDialog->onEnglishFlagClicked(); // the English flag
        caption = login->windowTitle();
        edit->setText(kInitial);
        find<QPushButton>(login, "Zatwierdz")->click();
    });
    ASSERT_TRUE(start());
    EXPECT_TRUE(masked);
    EXPECT_TRUE(unmasked);
    // The single Information box is the one Button1 opened; the successful login adds none.
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes[0].icon, ui::BoxIcon::Information);
    EXPECT_EQ(caption, QStringLiteral("Log in"));
    // English chosen at login is stored as LNG 1 and is also the language the main window uses.
    EXPECT_EQ(programKey()->value(QStringLiteral("LNG")).toInt(), 1);
    EXPECT_EQ(main()->language().jezyk(), 1);
    EXPECT_EQ(programKey()->value(QStringLiteral("H/frm_haslo/Width")).isValid(), true)
        << "the placement of the login window is stored";
}

TEST_F(LoginTest, PasswordChangeThenRestartAsksTheNewPassword) {
    answerLogin({kInitial});
    ASSERT_TRUE(start());
    addReceivers({{"12345678", "Brama żółta"}});
    // A receiver with a non-ASCII description and a set PIN let the restart show that changing the
    // password keeps the database contents.
    ASSERT_TRUE(db().setDefaultPin("918273"));

    const struct {
        QString old, fresh, repeated;
        const char* key; // the message, empty for the empty-password text
    } refusals[] = {
        {kInitial.toUpper(), QStringLiteral("Nowe1"), QStringLiteral("Nowe1"), "Khaszle"},
        {kInitial, QStringLiteral("Nowe1"), QStringLiteral("nowe1"), "Khasro"},
        {kInitial, QString(), QString(), nullptr},
    };
    // Three refusals: the old password in the wrong case, a repeat that differs only in case, and
    // an empty new password. Each must give a warning and leave the stored password unchanged.
    for (const auto& r : refusals) {
        changePassword(r.old, r.fresh, r.repeated);
        ASSERT_FALSE(responder.boxes.isEmpty());
        // The empty-password refusal has no key in the table here, so its message is matched by a
        // fragment of its text instead.
        if (r.key)
            EXPECT_EQ(responder.boxes.back().text, main()->text(r.key));
        else
            EXPECT_TRUE(responder.boxes.back().text.contains(QStringLiteral("puste")));
        EXPECT_EQ(responder.boxes.back().icon, ui::BoxIcon::Warning);
        EXPECT_EQ(QString::fromStdString(db().haslo()), kInitial);
    }
    // A change that is accepted also clears the fields, as the empty Edit1 shows.
    changePassword(kInitial, QStringLiteral("Nowe1"), QStringLiteral("Nowe1"));
    EXPECT_EQ(responder.boxes.back().text, main()->text("Khasok"));
    EXPECT_TRUE(find<QLineEdit>(windows().settingsDialog, "Edit1")->text().isEmpty());

    // Earlier boxes are cleared so that the count after the restart holds only the login refusals.
    responder.boxes.clear();
    // The old password is tried first and must be refused once before the new one opens the
    // program.
    answerLogin({kInitial, QStringLiteral("Nowe1")});
    restart();
    EXPECT_EQ(responder.boxes.size(), 1) << "the old password no longer opens";
    EXPECT_EQ(db().baza()[0].opis, "Brama żółta");
    EXPECT_EQ(db().pin_dom(), "918273");
}

TEST_F(LoginTest, EnterOnThePasswordPageChangesItAndClosingForgetsTheFields) {
    answerLogin({kInitial});
    ASSERT_TRUE(start());
    auto* ust = windows().settingsDialog;
    ust->show();
    find<QTabWidget>(ust, "PageControl1")->setCurrentWidget(find<QWidget>(ust, "TabSheet2"));
    find<QLineEdit>(ust, "Edit1")->setText(kInitial);
    find<QLineEdit>(ust, "Edit2")->setText(QStringLiteral("Nowe1"));
    find<QLineEdit>(ust, "Edit3")->setText(QStringLiteral("Nowe1"));
    // Return in the repeat field runs the change as the button does, and the dialog stays open
    // afterwards.
    QTest::keyClick(find<QLineEdit>(ust, "Edit3"), Qt::Key_Return);
    EXPECT_EQ(db().haslo(), "Nowe1");
    ASSERT_FALSE(responder.boxes.isEmpty());
    EXPECT_EQ(responder.boxes.back().text, main()->text("Khasok"));
    EXPECT_TRUE(ust->isVisible()) << "Enter did not close the dialog through OK";

    // Typed and then abandoned: nothing stays in the fields.
    find<QLineEdit>(ust, "Edit1")->setText(QStringLiteral("Nowe1"));
    find<QLineEdit>(ust, "Edit2")->setText(QStringLiteral("tajne"));
    // reject must empty every password field, including text that was typed and never submitted.
    ust->reject();
    for (const char* name : {"Edit1", "Edit2", "Edit3"})
        EXPECT_TRUE(find<QLineEdit>(ust, name)->text().isEmpty()) << name;

    // On the language page Enter is still OK.
    ust->show();
    find<QTabWidget>(ust, "PageControl1")->setCurrentWidget(find<QWidget>(ust, "TabSheet1"));
    // On the language tab, Return counts as OK and closes the dialog.
    QTest::keyClick(find<QComboBox>(ust, "JvImageComboBox1"), Qt::Key_Return);
    EXPECT_FALSE(ust->isVisible());
}

TEST_F(LoginTest, CheckBoxSwitchesThePromptOffAndAutoIncDoesNotSwitchItOn) {
    answerLogin({kInitial});
    ASSERT_TRUE(start());
    auto* ust = windows().settingsDialog;
    ust->show();
    // The box starts unchecked because the new database asks for a password; ticking it and
    // pressing Button1 turns the prompt off.
    auto* check = find<QCheckBox>(ust, "CheckBox1");
    EXPECT_FALSE(check->isChecked());
    check->setChecked(true);
    find<QPushButton>(ust, "Button1")->click();
    EXPECT_FALSE(db().wymagaj_hasla());

    // Toggling chbAutoInc on and off must not switch the password prompt back on.
    find<QCheckBox>(main(), "chbAutoInc")->click();
    find<QCheckBox>(main(), "chbAutoInc")->click();
    EXPECT_FALSE(db().wymagaj_hasla());
    ust->show(); // the dialog shows what the database holds
    EXPECT_TRUE(check->isChecked());
    ust->reject();
    // A password change must not switch the prompt back on either; the restart below confirms it.
    changePassword(kInitial, QStringLiteral("x"), QStringLiteral("x"));
    restart(); // no login window: it would wait for an answer
    EXPECT_FALSE(db().wymagaj_hasla());
}

TEST_F(LoginTest, ChoosingEnglishShowsItAtOnceAndOnTheNextStart) {
    // With the prompt off, no login window opens, and start runs straight through.
    setNewDatabaseAsksPassword(false);
    ASSERT_TRUE(start());
    auto* ust = windows().settingsDialog;
    ust->show();
    // Index 1 of the language combo selects English, as the main window's button text checked next
    // shows.
    find<QComboBox>(ust, "JvImageComboBox1")->setCurrentIndex(1);
    find<QPushButton>(ust, "Button1")->click();
    const QString english =
        ui::withoutMnemonic(find<QPushButton>(main(), "btnDodajOdbiornik")->text());
    EXPECT_EQ(english, QStringLiteral("Add receiver"));
    EXPECT_EQ(programKey()->value(QStringLiteral("LNG")).toInt(), 1);
    // The windows with texts of their own and the dates follow, at once and
    // after a restart; the English-edition switch stays as it was.
    const auto followsEnglish = [this](bool english) {
        // followsEnglish checks three things: a text the management window sets itself, the
        // application's default QLocale and the locale of the date picker's calendar.
        EXPECT_EQ(
            ui::withoutMnemonic(find<QPushButton>(windows().managementWindow, "Button14")->text()),
            english ? QStringLiteral("Reconnect") : QString::fromUtf8("Rozłącz i połącz ponownie"));
        EXPECT_EQ(QLocale().language(), english ? QLocale::English : QLocale::Polish);
        EXPECT_EQ(find<QDateEdit>(windows().managementWindow, "DateTimePicker1")
                      ->calendarWidget()
                      ->locale()
                      .language(),
                  english ? QLocale::English : QLocale::Polish);
    };
    followsEnglish(true);
    restart();
    // After the restart the main button shows the same English text that was read before it.
    EXPECT_EQ(ui::withoutMnemonic(find<QPushButton>(main(), "btnDodajOdbiornik")->text()), english);
    followsEnglish(true);
    // Choosing English in settings writes LNG only; the anglik key stays off.
    EXPECT_FALSE(programKey()->value(QStringLiteral("anglik")).toBool());
    // The restart built new windows, so the settings dialog pointer is fetched again.
    ust = windows().settingsDialog;
    ust->show();
    // Going back to index 0 must return every window and the locales to Polish at once.
    find<QComboBox>(ust, "JvImageComboBox1")->setCurrentIndex(0);
    find<QPushButton>(ust, "Button1")->click();
    followsEnglish(false);
}

TEST_F(LoginTest, EnglishEditionHidesLanguageChoicesAndKeepsTheLanguage) {
    // Set before start() so that start-up reads the English edition.
    programKey()->setValue(QStringLiteral("anglik"), 1);
    bool flagsShown = true;
    whenModalOpens([&](QWidget* login) {
        // In this edition both language flags of the login window stay hidden.
        flagsShown = find<QWidget>(login, "Image2")->isVisibleTo(login) ||
                     find<QWidget>(login, "Image3")->isVisibleTo(login);
        find<QLineEdit>(login, "edit1")->setText(kInitial);
        find<QPushButton>(login, "Zatwierdz")->click();
    });
    ASSERT_TRUE(start());
    EXPECT_FALSE(flagsShown);
    auto* ust = windows().settingsDialog;
    auto* tabs = find<QTabWidget>(ust, "PageControl1");
    // The language tab, at index 0, is hidden in the settings dialog.
    EXPECT_FALSE(tabs->isTabVisible(0));
    ust->show();
    // Even when index 0 is applied and LNG becomes 0, the main window and the add-receiver dialog
    // keep their English texts.
    find<QComboBox>(ust, "JvImageComboBox1")->setCurrentIndex(0);
    find<QPushButton>(ust, "Button1")->click();
    EXPECT_EQ(programKey()->value(QStringLiteral("LNG")).toInt(), 0);
    EXPECT_EQ(ui::withoutMnemonic(find<QPushButton>(main(), "btnDodajOdbiornik")->text()),
              QStringLiteral("Add receiver"));
    windows().addReceiverDialog->show();
    EXPECT_EQ(
        ui::withoutMnemonic(find<QPushButton>(windows().addReceiverDialog, "Button1")->text()),
        QStringLiteral("Add"));
    windows().addReceiverDialog->hide();
}

class BackupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(start());
        // A fixed clock makes every time stamp known in advance: hour and minute appear in the
        // proposed export name, and the full time with seconds appears in the names of the
        // before-import copies.
        main()->backupCommands()->clock = [] {
            return QDateTime(QDate(2015, 3, 14), QTime(9, 5, 41));
        };
    }
    void exportTo(const QString& file) {
        // The next file dialog returns this name; the command's own proposal and filter are
        // recorded in responder.files.
        responder.fileNames = {file};
        main()->backupCommands()->Eksportuj1Click();
    }
    void importFrom(const QString& file) {
        // Answers yes to the question whether to replace the database before the file dialog
        // opens.
        responder.answers = {true};
        responder.fileNames = {file};
        main()->backupCommands()->Importuj1Click();
    }
    // Reads the database file's raw bytes, or nothing if it cannot be opened, so that contents can
    // be compared across an import.
    QByteArray dbBytes() {
        QFile f(QString::fromStdString(db().DBfile().string()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(BackupTest, ExportProposesTheNameAndMovesTheFolderAcrossRestarts) {
    addReceivers({{"11111111", "jeden"}});
    // This folder does not exist yet; the export must create it.
    const QString folder = home() + QStringLiteral("/kopie");
    exportTo(folder + QStringLiteral("/a.bck"));
    ASSERT_EQ(responder.files.size(), 1);
    // The first proposal lies in the program folder, which is the backup folder written on first
    // run, and carries the fixed clock's time in its name.
    EXPECT_EQ(responder.files[0].proposed,
              programFolder() + QStringLiteral("/TORVA_03_14_2015__09_05_Velmora.bck"));
    EXPECT_EQ(responder.files[0].filter, QStringLiteral("TORVA backup (*.bck)"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/a.bck"))) << "its folder is created";

    // After the restart the folder of the last export is remembered: the import dialog proposes
    // the folder itself, and the export proposes a file inside it.
    restart();
    responder.answers = {true};
    main()->backupCommands()->Importuj1Click(); // cancelled in the file dialog
    main()->backupCommands()->Eksportuj1Click();
    // Three file requests so far: the first export, then the import and the export after the
    // restart.
    ASSERT_EQ(responder.files.size(), 3);
    EXPECT_EQ(responder.files[1].proposed, folder);
    EXPECT_TRUE(responder.files[2].proposed.startsWith(folder + QLatin1Char('/')));
}

TEST_F(BackupTest, RoundTripAndAnotherPasswordsBackup) {
    addReceivers({{"11111111", "jeden"}});
    const QString same = home() + QStringLiteral("/same.bck");
    exportTo(same);
    // Importing the backup just exported must leave the database file unchanged byte for byte.
    const QByteArray before = dbBytes();
    responder.boxes.clear();
    importFrom(same);
    // Two boxes: the question whether to replace, and then a confirmation naming the backup file
    // and the kept copy.
    ASSERT_EQ(responder.boxes.size(), 2);
    EXPECT_EQ(responder.boxes[0].text, main()->text("Kimp"));
    EXPECT_TRUE(responder.boxes[0].noIsDefault) << "Enter must not replace the database";
    EXPECT_TRUE(responder.boxes[1].text.contains(same)) << "the import is confirmed";
    EXPECT_EQ(dbBytes(), before);
    // The replaced database is kept beside it.
    const QString dbFile = QString::fromStdString(db().DBfile().string());
    // The kept copy is named after the database file plus the fixed clock's time stamp.
    QFile kept(dbFile + QStringLiteral(".before-import-20150314-090541"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << kept.fileName().toStdString();
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_TRUE(responder.boxes[1].text.contains(kept.fileName()));

    // Another password, asked at start; answering No or cancelling changes nothing.
    ASSERT_TRUE(changeProgramPassword(db(), "torva13", "Inny2", "Inny2").ok());
    ASSERT_TRUE(db().setAskPassword(true));
    addReceivers({{"22222222", "dwa"}});
    const QString other = home() + QStringLiteral("/other.bck");
    exportTo(other);
    // Importing the first backup brings back its single receiver.
    importFrom(same);
    ASSERT_EQ(shownColumn(1), std::vector<std::string>{"11111111"});
    // Answering No to the replace question ends the import before any file dialog opens.
    responder.answers = {false};
    main()->backupCommands()->Importuj1Click();
    importFrom(QString());
    EXPECT_EQ(shownColumn(1), std::vector<std::string>{"11111111"});

    // The second backup restores both receivers and its own password.
    importFrom(other);
    EXPECT_EQ(shownColumn(1), (std::vector<std::string>{"11111111", "22222222"}));
    // The first import took the bare time stamp and the second got -2. The No answer and the
    // cancelled dialog made no copy, so this third replacement gets -3.
    EXPECT_TRUE(QFile::exists(dbFile + QStringLiteral(".before-import-20150314-090541-3")))
        << "imports at the same second keep a copy each";
    EXPECT_EQ(db().haslo(), "Inny2");
    answerLogin({QStringLiteral("Inny2")});
    // The restart must ask for the imported password, which shows the import carried it over.
    restart();
    EXPECT_EQ(db().baza().size(), 2u);
}

TEST_F(BackupTest, ExportAddsTheSuffixConfirmsAndAvoidsAReadOnlyFolder) {
    addReceivers({{"11111111", "jeden"}});
    // A name without a suffix gets .bck added, and only the suffixed file is written.
    exportTo(home() + QStringLiteral("/kopia"));
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/kopia.bck")));
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/kopia")));
    ASSERT_FALSE(responder.boxes.isEmpty());
    EXPECT_EQ(responder.boxes.back().icon, ui::BoxIcon::Information);
    EXPECT_TRUE(responder.boxes.back().text.contains(home() + QStringLiteral("/kopia.bck")));

    // An installed program's folder cannot be written: the documents are proposed.
    main()->backupCommands()->setFolder(programFolder());
    QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::ExeOwner);
    const bool readOnly = !QFileInfo(programFolder()).isWritable(); // root writes anyway
    exportTo(QString());
    // Write permission is restored before any assertion, so a failing check cannot leave the
    // folder unwritable for later tests.
    QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Checked only where the folder really became read-only.
    if (readOnly) {
        EXPECT_TRUE(responder.files.back().proposed.startsWith(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    }
    // A folder that does not exist must not be proposed either.
    main()->backupCommands()->setFolder(home() + QStringLiteral("/nowhere"));
    exportTo(QString());
    EXPECT_FALSE(responder.files.back().proposed.startsWith(main()->backupCommands()->folder()))
        << "a folder that does not exist is not proposed";
}

TEST_F(BackupTest, UnusableFileIsRefusedAndNothingChanges) {
    addReceivers({{"11111111", "jeden"}});
    const QByteArray before = dbBytes();
    const QString bad = home() + QStringLiteral("/bad.bck");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A well-formed XML file whose contents the core refuses as a database.
    file.write(R"(<?xml version="1.0" encoding="UTF-8" ?><ad><odb n="AB"/></ad>)");
    file.close();
    importFrom(bad);
    // The refusal is a warning that names the file and gives the core's reason in the interface
    // language.
    EXPECT_EQ(responder.boxes.back().icon, ui::BoxIcon::Warning);
    EXPECT_TRUE(responder.boxes.back().text.contains(QStringLiteral("bad.bck")));
    EXPECT_TRUE(responder.boxes.back().text.contains(QStringLiteral("nie jest użyteczna baza")))
        << "the core's reason in the interface's language";
    EXPECT_EQ(dbBytes(), before);
    // Nothing was replaced, so no before-import copy may be left in the data folder.
    EXPECT_TRUE(QDir(dataFolder() + QStringLiteral("/Velmora"))
                    .entryList({QStringLiteral("*.before-import-*")}, QDir::Files)
                    .isEmpty())
        << "no copy is left when nothing was replaced";
    EXPECT_EQ(shownColumn(1), std::vector<std::string>{"11111111"});
}

} // namespace
} // namespace torvalink::test
