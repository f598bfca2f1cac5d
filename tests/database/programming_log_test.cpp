#include "database/database_fixtures.h"
#include "database/programming_log.h"

#include <gtest/gtest.h>

namespace torvalink {
namespace {

const LogTexts kTexts{"pierwsza wolna", "Tak", "Nie"};

TransmitterEntry entry(const std::string& data, const std::string& serial, const std::string& kr,
                       const std::string& kb,
                       std::array<std::string, 8> cb = {"4", "3", "2", "1", "2", "4", "6", "8"}) {
    TransmitterEntry e = test::sampleEntry(serial, "uwaga " + serial);
    e.data = data;
    e.kr = kr;
    e.kb = kb;
    e.cb = std::move(cb);
    return e;
}

// Reads "dd.mm.yyyy hh:nn:ss" as the Polish locale writes it.
std::optional<DateTimeParts> polishDate(std::string_view text) {
    DateTimeParts d;
    if (std::sscanf(std::string(text).c_str(), "%2d.%2d.%4d %2d:%2d:%2d", &d.day, &d.month, &d.year,
                    &d.hour, &d.minute, &d.second) != 6)
        return std::nullopt;
    return d;
}

std::vector<std::string> column(const std::vector<GridRow>& rows, std::size_t c) {
    std::vector<std::string> values;
    for (const GridRow& row : rows)
        values.push_back(row[c]);
    return values;
}

TEST(ProgrammingLog, RowsShowPositionOnlyForPositionedEntriesAndTheWirelessFlag) {
    const auto rows = logRows({entry("01.02.2020 10:00:00", "11", "1", "0"),
                               entry("02.02.2020 10:00:00", "22", "2", "-1")},
                              kTexts);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0],
              (GridRow{"", "01.02.2020 10:00:00", "pierwsza wolna", "11", "Tak", "uwaga 11"}));
    EXPECT_EQ(rows[1], (GridRow{"", "02.02.2020 10:00:00", "17", "22", "Nie", "uwaga 22"}));
}

TEST(ProgrammingLog, OpensNewestFirstByDateAndNumbersTheShownRows) {
    // As text these sort 01.12.2019 < 02.01.2021 < 31.01.2020; as dates they do not.
    auto rows = logRows(
        {entry("31.01.2020 08:00:00", "1", "2", "0"), entry("02.01.2021 08:00:00", "2", "2", "0"),
         entry("01.12.2019 23:59:59", "3", "2", "0"), entry("nieznana", "4", "2", "0")},
        kTexts);
    arrangeLogRows(rows, LogSort{}, "", polishDate);
    EXPECT_EQ(column(rows, 3), (std::vector<std::string>{"4", "2", "1", "3"}))
        << "a date that reads as none sorts by its text";
    EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"1", "2", "3", "4"}));

    LogSort bySerial;
    ASSERT_TRUE(bySerial.clickColumn(3));
    rows = logRows({entry("a", "10", "2", "0"), entry("b", "9", "2", "0")}, kTexts);
    arrangeLogRows(rows, bySerial, "", polishDate);
    EXPECT_EQ(column(rows, 3), (std::vector<std::string>{"9", "10"}));
}

TEST(ProgrammingLog, SearchThatMatchesNothingLeavesTheOneEmptyRow) {
    auto rows = logRows({entry("01.01.2020 00:00:00", "1", "2", "0")}, kTexts);
    arrangeLogRows(rows, LogSort{}, "UWAGA 1", polishDate);
    ASSERT_EQ(rows.size(), 1u) << "search ignores case";
    EXPECT_TRUE(isEntryRow(rows[0]));

    arrangeLogRows(rows, LogSort{}, "brak", polishDate);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(isEntryRow(rows[0]));
    EXPECT_EQ(rows[0].size(), static_cast<std::size_t>(kLogColumns));

    std::vector<GridRow> none;
    arrangeLogRows(none, LogSort{}, "", polishDate);
    EXPECT_EQ(none.size(), 1u) << "a receiver with no transmitters shows one empty row";
}

TEST(ProgrammingLog, HeaderClicks) {
    LogSort sort; // date, newest first
    EXPECT_FALSE(sort.clickColumn(0)) << "the running number does not sort";
    EXPECT_FALSE(sort.clickColumn(6));
    EXPECT_TRUE(sort.clickColumn(1));
    EXPECT_TRUE(sort.ascending) << "the sort column reverses";
    EXPECT_TRUE(sort.clickColumn(5));
    EXPECT_EQ(sort.column, 5);
    EXPECT_TRUE(sort.ascending) << "another column starts ascending";
    EXPECT_TRUE(sort.clickColumn(5));
    EXPECT_FALSE(sort.ascending);
}

TEST(ProgrammingLog, ReceiverHandleIsThatOfTheLastRecordWithTheNumber) {
    const std::vector<Todbiornik> baza = {{"12345678", "a", false, 0, "old"},
                                          {"87654321", "b", true, 1, "other"},
                                          {"12345678", "c", true, 2, "new"}};
    EXPECT_EQ(logReceiverHandle(baza, "12345678"), "new");
    EXPECT_EQ(logReceiverHandle(baza, "00000000"), std::nullopt);
}

TEST(ProgrammingLog, EntryIsFoundBySerialAndDateTogether) {
    const std::vector<TransmitterEntry> entries = {entry("d1", "5", "2", "0"),
                                                   entry("d2", "5", "2", "0")};
    EXPECT_EQ(findLogEntry(entries, "5", "d2"), &entries[1]);
    EXPECT_EQ(findLogEntry(entries, "5", "d3"), nullptr);
    EXPECT_EQ(findLogEntry(entries, "", ""), nullptr);
}

TEST(ProgrammingLog, Preview) {
    struct Case {
        const char* name;
        std::string kb;
        std::array<std::string, 8> cb;
        std::array<std::string, 8> twoButton;
        std::array<std::string, 4> fourButton;
    };
    const Case cases[] = {
        {"wireless reads the selectors in button order",
         "0",
         {"4", "3", "2", "1", "2", "4", "6", "8"},
         {"1", "2", "3", "4", "2", "4", "6", "8"},
         {"1", "2", "3", "4"}},
        {"wireless 0 and -1 are not assigned",
         "0",
         {"0", "-1", "12", "0", "-1", "0", "7", "99"},
         {"X", "12", "X", "X", "X", "X", "7", "99"},
         {"X", "12", "X", "X"}},
        {"wired of zeros: the buttons in turn, no two-button presses",
         "-1",
         {"0", "0", "0", "0", "5", "5", "5", "5"},
         {"X", "X", "X", "X", "X", "X", "X", "X"},
         {"1", "2", "3", "4"}},
        {"wired adds the gaps",
         "-1",
         {"2", "0", "3", "1", "0", "0", "0", "0"},
         {"X", "X", "X", "X", "X", "X", "X", "X"},
         {"3", "4", "8", "10"}},
        {"wired sum of -1 or 0 and an unreadable gap are not assigned",
         "1",
         {"-1", "-1", "x", "0", "0", "0", "0", "0"},
         {"X", "X", "X", "X", "X", "X", "X", "X"},
         {"X", "X", "X", "X"}},
    };
    for (const Case& c : cases) {
        TransmitterEntry e = entry("d", "1", "2", c.kb, c.cb);
        const LogPreview preview = logPreview(e);
        EXPECT_EQ(preview.twoButton, c.twoButton) << c.name;
        EXPECT_EQ(preview.fourButton, c.fourButton) << c.name;
    }
}

TEST(ProgrammingLog, CsvHoldsTheHeaderAndTheEntryRows) {
    std::vector<GridRow> rows = {
        {"1", "01.02.2020 10:00:00", "17", "4711", "Tak", "brama; \"stara\""},
        {"2", "02.02.2020 10:00:00", "pierwsza wolna", "12", "Nie", "=HYPERLINK(\"x\")"},
        GridRow(kLogColumns), // the empty row of an empty list is no entry
    };
    const std::string csv =
        logCsv({"Lp.", "Data", "Pozycja", "Numer seryjny", "Bezprzewodowo", "Uwagi:"}, rows);
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "Lp.;Data;Pozycja;Numer seryjny;Bezprzewodowo;Uwagi:\r\n"
                   "1;01.02.2020 10:00:00;17;4711;Tak;\"brama; \"\"stara\"\"\"\r\n"
                   "2;02.02.2020 10:00:00;pierwsza wolna;12;Nie;\"'=HYPERLINK(\"\"x\"\")\"\r\n");
}

TEST(ProgrammingLog, ExportFileName) {
    EXPECT_EQ(logExportFileName("01234567", 2026, 3, 5, "csv"), "historia_01234567_2026-03-05.csv");
    EXPECT_EQ(logExportFileName("../../etc", 2026, 12, 15, "pdf"), "historia_2026-12-15.pdf");
}

TEST(ProgrammingLog, PrintedPageEscapesEveryText) {
    const std::string html =
        logHtml("Historia <b>", "5 & 6", {"Uwagi:"}, {{"1", "<script>", "\"q\""}, GridRow(3)});
    EXPECT_NE(html.find("Historia &lt;b&gt;"), std::string::npos);
    EXPECT_NE(html.find("5 &amp; 6"), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;script&gt;</td><td>&quot;q&quot;</td>"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<td></td>"), std::string::npos) << "the empty row is not printed";
}

} // namespace
} // namespace torvalink
