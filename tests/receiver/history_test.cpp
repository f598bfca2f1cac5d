#include "common/atomic_file.h"
#include "receiver/history_rows.h"
#include "receiver/history_store.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace torvalink::receiver {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNumber = "01234567";

class HistoryStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    CivilTime now{2026, 12, 15, 14, 5, 30};
    HistoryStore store{dir.path(), [this] { return now; }};

    fs::path today() const { return store.dayFile(kNumber, now); }

    void writeToday(const std::string& bytes) {
        fs::create_directories(today().parent_path());
        std::ofstream(today(), std::ios::binary) << bytes;
    }

    std::string readToday() const { return readWholeFile(today()).value(); }

    HistoryEvent append(HistoryEntry entry) {
        Result<HistoryStore::Appended> appended = store.append(kNumber, std::move(entry));
        EXPECT_TRUE(appended.ok()) << appended.error();
        return appended ? appended->event : HistoryEvent{};
    }
};

TEST_F(HistoryStoreTest, EventsOfADayNumberedInTheFileAndReadBack) {
    append({12, "Brama <Kowalski> & syn", "1"});
    now.minute = 6;
    append(deactivationEvent(-5, false));
    append(additionEvent(40, 123456, false));

    EXPECT_EQ(today(), dir.path() / kNumber / "15-12-2026.xml");
    const std::string firstEvent =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><history><log data=\"14:05, 15-12-2026\">"
        "<poz>12</poz><opis>Brama &lt;Kowalski&gt; &amp; syn</opis><wjazd>1</wjazd><lp>1</"
        "lp></log>";
    EXPECT_EQ(readToday().substr(0, firstEvent.size()), firstEvent);
    const HistoryStore::Day day = store.load(kNumber, now);
    EXPECT_EQ(day.error, "");
    const std::vector<HistoryEvent> expected{
        {"14:05, 15-12-2026", 12, "Brama <Kowalski> & syn", "1", 1},
        {"14:06, 15-12-2026", 0, "Pilot niekatywny - -5", "zdalny", 2},
        {"14:06, 15-12-2026", 40, "Dodano pilota - 123456", "---", 3},
    };
    EXPECT_EQ(day.events, expected);
}

TEST_F(HistoryStoreTest, EventsAppendedFromMemoryMatchEventsAppendedAfterAFullRead) {
    test::TempDir other;
    for (int i = 0; i < 3; ++i) {
        append({i, "ą & <b>", "1"});
        HistoryStore fresh{other.path(), [this] { return now; }}; // remembers nothing
        ASSERT_TRUE(fresh.append(kNumber, {i, "ą & <b>", "1"}).ok());
    }
    EXPECT_EQ(readWholeFile(other / kNumber / "15-12-2026.xml").value(), readToday());
}

// The receiver's display may hold control bytes; XML 1.0 cannot hold them,
// not even as references, whichever way the event is appended.
TEST_F(HistoryStoreTest, ControlBytesAreWrittenAsQuestionMarks) {
    append({1, "a\x01\x1b[2Jb", "1\x02"});
    append({2, "c\x1b", "1"}); // appended from memory
    const std::string file = readToday();
    EXPECT_EQ(file.find("&#"), std::string::npos) << file;
    const HistoryStore::Day day = store.load(kNumber, now);
    ASSERT_EQ(day.events.size(), 2u) << day.error;
    EXPECT_EQ(day.events[0].opis, "a??[2Jb");
    EXPECT_EQ(day.events[0].wjazd, "1?");
    EXPECT_EQ(day.events[1].opis, "c?");
}

TEST_F(HistoryStoreTest, FirstEventOfANewDayStartsItsOwnFileAtOne) {
    append({1, "a", "1"});
    append({2, "b", "1"});
    now = {2026, 12, 16, 0, 1, 0};
    Result<HistoryStore::Appended> appended = store.append(kNumber, {3, "c", "2"});
    ASSERT_TRUE(appended.ok());
    EXPECT_TRUE(appended->newFile);
    EXPECT_EQ(appended->event.lp, 1);
    EXPECT_EQ(store.load(kNumber, now).events.size(), 1u);
    EXPECT_EQ(store.load(kNumber, {2026, 12, 15}).events.size(), 2u);
}

TEST_F(HistoryStoreTest, KeepsNumbersAndForeignElementsOfAnExistingFile) {
    append({1, "written before the file was replaced", "1"});
    writeToday(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><history><note>kept</note>"
        "<log data=\"08:00, 15-12-2026\"><lp>5</lp><opis>x</opis><poz>3</poz><wjazd>1</wjazd></log>"
        "<log data=\"08:01, 15-12-2026\"><poz>4</poz><opis>y</opis><wjazd>2</wjazd><lp>6</lp></log>"
        "<log data=\"08:02, 15-12-2026\"><poz>5</poz><opis>z</opis><wjazd>2</wjazd><lp>7</lp></log>"
        "</history>");
    const HistoryStore::Day day = store.load(kNumber, now);
    ASSERT_EQ(day.events.size(), 3u);
    EXPECT_EQ(day.events[0].lp, 5);
    EXPECT_EQ(day.events[0].poz, 3);
    EXPECT_EQ(day.events[2].lp, 7);

    EXPECT_EQ(append({9, "n", "1"}).lp, 8);
    EXPECT_NE(readToday().find("<note>kept</note>"), std::string::npos);
}

TEST_F(HistoryStoreTest, UnreadableDayIsMovedAsideAndTheEventStartsAFreshFile) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t eventsBeforeFault;
    };
    const Case cases[] = {
        {"cut short", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><history><log data=\"x\"><poz>1",
         0},
        {"empty file", "", 0},
        {"lp not a number",
         "<history><log data=\"a\"><poz>1</poz><lp>1</lp></log>\n<log "
         "data=\"b\"><poz>2</poz><lp>dwa</lp></log></history>",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir own;
        HistoryStore store{own.path(), [this] { return now; }};
        const fs::path path = store.dayFile(kNumber, now);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << c.bytes;

        const HistoryStore::Day day = store.load(kNumber, now);
        EXPECT_NE(day.error.find("15-12-2026.xml, line "), std::string::npos) << day.error;
        EXPECT_EQ(day.events.size(), c.eventsBeforeFault);

        Result<HistoryStore::Appended> appended = store.append(kNumber, {7, "nowy", "1"});
        ASSERT_TRUE(appended.ok()) << appended.error();
        EXPECT_TRUE(appended->newFile);
        EXPECT_FALSE(appended->brokenReason.empty());
        EXPECT_EQ(appended->brokenMovedTo.filename(), "15-12-2026.xml.broken-20261215-140530");
        EXPECT_EQ(readWholeFile(appended->brokenMovedTo).value(), c.bytes);
        const HistoryStore::Day fresh = store.load(kNumber, now);
        ASSERT_EQ(fresh.events.size(), 1u);
        EXPECT_EQ(fresh.events[0].lp, 1);
        EXPECT_EQ(fresh.error, "");
    }
}

TEST_F(HistoryStoreTest, OnlyEightDigitsNameAFolder) {
    for (const char* number : {"1234567", "123456789", "../12345", "1234567a", "", "0123 567"}) {
        EXPECT_FALSE(HistoryStore::isReceiverNumber(number)) << number;
        EXPECT_FALSE(store.append(number, {1, "x", "1"}).ok()) << number;
        EXPECT_NE(store.load(number, now).error, "") << number;
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(HistoryStore::isReceiverNumber("00000000"));
}

TEST_F(HistoryStoreTest, MissingDayIsEmptyAndCreatesTheReceiversFolder) {
    const HistoryStore::Day day = store.load(kNumber, now);
    EXPECT_TRUE(day.events.empty());
    EXPECT_EQ(day.error, "");
    EXPECT_TRUE(fs::is_directory(dir.path() / kNumber));
}

// Two writers of the same day (two windows, or the program and another copy
// of it) each append their events; none may be lost or numbered twice.
TEST_F(HistoryStoreTest, ParallelWritersOfADayLoseNoEvent) {
    constexpr int kEach = 100;
    const auto writer = [this](const std::string& name, std::vector<std::string>& failures) {
        HistoryStore own{dir.path(), [this] { return now; }};
        for (int i = 0; i < kEach; ++i)
            if (auto appended = own.append(kNumber, {i, name, "1"}); !appended)
                failures.push_back(appended.error());
    };
    std::vector<std::string> failuresA, failuresB;
    std::thread a(writer, "a", std::ref(failuresA));
    std::thread b(writer, "b", std::ref(failuresB));
    a.join();
    b.join();
    EXPECT_EQ(failuresA, std::vector<std::string>());
    EXPECT_EQ(failuresB, std::vector<std::string>());

    const HistoryStore::Day day = store.load(kNumber, now);
    EXPECT_EQ(day.error, "");
    ASSERT_EQ(day.events.size(), 2u * kEach);
    std::set<std::int32_t> lps;
    int fromA = 0;
    for (const HistoryEvent& e : day.events) {
        lps.insert(e.lp);
        fromA += e.opis == "a";
    }
    EXPECT_EQ(lps.size(), 2u * kEach) << "an lp was given twice";
    EXPECT_EQ(fromA, kEach);
}

TEST_F(HistoryStoreTest, TemporariesOfAKilledWriterAreRemovedOthersKept) {
    fs::create_directories(today().parent_path());
    const fs::path stale = fs::path(today()) += ".5f3a9c01d2e4b607.tmp";
    const fs::path otherDay = store.dayFile(kNumber, {2026, 12, 14}) += ".77.tmp";
    const fs::path foreign = today().parent_path() / "notatki.txt.1a.tmp";
    for (const fs::path& file : {stale, otherDay, foreign})
        std::ofstream(file) << "<?xml version=\"1.0\" ?><history><log";

    append({1, "a", "1"});
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(otherDay)) << "another day's file is not being written";
    EXPECT_TRUE(fs::exists(foreign));
}

// A receiver folder or day file that is a link out of the history folder is
// neither read nor written through; a link inside it is followed.
TEST_F(HistoryStoreTest, LinksOutOfTheFolderAreRefused) {
    test::TempDir outside;
    const std::string secret = "<history><log data=\"x\"><poz>1</poz><lp>1</lp></log></history>";
    std::ofstream(outside / "secret.xml") << secret;

    struct Case {
        const char* name;
        std::function<void(const fs::path& receiverFolder)> link;
        bool refused;
    };
    const Case cases[] = {
        {"receiver folder leads out",
         [&](const fs::path& folder) { fs::create_directory_symlink(outside.path(), folder); },
         true},
        {"day file leads out",
         [&](const fs::path& folder) {
             fs::create_directories(folder);
             fs::create_symlink(outside / "secret.xml", folder / "15-12-2026.xml");
         },
         true},
        {"day file leads to another day inside",
         [&](const fs::path& folder) {
             fs::create_directories(folder);
             std::ofstream(folder / "14-12-2026.xml") << secret;
             fs::create_symlink("14-12-2026.xml", folder / "15-12-2026.xml");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir own;
        HistoryStore store{own.path(), [this] { return now; }};
        c.link(own.path() / kNumber);

        const HistoryStore::Day day = store.load(kNumber, now);
        Result<HistoryStore::Appended> appended = store.append(kNumber, {2, "b", "1"});
        if (c.refused) {
            EXPECT_NE(day.error.find("leads out of the history folder"), std::string::npos)
                << day.error;
            EXPECT_TRUE(day.events.empty());
            ASSERT_FALSE(appended.ok());
            EXPECT_NE(appended.error().find("15-12-2026.xml"), std::string::npos);
        } else {
            EXPECT_EQ(day.events.size(), 1u) << day.error;
            EXPECT_TRUE(appended.ok()) << (appended ? "" : appended.error());
        }
        EXPECT_EQ(readWholeFile(outside / "secret.xml").value(), secret);
        EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), {}), 1);
    }
}

TEST(HistoryRows, NumbersSortByValueAndTextsWithoutCase) {
    const std::vector<HistoryEvent> rows{
        {"10:00, 01-01-2026", 9, "Beta", "2", 10},
        {"09:00, 01-01-2026", 10, "alfa", "---", 9},
        {"11:00, 01-01-2026", 9, "ćma", "1", 2},
    };
    struct Case {
        int column;
        bool descending;
        std::vector<std::int32_t> lps;
    };
    const Case cases[] = {
        {kColumnLp, false, {2, 9, 10}},   {kColumnLp, true, {10, 9, 2}},
        {kColumnPoz, false, {10, 2, 9}},  {kColumnPoz, true, {9, 10, 2}}, // ties keep their order
        {kColumnData, false, {9, 10, 2}}, {kColumnOpis, false, {9, 10, 2}},
        {kColumnWjazd, true, {10, 2, 9}},
    };
    for (const Case& c : cases) {
        std::vector<HistoryEvent> sorted = rows;
        sortHistory(sorted, c.column, c.descending);
        std::vector<std::int32_t> lps;
        for (const HistoryEvent& e : sorted)
            lps.push_back(e.lp);
        EXPECT_EQ(lps, c.lps) << "column " << c.column << (c.descending ? " descending" : "");
    }
}

TEST(HistoryRows, EventTexts) {
    EXPECT_EQ(entryEvent(12, "Jan", "1", "3", "4").wjazd, "3");
    for (const char* relay : {"2", "1+2", "brak"})
        EXPECT_EQ(entryEvent(12, "Jan", relay, "3", "4").wjazd, "4") << relay;
    const HistoryEntry off = deactivationEvent(-7, true);
    EXPECT_EQ(off.opis, "Transmiter disabled - -7");
    EXPECT_EQ(off.wjazd, "auto");
    EXPECT_EQ(off.poz, 0);
    EXPECT_EQ(additionEvent(3, 4294967295u, true).opis, "Transmitter added - 4294967295");
}

TEST(HistoryRows, CsvKeepsEveryTextAsText) {
    const std::vector<HistoryEvent> rows{
        {"10:00, 01-01-2026", 1, "Kowalski; \"brama\"", "1", 1},
        {"10:01, 01-01-2026", 2, "=HYPERLINK(\"x\")", "---", 2},
        {"10:02, 01-01-2026", 0, "-5 zdalny", "zdalny", 3},
    };
    EXPECT_EQ(historyCsv(rows, false),
              "\xEF\xBB\xBFLP;Data i godzina;Pozycja pilota;Opis;Wjazd\r\n"
              "1;\"10:00, 01-01-2026\";1;\"Kowalski; \"\"brama\"\"\";1\r\n"
              "2;\"10:01, 01-01-2026\";2;\"'=HYPERLINK(\"\"x\"\")\";---\r\n"
              "3;\"10:02, 01-01-2026\";0;\"'-5 zdalny\";zdalny\r\n");
    EXPECT_EQ(historyCsv({}, true), "\xEF\xBB\xBFIndex;Date/time;Transmitter No.;Info;Gate\r\n");
}

TEST(HistoryRows, RangeExportWalksTheDayFilesInCalendarOrder) {
    test::TempDir dir;
    CivilTime now;
    HistoryStore store{dir.path(), [&] { return now; }};
    for (const CivilTime& day : {CivilTime{2026, 2, 27, 8}, CivilTime{2026, 3, 1, 9},
                                 CivilTime{2026, 3, 1, 10}, CivilTime{2026, 3, 2, 11}}) {
        now = day;
        ASSERT_TRUE(store.append(kNumber, {1, "x", "1"}).ok());
    }
    std::ofstream(store.dayFile(kNumber, {2026, 2, 28}), std::ios::binary) << "<history><log";

    const RangeExport range =
        exportHistoryRange(store, kNumber, {2026, 2, 27}, {2026, 3, 1}, false);
    EXPECT_EQ(range.events, 3);
    EXPECT_EQ(range.daysWithEvents, 2);
    ASSERT_EQ(range.problems.size(), 1u);
    EXPECT_NE(range.problems[0].find("28-02-2026.xml"), std::string::npos);
    EXPECT_NE(range.csv.find("1;\"08:00, 27-02-2026\";"), std::string::npos);
    EXPECT_LT(range.csv.find("27-02-2026"), range.csv.find("2;\"10:00, 01-03-2026"));
    EXPECT_EQ(range.csv.find("02-03-2026"), std::string::npos);

    EXPECT_EQ(exportHistoryRange(store, kNumber, {2026, 3, 2}, {2026, 3, 1}, false).events, 0);
    EXPECT_EQ(exportHistoryRange(store, "123", {2026, 3, 1}, {2026, 3, 1}, false).problems.size(),
              1u);
}

} // namespace
} // namespace torvalink::receiver
