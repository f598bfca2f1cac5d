/*
 * Tests program start-up, the stored settings, the choice of language texts, the opening of the
 * database file, the main window's size and the single-instance rule. Most tests start the program
 * through startProgram with the fixture's folders and environment. On first run, start-up writes
 * default keys, reads LNG and anglik to choose the texts, and opens or creates the database. It
 * reports problems through message boxes that the responder records for the tests to read.
 * TearDown destroys all windows so that each test, and each round of a loop, starts fresh. The
 * last tests take the instance lock directly and run the built program as two separate processes.
 */
#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/screen_fit.h"
#include "app/settings_store.h"
#include "app/single_instance.h"
#include "database/receiver_database.h"
#include "receiver/management_window.h"
#include "support/gui_fixture.h"
#include "ui/language.h"
#include "ui/language_file.h"
#include "ui/mnemonics.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <filesystem>
#include <sys/stat.h>

namespace torvalink::test {
namespace {

using app::windows;

class MainWindowTest : public GuiTest {
protected:
    void TearDown() override {
        app::destroyWindows();
        GuiTest::TearDown();
    }

    // Returns false when start-up ends early, as when the user declines to move a broken database
    // aside.
    bool start() {
        return app::startProgram(app::loadAppContext(programFolder(), dataFileEnvironment()));
    }

    // Runs the program once from start to a normal close.
    void runOnce() {
        ASSERT_TRUE(start());
        // Closing the main window takes its normal close path, which stores what the next start
        // reads back.
        windows().mainWindow->close();
        app::destroyWindows();
    }

    std::unique_ptr<QSettings> programKey() { return app::openSettingsKey(app::kProgramKey); }

    // The database file that start-up creates when no path is stored.
    QString defaultDbFile() const {
        return dataFolder() + QStringLiteral("/Velmora/DBfile_Power_VELMORA.xml");
    }

    // Captions are compared without their Alt marker, so the tests hold whichever letter is
    // chosen.
    QString buttonText(const char* name) {
        return ui::withoutMnemonic(find<QPushButton>(windows().mainWindow, name)->text());
    }
};

TEST_F(MainWindowTest, FirstRunWritesDefaultsAndCreatesDatabase) {
    ASSERT_TRUE(start());
    auto key = programKey();
    EXPECT_EQ(key->value(QStringLiteral("backup")).toString(), programFolder());
    EXPECT_EQ(key->value(QStringLiteral("LNG")).toInt(), 0);
    EXPECT_EQ(key->value(QStringLiteral("anglik")).toInt(), 0);
    EXPECT_EQ(key->value(QStringLiteral("autoinc_1")).toInt(), 0);
    EXPECT_EQ(key->value(QStringLiteral("DB")).toString(), defaultDbFile());
    // No window placement is stored before the first close.
    EXPECT_FALSE(key->childGroups().contains(QStringLiteral("frm_main")));
    EXPECT_EQ(windows().mainWindow->width(), 893);

    ASSERT_TRUE(QFile::exists(defaultDbFile()));
    ReceiverDatabase* db = windows().mainWindow->database();
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->baza().empty());
    // A new database gets a password of seven characters and a PIN of six.
    EXPECT_EQ(db->haslo().size(), 7u);
    EXPECT_EQ(db->pin_dom().size(), 6u);

    // The receiver list is the active view, in Polish.
    auto* views = find<QStackedWidget>(windows().mainWindow, "pnlWidok");
    // Panel1 is the receiver list's page, and its view button is the checked one.
    EXPECT_EQ(views->currentWidget()->objectName(), QStringLiteral("Panel1"));
    EXPECT_TRUE(find<QPushButton>(windows().mainWindow, "btnodbiorniki")->isChecked());
    EXPECT_TRUE(responder.boxes.isEmpty())
        << responder.texts().join(QLatin1Char('\n')).toStdString();
}

// The placement itself is restored on the laptop screen of torvalink_window_fit_tests.
TEST_F(MainWindowTest, SecondRunKeepsDatabasePathInWindowGroup) {
    runOnce();
    ASSERT_TRUE(start());
    auto key = programKey();
    // The second start finds the database path under the frm_main group, written at the first
    // close.
    EXPECT_EQ(key->value(QStringLiteral("frm_main/DB")).toString(), defaultDbFile());
}

TEST_F(MainWindowTest, LanguageSettingChoosesTexts) {
    // The expected English text is read from the shipped language file, so the check follows
    // whatever that file holds.
    auto shipped = readLanguageTexts(
        std::filesystem::path((programFolder() + QStringLiteral("/lng.xml")).toStdString()), "en");
    ASSERT_TRUE(shipped) << shipped.error();
    QString english;
    for (const auto& [key, text] : *shipped)
        if (key == "Bbaza")
            english = QString::fromStdString(text);
    ASSERT_FALSE(english.isEmpty());

    struct Case {
        int lng;
        bool anglik;
        QString button; // text of btnodbiorniki
    };
    // LNG 2 has no text table and keeps the design texts. LNG 1 selects English. The English
    // edition selects English while LNG stays 0.
    const Case cases[] = {
        {2, false, QStringLiteral("Baza nadajników")}, // no table: design texts
        {1, false, english},
        {0, true, english}, // English edition: English, LNG untouched
    };
    for (const Case& c : cases) {
        {
            auto key = programKey();
            key->setValue(QStringLiteral("LNG"), c.lng);
            key->setValue(QStringLiteral("anglik"), c.anglik ? 1 : 0);
        }
        ASSERT_TRUE(start());
        EXPECT_EQ(buttonText("btnodbiorniki"), c.button) << c.lng;
        EXPECT_FALSE(windows().mainWindow->text("Kczyus").isEmpty())
            << "messages have texts " << c.lng;
        // Start-up reads LNG but never writes it, whichever case applies.
        EXPECT_EQ(programKey()->value(QStringLiteral("LNG")).toInt(), c.lng)
            << "LNG is never rewritten";
        app::destroyWindows();
    }
}

TEST_F(MainWindowTest, AThirdLanguageNeedsItsCatalogueAndAnEntryInTheList) {
    // lng.xml carries the new language for one key only.
    {
        QFile file(programFolder() + QStringLiteral("/lng.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray xml = file.readAll();
        file.close();
        const QByteArray entry = "<en>Receiver database</en>";
        ASSERT_TRUE(xml.contains(entry));
        // Gives the new language a text for this one key only, right after its English entry.
        xml.replace(entry, entry + "<eo>Datumbazo</eo>");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
    }
    // The new language is added to the list at run time, so wczytaj_jezyk can switch to it.
    const ui::Language esperanto = ui::addLanguage(
        {QStringLiteral("eo"), QStringLiteral("Esperanto"), QLocale(QLocale::Esperanto)});
    ASSERT_TRUE(start());
    windows().mainWindow->wczytaj_jezyk(QStringLiteral("eo"));

    EXPECT_EQ(windows().mainWindow->language().language(), esperanto);
    // Texts of the language file: its own where it has one, else English.
    EXPECT_EQ(buttonText("btnodbiorniki"), QStringLiteral("Datumbazo"));
    EXPECT_EQ(buttonText("btnProgramowanie"), QStringLiteral("Transmitter programming"));
    // Built-in texts from the catalogue; what it lacks stays English.
    EXPECT_EQ(find<QLineEdit>(windows().mainWindow, "JvEdit_Szukaj")->placeholderText(),
              QString::fromUtf8(" Serĉi"));
    auto* management = windows().managementWindow;
    EXPECT_EQ(ui::withoutMnemonic(find<QPushButton>(management, "Button1")->text()),
              QStringLiteral("Konekti"));
    EXPECT_EQ(ui::withoutMnemonic(find<QPushButton>(management, "Button14")->text()),
              QStringLiteral("Reconnect"));
    // coreText replaces the fixed wording of a core message, while the path and the system's own
    // reason stay as they are.
    EXPECT_EQ(windows().mainWindow->coreText("/a.xml: cannot open: Permission denied"),
              QStringLiteral("/a.xml: ne eblas malfermi: Permission denied"));

    // The two languages of the program are untouched by it.
    windows().mainWindow->wczytaj_jezyk(QStringLiteral("pl"));
    // Switching back to Polish restores the design texts on both windows.
    EXPECT_EQ(buttonText("btnodbiorniki"), QStringLiteral("Baza nadajników"));
    EXPECT_EQ(ui::withoutMnemonic(find<QPushButton>(management, "Button1")->text()),
              QStringLiteral("Połącz"));
}

TEST_F(MainWindowTest, MissingLanguageFileIsReportedAndStartGoesOn) {
    // Without the language file, start-up reports it and goes on with the built-in Polish texts.
    QFile::remove(programFolder() + QStringLiteral("/lng.xml"));
    ASSERT_TRUE(start());
    ASSERT_FALSE(responder.boxes.isEmpty());
    EXPECT_TRUE(responder.boxes.front().text.contains(QStringLiteral("lng.xml")));
    EXPECT_EQ(buttonText("btnodbiorniki"), QStringLiteral("Baza nadajników"));
    EXPECT_TRUE(QFile::exists(defaultDbFile())) << "the database is still created and loaded";
    EXPECT_FALSE(windows().mainWindow->text("Kczyus").isEmpty())
        << "later messages take the built-in texts instead of empty boxes";
}

TEST_F(MainWindowTest, WithoutInstallationSettingsTheDatabaseIsOffAndSaysSo) {
    QFile::remove(programFolder() + QStringLiteral("/installation.xml"));
    ASSERT_TRUE(start());
    auto* main = windows().mainWindow;
    EXPECT_FALSE(find<QPushButton>(main, "btnDodajOdbiornik")->isEnabled());
    // The status panel reports that the database is off, and its actions are disabled.
    EXPECT_TRUE(find<QLabel>(main, "StatusPanel2")->text().contains(QStringLiteral("wyłączona")));
    EXPECT_FALSE(main->findChild<QAction*>(QStringLiteral("Eksportuj1"))->isEnabled());
    ASSERT_FALSE(responder.boxes.isEmpty());
    EXPECT_TRUE(responder.boxes.front().text.contains(systemConfigFolder()))
        << "the test's stand-in for /etc is looked at, never the machine's own";
}

TEST_F(MainWindowTest, BrokenDatabaseIsMovedAsideOnlyWhenTheUserAgrees) {
    QDir().mkpath(dataFolder() + QStringLiteral("/Velmora"));
    // Unclosed XML, which the load cannot parse.
    const QByteArray broken = "<ad><set><p>not closed";
    // The same broken content is written before each round: once the user declines the move aside
    // and once agrees.
    for (const bool agree : {false, true}) {
        QFile file(defaultDbFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        file.close();
        responder.answers = {agree};
        const bool started = start();
        // Declining ends start-up and leaves the file untouched; agreeing moves it aside as
        // *.broken-* and loads a fresh database.
        EXPECT_EQ(started, agree);
        const QStringList aside = QDir(dataFolder() + QStringLiteral("/Velmora"))
                                      .entryList({QStringLiteral("*.broken-*")}, QDir::Files);
        if (!agree) {
            QFile again(defaultDbFile());
            ASSERT_TRUE(again.open(QIODevice::ReadOnly));
            EXPECT_EQ(again.readAll(), broken) << "the broken file is never overwritten";
            EXPECT_TRUE(aside.isEmpty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(windows().mainWindow->database()->loaded());
        }
        app::destroyWindows();
    }
}

// A brand-new account has no data folder yet: it is made, private, and the
// database in it.
TEST_F(MainWindowTest, FreshAccountGetsItsDataFolderAndDatabase) {
    // Points the data location at a path with no folders yet, so start-up must create them.
    const QString fresh = home() + QStringLiteral("/new/.local/share");
    qputenv("XDG_DATA_HOME", fresh.toUtf8());
    ASSERT_TRUE(start());
    EXPECT_TRUE(responder.boxes.isEmpty())
        << responder.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(windows().mainWindow->database(), nullptr);
    EXPECT_TRUE(windows().mainWindow->database()->loaded());
    EXPECT_TRUE(QFile::exists(fresh + QStringLiteral("/Velmora/DBfile_Power_VELMORA.xml")));
    // Both the new parent folder and the data folder must be owner-only, that is 0700.
    for (const QString& folder : {home() + QStringLiteral("/new"), fresh})
        EXPECT_EQ(std::filesystem::status(folder.toStdString()).permissions(),
                  std::filesystem::perms::owner_all)
            << folder.toStdString();
}

// A database file that cannot be checked or read is reported with its path
// and reason; it is not offered to be moved aside as damaged, and nothing
// hangs or ends the program.
TEST_F(MainWindowTest, DatabaseThatCannotBeReadIsReportedNotMovedAside) {
    const QString folder = dataFolder() + QStringLiteral("/elsewhere");
    QDir().mkpath(folder);
    // Two links that point at each other, so no path through loop-a can be resolved.
    QFile::link(folder + QStringLiteral("/loop-b"), folder + QStringLiteral("/loop-a"));
    QFile::link(folder + QStringLiteral("/loop-a"), folder + QStringLiteral("/loop-b"));
    // A FIFO, which a plain open could block on; the check is that it is reported without hanging.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.xml")).constData(), 0600),
              0);
    // A folder whose name ends in .xml.
    QDir().mkpath(folder + QStringLiteral("/folder.xml"));
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"/loop-a/db.xml", "cannot"},
        {"/fifo.xml", "not a regular file"},
        {"/folder.xml", "it is a folder"},
    };
    programKey()->setValue(QStringLiteral("LNG"), 1); // the reasons as the core words them
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        programKey()->setValue(QStringLiteral("DB"), folder + QLatin1String(c.file));
        responder.boxes.clear();
        ASSERT_TRUE(start());
        ASSERT_EQ(responder.boxes.size(), 1)
            << responder.texts().join(QLatin1Char('\n')).toStdString();
        // A plain report, not a question, so moving the file aside is never offered.
        EXPECT_FALSE(responder.boxes.front().question);
        EXPECT_TRUE(responder.boxes.front().text.contains(folder + QLatin1String(c.file)));
        EXPECT_TRUE(responder.boxes.front().text.contains(QLatin1String(c.reason)))
            << responder.boxes.front().text.toStdString();
        EXPECT_FALSE(windows().mainWindow->database()->loaded());
        app::destroyWindows();
    }
    // None of the three unreadable files was moved aside.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.broken-*")}).isEmpty());
}

TEST_F(MainWindowTest, ClientAreaNeverNarrowerThan833WhereTheScreenHasRoom) {
    ASSERT_TRUE(start());
    auto* w = windows().mainWindow;
    const QRect available = w->screen()->availableGeometry();
    const QSize frame = w->frameGeometry().size() - w->geometry().size();
    // The minimum size plus the frame must fit the available area; the max with 1 keeps the bound
    // positive on a degenerate screen.
    EXPECT_LE(w->minimumWidth() + frame.width(), std::max(available.width(), 1));
    EXPECT_LE(w->minimumHeight() + frame.height(), std::max(available.height(), 1));
    const int least = w->minimumWidth();
    // Asking for one pixel less than the minimum is raised to it; the minimum itself and 50 more
    // are kept as asked.
    for (const auto& [asked, expected] : {std::pair{least - 1, least}, std::pair{least, least},
                                          std::pair{least + 50, least + 50}}) {
        w->resize(asked, 700);
        EXPECT_EQ(w->width(), expected) << asked;
    }
    // The three view buttons share the width.
    auto* first = find<QPushButton>(w, "btnodbiorniki");
    auto* third = find<QPushButton>(w, "btnOdczyt");
    // Each view button takes a third of the frame width less 45; for a frame 915 wide that is (915
    // − 45) / 3 = 290.
    EXPECT_EQ(first->width(), (w->frameGeometry().width() - 45) / 3);
    // The third button starts after two buttons and 20 pixels of gaps: 2 × 290 + 20 = 600.
    EXPECT_EQ(third->x(), 2 * first->width() + 20);
}

// 1366 x 768 at 150 % leaves about 911 x 480 logical pixels for a window.
TEST(ScreenFit, MinimumNeverExceedsTheAvailableArea) {
    // The design client size; each case shrinks it only where the screen lacks room.
    const QSize design(833, 605);
    struct Case {
        QRect available;
        QSize expected;
    } cases[] = {
        {QRect(0, 0, 1920, 1040), design},
        {QRect(0, 0, 911, 480), QSize(833, 432)},
        {QRect(0, 0, 800, 600), QSize(784, 552)},
        {QRect(0, 0, 10, 10), QSize(1, 1)},
    };
    // A side that does not fit becomes the available side less the frame: 800 x 600 gives 784 x
    // 552, 480 high gives 432, and 10 x 10 bottoms out at 1 x 1.
    for (const auto& c : cases)
        EXPECT_EQ(app::minimumSizeOnScreen(design, c.available, app::kAssumedFrame), c.expected)
            << c.available.width() << "x" << c.available.height();
}

TEST_F(MainWindowTest, SecondInstanceIsRefused) {
    // The first lock is held for the whole scope, so a second one in the same process must fail.
    app::SingleInstanceLock first;
    ASSERT_TRUE(first.acquired());
    app::SingleInstanceLock second;
    EXPECT_FALSE(second.acquired());
}

TEST_F(MainWindowTest, SecondProgramStartEndsSilently) {
    QProcess running;
    // Runs the built program as a real process, so the lock is held by another process.
    running.setProgram(QStringLiteral(TORVALINK_PROGRAM));
    running.start();
    ASSERT_TRUE(running.waitForStarted());
    // Wait until the first instance holds its lock.
    const QString lock =
        qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/TORVALINK_VELMORA.lock");
    // Waits up to 500 × 10 ms, about five seconds, for the first instance's lock file to appear.
    for (int i = 0; i < 500 && !QFile::exists(lock); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(lock));

    QProcess second;
    second.start(QStringLiteral(TORVALINK_PROGRAM), {});
    // The second instance must end by itself within ten seconds, with code 0 and no error output,
    // while the first one keeps running.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(running.state(), QProcess::Running);
    // The first instance is killed because it never closes by itself.
    running.kill();
    running.waitForFinished();
}

} // namespace
} // namespace torvalink::test
