/*
 * Tests the main window's receiver list through its widgets, which are found by object name. Rows
 * come from rows(), shownColumn() and grid() of AppTest, and the receivers stored in the database
 * come from db().baza(). The tests cover the empty list and adding in AddReceiverDialog with its
 * checks. They also cover deleting and adding back, the search timer and header sorting, and
 * descriptions that survive rebuilds and ask before they are lost. The last tests check header
 * clicks that do not sort, Tab focus, and the double-click that opens the programming view.
 * Question boxes take their answers from responder.answers.
 */
#include "app/add_receiver_dialog.h"
#include "app/app_fixture.h"
#include "app/main_window_panels.h"
#include "app/receiver_list_view.h"
#include "database/database_fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace torvalink::test {
namespace {

using app::windows;

// Fixture that starts the app with an empty database. Each test adds the receivers it needs.
class ReceiverListTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(start());
    }

    // The key event is sent straight to the grid, so Delete is handled even without keyboard
    // focus.
    void pressDelete() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(grid(), &press);
    }

    // Adds through AddReceiverDialog without its event loop.
    void addInDialog(const QString& numer, const QString& opis) {
        // The dialog stays open after a click on Button1, so one modal session can try several
        // adds in a row.
        find<QLineEdit>(windows().addReceiverDialog, "Edit1")->setText(numer);
        find<QPlainTextEdit>(windows().addReceiverDialog, "Memo1")->setPlainText(opis);
        find<QPushButton>(windows().addReceiverDialog, "Button1")->click();
    }
};

TEST_F(ReceiverListTest, EmptyDatabaseShowsOneEmptyRowThatCannotBeEditedOrDeleted) {
    // An empty database still shows one row of four empty cells. Panel2 and the save button stay
    // disabled.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], std::vector<std::string>(4));
    EXPECT_FALSE(find<QWidget>(main(), "Panel2")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(main(), "btnZapiszUwagi")->isEnabled());
    // Both the Delete key and the delete button must ignore the empty row without asking.
    pressDelete();
    find<QPushButton>(main(), "btnUsunOdbiornik")->click();
    EXPECT_TRUE(responder.boxes.isEmpty()) << "nothing is asked about the empty row";
}

TEST_F(ReceiverListTest, AddDialogWarnsFirstRefusesAndStaysOpenAfterAnAdd) {
    QStringList seen;
    bool openAfterAdd = false;
    whenModalOpens([&](QWidget* dialog) {
        // "1234567" has seven digits and is refused with Knumerkr. The refused number stays in
        // Edit1.
        addInDialog(QStringLiteral("1234567"), QStringLiteral("za krótki"));
        seen << find<QLineEdit>(dialog, "Edit1")->text(); // kept after a refusal
        addInDialog(QStringLiteral("12345678"), QStringLiteral("Brama"));
        seen << find<QLineEdit>(dialog, "Edit1")->text(); // cleared after an add
        openAfterAdd = dialog->isVisible();
        // Adding the same eight-digit number a second time is refused with a Knumjest warning.
        // Button2 then closes the dialog so the modal call returns.
        addInDialog(QStringLiteral("12345678"), QStringLiteral("drugi raz"));
        find<QPushButton>(dialog, "Button2")->click();
    });
    find<QPushButton>(main(), "btnDodajOdbiornik")->click();

    // The three boxes are the warning when the dialog opens, the too-short refusal and the
    // duplicate refusal.
    ASSERT_EQ(responder.boxes.size(), 3);
    EXPECT_TRUE(responder.boxes[0].text.startsWith(QStringLiteral("Uwaga! Wszystkie odbiorniki")));
    EXPECT_EQ(responder.boxes[1].text, main()->text("Knumerkr"));
    EXPECT_EQ(responder.boxes[2].text, main()->text("Knumjest"));
    EXPECT_EQ(responder.boxes[2].icon, ui::BoxIcon::Warning);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1234567"), QString()}));
    EXPECT_TRUE(openAfterAdd);
    ASSERT_EQ(db().baza().size(), 1u);
    EXPECT_EQ(shownColumn(1), std::vector<std::string>{"12345678"});
    EXPECT_EQ(find<QLineEdit>(main(), "edtNumerOdbiornika")->text(), QStringLiteral("12345678"));
}

TEST_F(ReceiverListTest, DeletingTheLastReceiverAndAddingItAgainRevivesItsHistory) {
    addReceivers({{"12345678", "stary opis"}});
    ASSERT_TRUE(db().addTransmitterEntry(db().baza()[0].zakodowany, sampleEntry("4711")));
    main()->listView()->selectRow(0);

    // The first Delete is answered No and leaves the receiver. The second is answered Yes.
    responder.answers = {false};
    pressDelete();
    EXPECT_EQ(shownColumn(1), std::vector<std::string>{"12345678"}) << "No changes nothing";
    responder.answers = {true};
    pressDelete();
    EXPECT_EQ(responder.boxes.back().text, main()->text("Kczyus"));
    EXPECT_EQ(responder.boxes.back().icon, ui::BoxIcon::Question);
    // The question has No as its default, so a stray Enter keeps the receiver.
    EXPECT_TRUE(responder.boxes.back().noIsDefault) << "Enter must not delete";
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], std::vector<std::string>(4)) << "one empty row, no running number";
    EXPECT_FALSE(find<QWidget>(main(), "Panel2")->isEnabled());

    addInDialog(QStringLiteral("12345678"), QStringLiteral("nowy opis"));
    // Adding the deleted number again revives the same element: jest is true again and its one
    // transmitter entry is still there, while the description becomes the new one.
    ASSERT_EQ(db().baza().size(), 1u) << "the same element comes back";
    EXPECT_TRUE(db().baza()[0].jest);
    EXPECT_EQ(db().entries(db().baza()[0].zakodowany).size(), 1u);
    EXPECT_EQ(rows()[0], (std::vector<std::string>{"1", "12345678", "nowy opis", ""}));
}

TEST_F(ReceiverListTest, SearchRebuildsAfterThePauseAndHeadersSort) {
    addReceivers({{"00000010", "Brama abd"}, {"00000009", "brama ABC"}, {"00000100", "Szlaban"}});
    // Numbers sort as eight-digit text, so 00000009 comes before 00000010.
    EXPECT_EQ(shownColumn(1), (std::vector<std::string>{"00000009", "00000010", "00000100"}));
    EXPECT_EQ(shownColumn(0), (std::vector<std::string>{"1", "2", "3"}));

    auto* timer = find<QTimer>(main(), "Timer_Sort_unit2");
    for (const QChar c : QStringLiteral("aBc"))
        find<QLineEdit>(main(), "JvEdit_Szukaj")->insert(c);
    // QLineEdit::insert only restarts the 300 ms timer. The list is rebuilt when the timer fires,
    // and then the timer is no longer running.
    EXPECT_EQ(rows().size(), 3u) << "nothing is rebuilt while typing";
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 300);
    ASSERT_TRUE(ui::processEventsUntil([&] { return rows().size() == 1; }, 2000));
    // "aBc" matches only "brama ABC": the case is ignored, and "Brama abd" does not contain "abc".
    EXPECT_EQ(shownColumn(1), std::vector<std::string>{"00000009"});
    EXPECT_FALSE(timer->isActive());
    find<QLineEdit>(main(), "JvEdit_Szukaj")->clear();
    ASSERT_TRUE(ui::processEventsUntil([&] { return rows().size() == 3; }, 2000));

    QHeaderView* header = grid()->horizontalHeader();
    const struct {
        int column;
        std::size_t shown;
        std::vector<std::string> expected;
    } clicks[] = {
        {1, 1, {"00000100", "00000010", "00000009"}},  // same column: descending
        {2, 2, {"brama ABC", "Brama abd", "Szlaban"}}, // other column: ascending
        {0, 2, {"brama ABC", "Brama abd", "Szlaban"}}, // running number: no effect
        {2, 2, {"Szlaban", "Brama abd", "brama ABC"}},
    };
    for (const auto& click : clicks) {
        emit header->sectionClicked(click.column);
        EXPECT_EQ(shownColumn(click.shown), click.expected) << click.column;
        EXPECT_EQ(shownColumn(0), (std::vector<std::string>{"1", "2", "3"}));
    }
}

TEST_F(ReceiverListTest, DescriptionChangeKeepsTheRowChosen) {
    addReceivers({{"00000001", "a"}, {"00000002", "b"}});
    main()->listView()->selectRow(1);
    EXPECT_TRUE(find<QWidget>(main(), "Panel2")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(main(), "btnHistoria2")->isEnabled());
    find<QLineEdit>(main(), "edtOpisOdbiornika")->setText(QStringLiteral("Brama @ wjazd"));
    // Saving the description keeps row 1 current and shows the new text in column 2 without any
    // box.
    find<QPushButton>(main(), "btnZapiszUwagi")->click();
    EXPECT_EQ(db().baza()[1].opis, "Brama @ wjazd");
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    EXPECT_EQ(rows()[1][2], "Brama @ wjazd");
    EXPECT_TRUE(responder.boxes.isEmpty())
        << responder.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReceiverListTest, RebuildKeepsTheChosenReceiverAndItsUnsavedDescription) {
    addReceivers({{"00000001", "c"}, {"00000002", "a"}, {"00000003", "b"}});
    main()->listView()->selectRow(0);
    auto* opis = find<QLineEdit>(main(), "edtOpisOdbiornika");
    opis->selectAll();
    QTest::keyClicks(opis, QStringLiteral("Brama nowa"));

    // Sorting by description moves the receiver to the last row.
    emit grid()->horizontalHeader()->sectionClicked(2);
    ASSERT_EQ(shownColumn(1), (std::vector<std::string>{"00000002", "00000003", "00000001"}));
    EXPECT_EQ(grid()->currentIndex().row(), 2);
    EXPECT_EQ(find<QLineEdit>(main(), "edtNumerOdbiornika")->text(), QStringLiteral("00000001"));
    EXPECT_EQ(opis->text(), QStringLiteral("Brama nowa")) << "the edit survives the rebuild";
    EXPECT_TRUE(responder.boxes.isEmpty());

    // Choosing another receiver asks; No drops the edit, Yes saves it.
    for (const bool save : {false, true}) {
        // Row 2 is 00000001 in both rounds, because a refused save leaves "c", which still sorts
        // last.
        main()->listView()->selectRow(2);
        opis->selectAll();
        QTest::keyClicks(opis, QStringLiteral("Brama nowa"));
        responder.answers = {save};
        // The question names the receiver whose edit would be lost. The number field already shows
        // the newly chosen 00000002.
        grid()->setCurrentIndex(grid()->model()->index(0, 1));
        ASSERT_FALSE(responder.boxes.isEmpty());
        EXPECT_TRUE(responder.boxes.back().text.contains(QStringLiteral("00000001")));
        EXPECT_EQ(find<QLineEdit>(main(), "edtNumerOdbiornika")->text(),
                  QStringLiteral("00000002"));
        // With Yes, the save happens only after the grid has moved, so the test waits for the
        // stored value instead of reading it at once.
        if (save) { // the save runs once the grid has changed its row
            EXPECT_TRUE(
                ui::processEventsUntil([&] { return db().baza()[0].opis == "Brama nowa"; }, 2000));
        } else {
            EXPECT_EQ(db().baza()[0].opis, "c");
        }
    }
    EXPECT_EQ(find<QLineEdit>(main(), "edtNumerOdbiornika")->text(), QStringLiteral("00000002"))
        << "the rebuild after the save keeps the new choice";
}

TEST_F(ReceiverListTest, HeaderArrowStaysOnTheSortedColumnAndTabLeavesTheGrid) {
    addReceivers({{"00000001", "b"}, {"00000002", "a"}});
    main()->show();
    QHeaderView* header = grid()->horizontalHeader();
    // Clicks on column 0 (running number) and column 3 leave the sort indicator on column 1,
    // ascending.
    for (const int column : {0, 3}) {
        const QPoint inside(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
        EXPECT_EQ(header->sortIndicatorSection(), 1) << column;
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << column;
    }
    EXPECT_EQ(shownColumn(1), (std::vector<std::string>{"00000001", "00000002"}));

    QApplication::setActiveWindow(main());
    grid()->setFocus();
    ASSERT_TRUE(ui::processEventsUntil([&] { return grid()->hasFocus(); }, 2000));
    const QModelIndex before = grid()->currentIndex();
    // Tab moves focus to the next control instead of to the next cell, so the current index stays
    // the same.
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_FALSE(grid()->hasFocus()) << "Tab goes on to the next control";
    EXPECT_EQ(grid()->currentIndex(), before);
}

TEST_F(ReceiverListTest, DoubleClickOpensTheProgrammingViewWithTheReceiverChosen) {
    addReceivers({{"00000001", "pierwszy"}, {"00000002", "drugi"}});
    // Row -1 stands for the header row, and a double-click there keeps the view on Panel1.
    main()->listView()->grdOdbiornikiDblClick(-1); // the header row
    auto* views = find<QStackedWidget>(main(), "pnlWidok");
    EXPECT_EQ(views->currentWidget()->objectName(), QStringLiteral("Panel1"));

    main()->listView()->selectRow(1);
    // A double-click on a receiver row switches pnlWidok to panel4 and checks btnProgramowanie.
    // The combo shows "number : description" for the chosen receiver.
    emit grid()->doubleClicked(grid()->model()->index(1, 1));
    EXPECT_EQ(views->currentWidget()->objectName(), QStringLiteral("panel4"));
    EXPECT_TRUE(find<QPushButton>(main(), "btnProgramowanie")->isChecked());
    EXPECT_EQ(find<QComboBox>(main(), "comNrOdbiornika")->currentText(),
              QStringLiteral("00000002 : drugi"));
    // Timer5 of the programming view puts the description in.
    auto* description = find<QLineEdit>(main(), "edtOpis");
    EXPECT_TRUE(ui::processEventsUntil(
        [&] { return description->text() == QStringLiteral("drugi"); }, 2000));
}

} // namespace
} // namespace torvalink::test
