/*
 * Starts the program in Polish or English through the AppTest fixture and then works its windows
 * by keyboard or checks their buttons. The first test puts focus in each of five tables, leaves
 * with Tab and comes back with Shift+Tab. It then checks that the table has a current row, that
 * the row is selected and that it is scrolled into view. The second test shows every named
 * top-level window that is not a menu or one of Qt's own, including two dialogs built only for the
 * test. In each window, every shown button whose caption has a letter or digit must carry an Alt
 * letter, and no two buttons shown together may share one, on every page of every stacked widget.
 */
#include "app/app_fixture.h"
#include "app/programming_log_window.h"
#include "app/receiver_list_view.h"
#include "offline/offline_editor_tab.h"
#include "offline/transfer_result_dialog.h"
#include "receiver/history_model.h"
#include "receiver/history_range_dialog.h"
#include "receiver/management_window.h"
#include "receiver/monitoring_tab.h"
#include "receiver/online_editor_tab.h"
#include "ui/mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace torvalink::test {
namespace {

using app::windows;

class KeyboardTest : public AppTest {
protected:
    // Both language keys are written before start() reads the settings. The inner scope destroys
    // the QSettings object, which writes its values out before the program opens the same key.
    void startIn(bool english) {
        {
            auto key = programKey();
            key->setValue(QStringLiteral("LNG"), english ? 1 : 0);
            key->setValue(QStringLiteral("anglik"), english ? 1 : 0);
        }
        ASSERT_TRUE(start());
    }

    // Key clicks and focus checks below act on the active window, so the window is shown, raised
    // and activated, and the test fails if it is never exposed or does not become active.
    static void bringUp(QWidget* window) {
        window->show();
        window->raise();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::setActiveWindow(window);
        ASSERT_EQ(QApplication::activeWindow(), window);
    }

    // Every button shown with a caption that has a letter carries one Alt
    // letter, and no two buttons shown together share it.
    static void expectUniqueShownMnemonics(QWidget* window, const std::string& where) {
        // Maps each Alt letter to the caption of the first button that took it, so that a clash
        // can name both buttons.
        QHash<QChar, QString> owners;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // Skips buttons that belong to other windows parented here, Qt's internal buttons,
            // buttons hidden on the current page and captions without an ASCII letter or digit,
            // such as icon-only buttons.
            if (button->window() != window ||
                button->objectName().startsWith(QLatin1String("qt_")) ||
                !button->isVisibleTo(window) ||
                !button->text().contains(QRegularExpression(QStringLiteral("[A-Za-z0-9]"))))
                continue;
            // A null letter means the caption has no Alt letter; that fails the check, and the
            // button is not recorded as an owner.
            const QChar letter = ui::mnemonicOf(button->text());
            EXPECT_FALSE(letter.isNull()) << where << ": " << button->text().toStdString();
            if (letter.isNull())
                continue;
            // QHash::insert then replaces the owner, so a third clash on the same letter is
            // reported against the second button.
            EXPECT_FALSE(owners.contains(letter)) << where << ": " << button->text().toStdString()
                                                  << " and " << owners.value(letter).toStdString();
            owners.insert(letter, button->text());
        }
    }

    // The same on every page of every tab set or view stack of the window.
    static void expectUniqueMnemonics(QWidget* window, const std::string& where) {
        expectUniqueShownMnemonics(window, where);
        // A QTabWidget keeps its pages in a QStackedWidget child, so this loop covers tab pages as
        // well as view stacks.
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
            if (stack->window() != window)
                continue;
            // The page shown on entry is restored after the loop, so later checks and tests find
            // the window as it was.
            const int shown = stack->currentIndex();
            for (int page = 0; page < stack->count(); ++page) {
                stack->setCurrentIndex(page);
                // Each page is checked on its own because isVisibleTo counts only the current
                // page; buttons on different pages may share a letter.
                expectUniqueShownMnemonics(window, where + " page " + std::to_string(page) +
                                                       " of " + stack->objectName().toStdString());
            }
            stack->setCurrentIndex(shown);
        }
    }
};

TEST_F(KeyboardTest, TabLeavesEveryTableAndComingBackShowsTheCurrentRow) {
    startIn(false);
    addReceivers({{"12345678", "Brama"}, {"87654321", "Szlaban"}});
    TransmitterEntry entry;
    entry.serial = "4711";
    entry.data = "01.02.2020 10:00:00";
    // Gives the first receiver one transmitter entry, keyed by its zakodowany value, so that its
    // programming log has a row to select.
    ASSERT_TRUE(db().addTransmitterEntry(db().baza()[0].zakodowany, entry));
    receiver::ManagementWindow* management = windows().managementWindow;
    bringUp(management); // showing it disconnected empties its lists: filled after
    // Each table gets at least one row before the loop, since coming back to an empty table could
    // not produce a valid current index.
    management->onlineEditor()->showTransmitterRecord(
        {.position = 3, .serial = 77, .name = "Brama"});
    management->monitoring()->model()->setEvents(
        {{"10:00, 01-01-2026", 3, "Brama", "1", 1}, {"10:01, 01-01-2026", 4, "Furtka", "2", 2}});
    windows().offlineEditor->setTable({{.serial = 11, .lp = 1}, {.serial = 12, .lp = 2}});

    // The management window's page index picks its table: 0 is the online table, 1 the history
    // table and 2 the offline table.
    struct Case {
        const char* name;
        std::function<QTableView*()> show; // brings the table's window up, returns the table
    };
    const Case cases[] = {
        {"receiver list", [&] { return grid(); }},
        {"programming log",
         [&] {
             // The programming log is opened from the main window with the first receiver
             // selected.
             main()->listView()->selectRow(0);
             find<QPushButton>(main(), "btnHistoria2")->click();
             return find<QTableView>(windows().programmingLogWindow, "JvStringGrid1");
         }},
        {"online table",
         [&] {
             management->PageControl1->setCurrentIndex(0);
             return find<QTableView>(management, "ListView1");
         }},
        {"history table",
         [&] {
             management->PageControl1->setCurrentIndex(1);
             return find<QTableView>(management, "ListView2");
         }},
        {"offline table",
         [&] {
             management->PageControl1->setCurrentIndex(2);
             return find<QTableView>(management, "ListView3");
         }},
    };
    for (const Case& c : cases) {
        QTableView* table = c.show();
        bringUp(table->window());
        table->setFocus(Qt::OtherFocusReason);
        // clear() drops both the selection and the current index, so the checks after Shift+Tab
        // prove that coming back restores a current, selected row.
        table->selectionModel()->clear();
        ASSERT_EQ(QApplication::focusWidget(), table) << c.name;
        // QTableView moves between cells on Tab by default; here Tab must move focus out of the
        // table.
        QTest::keyClick(table, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        EXPECT_NE(next, table) << c.name << ": Tab leaves the table";
        ASSERT_TRUE(next) << c.name;
        // Shift+Tab from whichever widget took focus must lead back to this same table.
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), table) << c.name;
        const QModelIndex current = table->currentIndex();
        ASSERT_TRUE(current.isValid()) << c.name;
        EXPECT_TRUE(table->selectionModel()->isRowSelected(current.row())) << c.name;
        // The current cell's rectangle must overlap the viewport, which means it has been scrolled
        // into view.
        EXPECT_TRUE(table->viewport()->rect().intersects(table->visualRect(current))) << c.name;
        // Only the programming log opens in a window of its own; it is hidden once it has been
        // checked.
        if (table->window() == windows().programmingLogWindow)
            table->window()->hide();
    }
}

TEST_F(KeyboardTest, EveryWindowGivesEachButtonItsOwnAltLetterInBothLanguages) {
    // Each language gets a fresh start, and every window is destroyed at the end of the round.
    for (const bool english : {false, true}) {
        startIn(english);
        const std::string language = english ? "en" : "pl";
        // Dialogs that live only while they are used.
        auto* range = new receiver::HistoryRangeDialog(
            ui::polishOrEnglish(english), QStringLiteral("12345678"), QDate(2026, 12, 15), main());
        // Only windows with a non-empty object name are collected below, so these two dialogs are
        // named in order to be included.
        range->setObjectName(QStringLiteral("HistoryRangeDialog"));
        auto* result = new offline::TransferResultDialog(QStringLiteral("-"), {},
                                                         ui::polishOrEnglish(english), main());
        result->setObjectName(QStringLiteral("TransferResultDialog"));

        QList<QWidget*> ours;
        // Collects named top-level windows other than Qt's own and menus. Requiring at least 14 of
        // them makes a window that is no longer built fail the count.
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->isWindow() && !widget->objectName().isEmpty() &&
                !widget->objectName().startsWith(QLatin1String("qt_")) &&
                !widget->inherits("QMenu"))
                ours.append(widget);
        ASSERT_GE(ours.size(), 14) << language;
        for (QWidget* window : ours) {
            // Each window is shown only for the check and hidden again if it was hidden before, so
            // that showing it does not change later windows' checks.
            const bool shown = window->isVisible();
            window->show();
            expectUniqueMnemonics(window, language + " " + window->objectName().toStdString());
            if (!shown)
                window->hide();
        }
        // The main window's texts change with the language while it is open.
        main()->wczytaj_jezyk(english ? QStringLiteral("pl") : QStringLiteral("en"));
        // The main window is checked again after it switches to the other language while running,
        // which catches letters that clash only after the texts are replaced.
        expectUniqueMnemonics(main(), language + " after a change of language");
        app::destroyWindows();
    }
}

} // namespace
} // namespace torvalink::test
