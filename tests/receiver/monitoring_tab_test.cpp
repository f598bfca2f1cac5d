/*
 * Exercises MonitoringTab through the GUI fixture, with each test building a tab over a
 * HistoryStore in the fixture's data folder. The store's clock returns the fixture's `now`, so a
 * test moves time by assigning to it. A fatal QAbstractItemModelTester watches the tab's model for
 * the whole test. Tests feed events the way a connected receiver would. They then check model
 * columns, day files on disk, prompts, message boxes and save dialogs recorded by the fixture's
 * responder, and exported CSV files.
 */
#include "common/atomic_file.h"
#include "receiver/history_model.h"
#include "receiver/history_range_dialog.h"
#include "receiver/monitoring_tab.h"
#include "support/gui_fixture.h"

#include <QAbstractItemModelTester>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <fstream>

namespace torvalink::receiver {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

class MonitoringTabTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        folder = fs::path(dataFolder().toStdString()) / "Velmora" / "Torvalink_BT";
        // The clock lambda reads `now` on every call, so a later assignment such as `now.day = 16`
        // moves the store onto another day.
        tab = std::make_unique<MonitoringTab>(HistoryStore(folder, [this] { return now; }));
        modelTester = std::make_unique<QAbstractItemModelTester>(
            tab->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // The tester observes the model the tab owns, so it is reset before the tab; the other order
    // would leave it watching a destroyed model.
    void TearDown() override {
        modelTester.reset();
        tab.reset();
        GuiTest::TearDown();
    }

    void connectReceiver() {
        ReceiverInfo info;
        // Seven digits here are shown and stored zero-padded to eight, as "01234567", the key that
        // dayFile and load use below.
        info.settings.number = 1234567;
        tab->showReceiverInfo(info);
    }

    // Reads the display text of column `c` for every row in the model's current order, so the
    // result follows any sorting done through the header.
    Texts column(int c) const {
        Texts texts;
        for (int r = 0; r < tab->model()->rowCount(); ++r)
            texts.push_back(tab->model()->index(r, c).data().toString().toStdString());
        return texts;
    }

    // A transmitter opens an entry on relay 1, whose gate is `gate`.
    void entry(std::uint16_t position, const QString& name, const QString& gate) {
        tab->recordEntry(position, name, QStringLiteral("1"), gate, QStringLiteral("99"));
    }

    // Path of the day file for receiver "01234567" on the given day, as the tab's own store builds
    // it.
    fs::path dayFile(const CivilTime& day) const { return tab->store().dayFile("01234567", day); }

    fs::path folder;
    // The test clock: 09:30 on 15-12-2026 yields the "09:30, 15-12-2026" timestamps and the
    // ".broken-20261215-093000" suffix checked below.
    CivilTime now{2026, 12, 15, 9, 30};
    std::unique_ptr<MonitoringTab> tab;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
};

TEST_F(MonitoringTabTest, EventsWhileConnectedGoToTodaysFileAndTheList) {
    connectReceiver();
    EXPECT_EQ(tab->receiverNumber(), QStringLiteral("01234567"));
    entry(12, QStringLiteral("Kowalski"), QStringLiteral("3"));
    tab->recordDeactivation(TransmitterDeactivated{77});
    tab->recordAddition(40, 123456);
    tab->recordEntry(12, QStringLiteral("Kowalski"), QStringLiteral("1+2"), QStringLiteral("3"),
                     QStringLiteral("4"));

    // LP numbers run 1 to 4 in arrival order across all three kinds of event.
    EXPECT_EQ(column(0), Texts({"1", "2", "3", "4"}));
    EXPECT_EQ(column(1).front(), "09:30, 15-12-2026");
    EXPECT_EQ(column(3),
              Texts({"Kowalski", "Pilot niekatywny - 77", "Dodano pilota - 123456", "Kowalski"}));
    // The gate is shown for entries, a fixed word for a deactivation and "---" for an addition.
    EXPECT_EQ(column(4), Texts({"3", "zdalny", "---", "4"}));
    EXPECT_EQ(tab->store().load("01234567", now).events.size(), 4u);
}

TEST_F(MonitoringTabTest, EnglishEditionTexts) {
    tab->setLanguage(ui::Language::English);
    connectReceiver();
    tab->recordDeactivation(TransmitterDeactivated{5});
    tab->recordAddition(2, 77);
    EXPECT_EQ(tab->dateLabel->text(), QStringLiteral("Date:"));
    EXPECT_EQ(tab->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("Transmitter No."));
    EXPECT_EQ(column(3), Texts({"Transmiter disabled - 5", "Transmitter added - 77"}));
    EXPECT_EQ(column(4), Texts({"auto", "---"}));
    QWidget* prompt = tab->findChild<QWidget*>(QStringLiteral("TForm4"));
    EXPECT_EQ(find<QLabel>(prompt, "Label1")->text(), QStringLiteral("Receiver number:"));
}

TEST_F(MonitoringTabTest, FirstEventOfANewDayReplacesThePreviousDay) {
    connectReceiver();
    entry(1, QStringLiteral("a"), QStringLiteral("1"));
    entry(2, QStringLiteral("b"), QStringLiteral("1"));
    // Past midnight: the event recorded next starts the 16th with LP 1, and the two earlier rows
    // leave the list.
    now = {2026, 12, 16, 0, 5};
    tab->recordAddition(3, 99); // an addition does not switch the day by itself

    EXPECT_EQ(tab->pickedDate(), QDate(2026, 12, 16));
    EXPECT_EQ(column(0), Texts({"1"}));
    EXPECT_EQ(column(3), Texts({"Dodano pilota - 99"}));
}

TEST_F(MonitoringTabTest, BrowsingAnotherDayKeepsItWhileAdditionsGoToToday) {
    connectReceiver();
    entry(1, QStringLiteral("a"), QStringLiteral("1"));
    // No file exists for the 14th, so the browsed day is empty.
    tab->load_history(QStringLiteral("01234567"), QDate(2026, 12, 14));
    EXPECT_EQ(tab->model()->rowCount(), 0);
    tab->recordAddition(5, 500);
    EXPECT_EQ(tab->model()->rowCount(), 0);
    // The addition still lands in today's file, taking LP 2 after the first entry.
    EXPECT_EQ(tab->store().load("01234567", now).events.back().lp, 2);

    entry(1, QStringLiteral("a"), QStringLiteral("2")); // entries bring today back
    EXPECT_EQ(tab->pickedDate(), QDate(2026, 12, 15));
    // All three of today's events are back, including the addition made while browsing.
    EXPECT_EQ(column(0), Texts({"1", "2", "3"}));
}

TEST_F(MonitoringTabTest, PickingADayWithoutANumberAsksForOne) {
    // A hand-written day file with LP 5 to 7, created while no receiver is connected, so the tab
    // has no number to open it with.
    fs::create_directories(dayFile({2026, 12, 1}).parent_path());
    std::ofstream(dayFile({2026, 12, 1}), std::ios::binary)
        << "<history><log data=\"08:00, 01-12-2026\"><poz>3</poz><opis>x</opis><wjazd>1</wjazd>"
           "<lp>5</lp></log><log data=\"08:10, "
           "01-12-2026\"><poz>4</poz><opis>y</opis><wjazd>1</wjazd>"
           "<lp>6</lp></log><log data=\"08:20, "
           "01-12-2026\"><poz>5</poz><opis>z</opis><wjazd>1</wjazd>"
           "<lp>7</lp></log></history>";
    QWidget* prompt = tab->findChild<QWidget*>(QStringLiteral("TForm4"));
    ASSERT_NE(prompt, nullptr);
    auto answer = [&](const char* number) {
        find<QLineEdit>(prompt, "Edit1")->setText(QString::fromLatin1(number));
        find<QPushButton>(prompt, "Button2")->click();
    };

    tab->datePicker->setDate(QDate(2026, 12, 1));
    // Emitted directly so the pick is handled as a finished user edit.
    emit tab->datePicker->editingFinished();
    EXPECT_TRUE(prompt->isVisible());
    answer("1234567");
    EXPECT_TRUE(prompt->isVisible()); // seven digits: asked again
    answer("01234567");
    EXPECT_FALSE(prompt->isVisible());
    // LPs come from the file as written, not renumbered from 1.
    EXPECT_EQ(column(0), Texts({"5", "6", "7"}));
}

TEST_F(MonitoringTabTest, HeaderClicksSortNumbersByValueAndFlipTheOrder) {
    connectReceiver();
    for (int i = 0; i < 10; ++i)
        entry(static_cast<std::uint16_t>(10 - i), QStringLiteral("t"), QStringLiteral("1"));
    QHeaderView* header = tab->historyList->horizontalHeader();
    header->sectionClicked(0); // the list is in LP order already: the first click turns it round
    EXPECT_EQ(column(0).front(), "10");
    header->sectionClicked(0);
    const Texts lps = column(0);
    // After the second click the order is ascending by value, so "10" follows "9"; text ordering
    // would put it first.
    EXPECT_EQ(Texts(lps.begin() + 8, lps.end()), Texts({"9", "10"}));
    header->sectionClicked(2);
    const Texts positions = column(2);
    EXPECT_EQ(Texts(positions.begin(), positions.begin() + 3), Texts({"1", "2", "3"}));
    entry(0, QStringLiteral("t"), QStringLiteral("1")); // sorted in as it arrives
    EXPECT_EQ(column(2).front(), "0");
}

TEST_F(MonitoringTabTest, DamagedFileIsMovedAsideAndReported) {
    connectReceiver();
    // Today's file is cut off mid-tag before the first entry is recorded.
    std::ofstream(dayFile(now), std::ios::binary) << "<history><log data=";
    entry(7, QStringLiteral("Nowak"), QStringLiteral("1"));

    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_TRUE(
        responder.boxes[0].text.contains(QStringLiteral("15-12-2026.xml.broken-20261215-093000")));
    EXPECT_TRUE(tab->historyStatusLabel->isVisibleTo(tab.get()));
    EXPECT_TRUE(fs::exists(dayFile(now).string() + ".broken-20261215-093000"));
    // The entry starts a fresh day list holding only itself.
    EXPECT_EQ(column(3), Texts({"Nowak"}));
}

TEST_F(MonitoringTabTest, ExportsTheShownDayAndADateRange) {
    connectReceiver();
    entry(12, QStringLiteral("Kowalski"), QStringLiteral("3"));
    now.day = 16;
    // The 16th has its own file, so this entry gets LP 1 again.
    entry(13, QStringLiteral("Nowak"), QStringLiteral("4"));

    const QString dayCsv = home() + QStringLiteral("/dzien.csv");
    // Queued answer for the next save dialog; the answers are used in order.
    responder.fileNames.push_back(dayCsv);
    tab->exportDayButton->click();
    // Only the shown day, the 16th, is exported: semicolon-separated, timestamp quoted, CRLF line
    // ends.
    EXPECT_EQ(readWholeFile(dayCsv.toStdString()).value(),
              "\xEF\xBB\xBFLP;Data i godzina;Pozycja pilota;Opis;Wjazd\r\n"
              "1;\"09:30, 16-12-2026\";13;Nowak;4\r\n");

    const QString rangeCsv = home() + QStringLiteral("/okres.csv");
    responder.fileNames.push_back(rangeCsv);
    // Runs when the range dialog opens modally. It is prefilled with the connected number and with
    // today as the end date.
    whenModalOpens([&](QWidget* dialog) {
        EXPECT_EQ(find<QLineEdit>(dialog, "edtNumer")->text(), QStringLiteral("01234567"));
        EXPECT_EQ(find<QDateEdit>(dialog, "dtpDo")->date(), QDate(2026, 12, 16));
        find<QDateEdit>(dialog, "dtpOd")->setDate(QDate(2026, 12, 17));
        find<QPushButton>(dialog, "btnOK")->click(); // refused: the days are the wrong way round
        EXPECT_TRUE(dialog->isVisible());
        find<QDateEdit>(dialog, "dtpOd")->setDate(QDate(2026, 12, 1));
        find<QPushButton>(dialog, "btnOK")->click();
    });
    find<QPushButton>(tab.get(), "btnEksportOkresu")->click();
    const std::string range = readWholeFile(rangeCsv.toStdString()).value();
    // Days follow in date order, each row keeping its own day's LP.
    EXPECT_NE(
        range.find("1;\"09:30, 15-12-2026\";12;Kowalski;3\r\n1;\"09:30, 16-12-2026\";13;Nowak;4"),
        std::string::npos);
    EXPECT_TRUE(responder.texts().last().contains(QStringLiteral("Zdarzenia: 2, dni: 2")))
        << responder.texts().join(QLatin1Char('|')).toStdString() << range;
}

} // namespace
} // namespace torvalink::receiver
