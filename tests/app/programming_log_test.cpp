/*
 * Tests the programming log window by driving its widgets, which are found by object name. They
 * read the grid's rows through its StringGridModel, the stored data through db(), and the boxes
 * and file prompts through the responder fixture. SetUp adds two receivers and three transmitter
 * entries under the first receiver in db().baza(). Every test opens the log from the main list,
 * usually for row 0. Before an action that asks a question, a test sets responder.answers, and
 * afterwards it inspects responder.boxes or responder.files.
 */
#include "app/app_fixture.h"
#include "app/programming_log_window.h"
#include "app/receiver_list_view.h"
#include "common/atomic_file.h"
#include "database/database_fixtures.h"
#include "programmer/programming_view.h"
#include "ui/entry_date.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

namespace torvalink::test {
namespace {

using app::windows;

// Fixture whose helpers give short access to the log window, its grid, the row cells and the note
// stored in the database for a serial.
class ProgrammingLogTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(start());
        // Only the first receiver gets entries below, so the log of 87654321 stays empty for the
        // no-transmitter test.
        addReceivers({{"12345678", "Brama główna"}, {"87654321", "Szlaban"}});
        // Three entries whose dates sort differently as text and as dates.
        addEntry("4711", QDateTime({2020, 1, 31}, {8, 0, 0}), "pilot pana Nowaka");
        // Newest first, the order is 815 (2021), then 4711 (2020), then 99 (2019). kr "1" is the
        // only difference that gives 815 another text in column 2 than the other two rows.
        addEntry("815", QDateTime({2021, 1, 2}, {8, 0, 0}), "zapasowy", "1");
        // Entry 99 keeps kr "2" but has kb "-1" and all-zero selectors. The tests treat it as the
        // wired entry.
        addEntry("99", QDateTime({2019, 12, 1}, {23, 59, 59}), "", "2", "-1",
                 {"0", "0", "0", "0", "0", "0", "0", "0"});
    }

    // Builds on sampleEntry, so any field not overridden here comes from that fixture. The default
    // selectors 4,3,2,1,2,4,6,8 are the values the preview and programming tests trace.
    void addEntry(const std::string& serial, const QDateTime& when, const std::string& note,
                  const std::string& kr = "2", const std::string& kb = "0",
                  std::array<std::string, 8> cb = {"4", "3", "2", "1", "2", "4", "6", "8"}) {
        TransmitterEntry e = sampleEntry(serial, note);
        e.kr = kr;
        e.kb = kb;
        e.cb = cb;
        // The date is stored as the text ui::entryDateText produces, so the log has to parse its
        // own format back to order by real dates.
        e.data = ui::entryDateText(when).toStdString();
        // ASSERT_TRUE in a void helper returns only from the helper, not from SetUp.
        ASSERT_TRUE(db().addTransmitterEntry(db().baza()[0].zakodowany, e));
    }

    app::ProgrammingLogWindow* log() { return windows().programmingLogWindow; }
    QTableView* logGrid() { return find<QTableView>(log(), "JvStringGrid1"); }
    // The static_cast relies on the grid's model being a StringGridModel. Each row is a vector of
    // cell strings indexed by column.
    const std::vector<app::StringGridModel::Row>& logRows() {
        return static_cast<app::StringGridModel*>(logGrid()->model())->rows();
    }
    // Collects one column in the order the grid currently shows, so sort checks compare whole
    // columns.
    std::vector<std::string> logColumn(std::size_t column) {
        std::vector<std::string> values;
        for (const auto& row : logRows())
            values.push_back(row[column]);
        return values;
    }
    // Selects a receiver in the main list and clicks btnHistoria2. With the default 0 this opens
    // the log of 12345678, which has all three entries.
    void openFromList(int receiverRow = 0) {
        main()->listView()->selectRow(receiverRow);
        find<QPushButton>(main(), "btnHistoria2")->click();
        ASSERT_TRUE(log()->isVisible());
    }
    // Setting the current index on column 1 goes through the same row-change handling as a click,
    // including the offer to save a typed note.
    void chooseRow(int row) { logGrid()->setCurrentIndex(logGrid()->model()->index(row, 1)); }
    QString field(const char* name) { return find<QLineEdit>(log(), name)->text(); }
    // Reads the note from the database rather than the window, so a test sees only what was really
    // saved. An unknown serial gives an empty string.
    QString note(const std::string& serial) {
        for (const TransmitterEntry& e : db().entries(db().baza()[0].zakodowany))
            if (e.serial == serial)
                return QString::fromStdString(e.note);
        return {};
    }
};

// Newest first, running numbers are 1..3 whatever the order. With no entry chosen, the label shows
// "-" and both Panel4 and Button3 are disabled.
TEST_F(ProgrammingLogTest, OpensFromTheListNewestFirstWithNothingChosen) {
    openFromList();
    EXPECT_FALSE(log()->isModal());
    EXPECT_EQ(log()->windowTitle(), main()->text("Sop") + QStringLiteral(" 12345678"));
    EXPECT_EQ(logColumn(3), (std::vector<std::string>{"815", "4711", "99"}));
    EXPECT_EQ(logColumn(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(logColumn(2),
              (std::vector<std::string>{main()->text("Spwolna").toStdString(), "17", "17"}));
    EXPECT_EQ(logColumn(4)[2], main()->text("Sn").toStdString());
    EXPECT_EQ(find<QLabel>(log(), "lblAx1")->text(), QStringLiteral("A x1: -"));
    EXPECT_FALSE(find<QWidget>(log(), "Panel4")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(log(), "Button3")->isEnabled())
        << "programming again needs a chosen entry";

    // Header clicks: the date column reverses, another column starts ascending.
    logGrid()->horizontalHeader()->sectionClicked(1);
    // Sorting by the date column gives 99, 4711, 815, which is oldest first by real date.
    EXPECT_EQ(logColumn(3), (std::vector<std::string>{"99", "4711", "815"}));
    logGrid()->horizontalHeader()->sectionClicked(3);
    // Sorting by serial orders the serials as numbers (99 < 815 < 4711), not as text, where "4711"
    // would come first.
    EXPECT_EQ(logColumn(3), (std::vector<std::string>{"99", "815", "4711"}));

    // Opening again starts from the newest first.
    log()->hide();
    // The header sort chosen earlier is not kept: a reopened log is back to newest first.
    openFromList();
    EXPECT_EQ(logColumn(3), (std::vector<std::string>{"815", "4711", "99"}));
}

TEST_F(ProgrammingLogTest, ChoosingAnEntryShowsItsPreviewAndNote) {
    openFromList();
    // The preview shows the first four selectors reversed in e1..e4 (4,3,2,1 becomes 1,2,3,4) and
    // the next four as stored in e5..e8. In these entries e9..e12 read 1,2,3,4.
    chooseRow(1); // 4711, wireless 4,3,2,1 / 2,4,6,8
    EXPECT_EQ(find<QLabel>(log(), "lblAx1")->text(), QStringLiteral("A x1: "));
    QStringList preview;
    for (const char* name :
         {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e10", "e11", "e12"})
        preview << field(name);
    EXPECT_EQ(preview.join(u','), QStringLiteral("1,2,3,4,2,4,6,8,1,2,3,4"));
    EXPECT_EQ(field("Edit2"), QStringLiteral("pilot pana Nowaka"));
    EXPECT_TRUE(find<QWidget>(log(), "Panel4")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(log(), "Button3")->isEnabled());

    // For the all-zero entry 99, e1 and e8 show X while e9..e12 still read 1,2,3,4.
    chooseRow(2); // 99, wired of zeros
    preview.clear();
    for (const char* name : {"e1", "e8", "e9", "e10", "e11", "e12"})
        preview << field(name);
    EXPECT_EQ(preview.join(u','), QStringLiteral("X,X,1,2,3,4"));
}

TEST_F(ProgrammingLogTest, ReceiverWithoutTransmittersShowsOneEmptyRowAndDisablesTheGrid) {
    // The main list is sorted by number, so row 1 is 87654321, which has no entries.
    openFromList(1); // list sorted by number: 12345678, 87654321
    ASSERT_EQ(log()->numer(), QStringLiteral("87654321"));
    ASSERT_EQ(logRows().size(), 1u);
    // The log still shows one row, made of kLogColumns empty cells, and the grid is disabled so it
    // cannot be chosen.
    EXPECT_EQ(logRows()[0], std::vector<std::string>(kLogColumns));
    EXPECT_FALSE(logGrid()->isEnabled());
    EXPECT_FALSE(find<QWidget>(log(), "Panel4")->isEnabled());
    EXPECT_TRUE(field("Edit2").isEmpty());
}

// The search field is limited to 25 characters. Typed text only reloads once the 300 ms timer runs
// out, and the 2000 ms wait leaves room for that. "NOWAK" in capitals still finds 4711 through its
// note, so the match ignores case.
TEST_F(ProgrammingLogTest, SearchReloadsAfterTypingPauses) {
    openFromList();
    auto* search = find<QLineEdit>(log(), "JvEdit_Szukaj2");
    EXPECT_EQ(search->maxLength(), 25);
    QTest::keyClicks(search, QStringLiteral("NOWAK"));
    EXPECT_EQ(logRows().size(), 3u) << "nothing before the pause";
    auto* timer = log()->findChild<QTimer*>(QStringLiteral("Timer_szukaj_unit9"));
    EXPECT_EQ(timer->interval(), 300);
    ASSERT_TRUE(ui::processEventsUntil([&] { return logRows().size() == 1; }, 2000));
    EXPECT_EQ(logColumn(3), std::vector<std::string>{"4711"});

    search->setText(QStringLiteral("brak takiego"));
    // Return reloads at once and stops the pending timer. A search with no match leaves one row
    // that is not an entry row.
    QTest::keyClick(search, Qt::Key_Return); // at once, and no note is saved
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(logRows().size(), 1u);
    EXPECT_FALSE(isEntryRow(logRows()[0]));
}

TEST_F(ProgrammingLogTest, SavedNoteIsScrambledInTheFileAndTheRowStaysChosen) {
    openFromList();
    // The notes of rows 0, 1 and 2 are "zapasowy", "pilot…" and "" before the sort. Ascending by
    // note puts 4711 ("pilot…") in the middle, at row 1.
    logGrid()->horizontalHeader()->sectionClicked(5); // by note: the row moves when it changes
    chooseRow(1);
    ASSERT_EQ(logRows()[1][3], "4711");
    auto* edit = find<QLineEdit>(log(), "Edit2");
    edit->setText(QStringLiteral("żółta brama"));
    find<QPushButton>(log(), "btnZapiszUwagi")->click();

    EXPECT_EQ(note("4711"), QStringLiteral("żółta brama"));
    // The new text is stored, yet "brama" never appears in the raw database file, so notes are
    // written scrambled.
    EXPECT_EQ(readWholeFile(db().DBfile()).value().find("brama"), std::string::npos);
    const int row = logGrid()->currentIndex().row();
    // "żółta brama" sorts after "zapasowy", so after the reload 4711 moves from row 1 to row 2 and
    // stays both current and selected.
    ASSERT_EQ(row, 2) << "sorted by note, the changed entry comes last";
    EXPECT_EQ(logRows()[2][3], "4711");
    EXPECT_EQ(logRows()[2][5], "żółta brama");
    EXPECT_TRUE(logGrid()->selectionModel()->isRowSelected(2));
    EXPECT_EQ(log()->focusWidget(), edit) << "the focus returns to the note";
}

TEST_F(ProgrammingLogTest, NoteThatCannotBeSavedIsReportedAndStaysInTheField) {
    openFromList();
    chooseRow(1);
    const std::filesystem::path file = db().DBfile();
    const std::string before = readWholeFile(file).value();
    // A directory put where the database file should be makes every write fail. The error box must
    // name that path.
    const auto blocked = file.parent_path() / "blocked.xml";
    std::filesystem::create_directory(blocked);
    db().setDBfile(blocked);
    auto* edit = find<QLineEdit>(log(), "Edit2");
    QTest::keyClicks(edit, QStringLiteral(" nowa"));
    find<QPushButton>(log(), "btnZapiszUwagi")->click();
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes[0].icon, ui::BoxIcon::Error);
    EXPECT_TRUE(responder.boxes[0].text.contains(QStringLiteral("blocked.xml")));
    // After the refusal, neither the stored note nor the file bytes change, but the typed text
    // stays in the field.
    EXPECT_EQ(note("4711"), QStringLiteral("pilot pana Nowaka"));
    EXPECT_EQ(readWholeFile(file).value(), before);
    EXPECT_EQ(edit->text(), QStringLiteral("pilot pana Nowaka nowa"));

    // Saved on the way to another row and refused again: back to its entry, text kept.
    responder.answers = {true};
    // Moving to row 0 asks first, which is box 1. The queued Yes tries to save and fails, which is
    // box 2. The grid then returns to row 1 after the event loop runs, which is why the test waits
    // for it.
    chooseRow(0);
    ASSERT_EQ(responder.boxes.size(), 3);
    EXPECT_TRUE(responder.boxes[1].question);
    EXPECT_EQ(responder.boxes[2].icon, ui::BoxIcon::Error);
    ASSERT_TRUE(ui::processEventsUntil([&] { return logGrid()->currentIndex().row() == 1; }, 2000));
    EXPECT_EQ(edit->text(), QStringLiteral("pilot pana Nowaka nowa"));
    // The field stays modified, so the kept text still counts as unsaved and will be offered
    // again.
    EXPECT_TRUE(edit->isModified());

    // Once the file can be written, the kept note is saved as typed.
    db().setDBfile(file);
    find<QPushButton>(log(), "btnZapiszUwagi")->click();
    EXPECT_EQ(note("4711"), QStringLiteral("pilot pana Nowaka nowa"));
}

// Each of the five ways of leaving an entry must ask exactly once, and with Yes must save the
// typed text.
TEST_F(ProgrammingLogTest, TypedNoteIsOfferedForSavingBeforeAnythingDropsIt) {
    auto* search = find<QLineEdit>(log(), "JvEdit_Szukaj2");
    auto* edit = find<QLineEdit>(log(), "Edit2");
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"another row", [&] { chooseRow(0); }},
        {"a search that hides the entry",
         [&] {
             // "zapasowy" matches only 815, so this reload drops 4711 from the grid.
             search->setText(QStringLiteral("zapasowy"));
             QTest::keyClick(search, Qt::Key_Return);
         }},
        {"Zamknij", [&] { find<QPushButton>(log(), "Button1")->click(); }},
        {"Escape", [&] { QTest::keyClick(edit, Qt::Key_Escape); }},
        {"opening for another receiver", [&] { openFromList(1); }},
    };
    // expected gains one "+" per case, because each Yes saves and the next case starts from that
    // stored note.
    QString expected = note("4711");
    for (const Case& c : cases) {
        openFromList();
        chooseRow(1); // 4711
        ASSERT_EQ(edit->text(), expected) << c.name;
        QTest::keyClicks(edit, QStringLiteral("+"));
        expected += u'+';
        responder.boxes.clear();
        responder.answers = {true};
        c.leave();
        ASSERT_EQ(responder.boxes.size(), 1) << c.name;
        EXPECT_TRUE(responder.boxes[0].question) << c.name;
        EXPECT_EQ(note("4711"), expected) << c.name;
    }

    // A reload that shows the same entry keeps the typing without a word;
    // No lets it go.
    openFromList();
    chooseRow(1);
    QTest::keyClicks(edit, QStringLiteral("!"));
    search->setText(QStringLiteral("4711"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(edit->text(), expected + u'!');
    responder.boxes.clear();
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    // With no queued answer left, the question gets No. The note is not saved and the field
    // switches to 815's note.
    chooseRow(0); // answered No
    EXPECT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(note("4711"), expected);
    EXPECT_EQ(edit->text(), QStringLiteral("zapasowy"));
}

TEST_F(ProgrammingLogTest, ProgrammingAgainFromTheListFillsTheProgrammingView) {
    programmer::ProgrammingView* view = main()->programmingView();
    openFromList();
    // With no row chosen, Button3 neither closes the log nor hands anything to the programming
    // view.
    find<QPushButton>(log(), "Button3")->click();
    EXPECT_TRUE(log()->isVisible()) << "nothing chosen: nothing happens";
    EXPECT_FALSE(view->odczytano_pil());

    chooseRow(1); // 4711: positioned, wireless
    // Through the window, as a person double-clicks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(log()));
    // A real double-click on the window over cell (1, 2), and not a direct slot call, is what
    // hands the entry over.
    const QRect cell = logGrid()->visualRect(logGrid()->model()->index(1, 2));
    QTest::mouseDClick(log()->windowHandle(), Qt::LeftButton, {},
                       logGrid()->viewport()->mapTo(log(), cell.center()));
    EXPECT_FALSE(log()->isVisible());
    EXPECT_TRUE(view->widget()->isVisible());
    const programmer::ProgrammingForm form = view->form();
    EXPECT_EQ(form.kindIndex, programmer::kKindIndexWithPosition);
    EXPECT_EQ(form.receiverNumber, "12345678");
    EXPECT_EQ(form.position, 17);
    // The programming form gets the selectors in stored order, not in the reversed order of the
    // preview.
    EXPECT_EQ(form.selectors, (programmer::EntrySelectors{4, 3, 2, 1, 2, 4, 6, 8}));
    ASSERT_TRUE(view->odczytano_pil());
    EXPECT_EQ(view->odczyt_odb().numer_odbiornika, 12345678u);
    // The serial is split into bytes: 4711 = 18·256 + 103, so numer_seryjny5 is 103 and
    // numer_seryjny4 is 18.
    EXPECT_EQ(view->odczyt_odb().numer_seryjny5, 4711 & 0xFF);
    EXPECT_EQ(view->odczyt_odb().numer_seryjny4, 4711 >> 8);
}

TEST_F(ProgrammingLogTest, OpensModalFromTheProgrammingViewAndHandsAWiredEntryBack) {
    programmer::ProgrammingView* view = main()->programmingView();
    view->chooseReceiver(QStringLiteral("12345678"));
    bool modal = false;
    // The log opens modally from the programming view, so the checks run in the callback, inside
    // that modal call.
    whenModalOpens([&](QWidget* dialog) {
        modal = dialog == log() && log()->isModal();
        chooseRow(2); // 99: wired, all gaps 0
        find<QPushButton>(log(), "Button3")->click();
    });
    find<QPushButton>(main(), "btnHistoria")->click();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(log()->isVisible());
    // Entry 99 stores only zeros, yet the form's first four selectors are 4,3,2,1 and only the
    // last four are zeros.
    EXPECT_EQ(view->form().selectors, (programmer::EntrySelectors{4, 3, 2, 1, 0, 0, 0, 0}));
    // 99 fits in one byte, so numer_seryjny5 holds the whole serial.
    EXPECT_EQ(view->odczyt_odb().numer_seryjny5, 99);
}

TEST_F(ProgrammingLogTest, ExportsTheShownRowsAsCsvUnderAProposedName) {
    openFromList();
    auto* search = find<QLineEdit>(log(), "JvEdit_Szukaj2");
    search->setText(QStringLiteral("4711"));
    QTest::keyClick(search, Qt::Key_Return);
    // Typed without its extension: the file gets it.
    const QString target = QDir(dataFolder()).filePath(QStringLiteral("eksport.csv"));
    responder.fileNames.push_back(QDir(dataFolder()).filePath(QStringLiteral("eksport")));
    find<QPushButton>(log(), "btnEksportCsv")->click();

    ASSERT_EQ(responder.files.size(), 1);
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(responder.files[0].save);
    // The proposed name is historia_<receiver number>_<today as yyyy-MM-dd>.csv.
    EXPECT_TRUE(responder.files[0].proposed.endsWith(
        QStringLiteral("historia_12345678_%1.csv")
            .arg(today.toString(QStringLiteral("yyyy-MM-dd")))))
        << responder.files[0].proposed.toStdString();
    const std::string csv = readWholeFile(target.toStdString()).value();
    // The CSV starts with a UTF-8 byte order mark, then the "Slp" header text, and uses ";" as its
    // separator.
    const std::string header = "\xEF\xBB\xBF" + main()->text("Slp").toStdString() + ";";
    EXPECT_EQ(csv.rfind(header, 0), 0u) << csv;
    EXPECT_NE(csv.find(";4711;"), std::string::npos);
    // Only the rows the search left in the grid are exported.
    EXPECT_EQ(csv.find(";815;"), std::string::npos) << "only the shown rows";
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes[0].icon, ui::BoxIcon::Information);
    EXPECT_TRUE(responder.boxes[0].text.contains(QDir::toNativeSeparators(target)));

    // The same name again: the file under the added extension is replaced only on Yes.
    responder.fileNames.push_back(QDir(dataFolder()).filePath(QStringLiteral("eksport")));
    search->setText(QString());
    QTest::keyClick(search, Qt::Key_Return);
    find<QPushButton>(log(), "btnEksportCsv")->click();
    ASSERT_EQ(responder.boxes.size(), 2);
    EXPECT_TRUE(responder.boxes[1].noIsDefault);
    EXPECT_EQ(readWholeFile(target.toStdString()).value(), csv) << "No keeps the file";
    // The next save prompt starts in the folder used last.
    EXPECT_TRUE(responder.files[1].proposed.startsWith(dataFolder())) << "the folder used last";
}

TEST_F(ProgrammingLogTest, PrintsTheListIntoAPdf) {
    openFromList();
    // No print file is queued, so the print is cancelled and nothing is written or reported.
    find<QPushButton>(log(), "btnDrukuj")->click(); // cancelled: nothing
    const QString pdf = QDir(dataFolder()).filePath(QStringLiteral("historia.pdf"));
    responder.printFiles.push_back(pdf);
    find<QPushButton>(log(), "btnDrukuj")->click();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A real PDF starts with "%PDF-". The size check makes sure the list was actually drawn into
    // it.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_GT(file.size(), 1000);
    EXPECT_TRUE(responder.boxes.isEmpty());
}

} // namespace
} // namespace torvalink::test
