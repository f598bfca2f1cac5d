#include "database/sort_and_filter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace torvalink {
namespace {

// Receiver-list rows: running number, receiver number, description, empty.
std::vector<GridRow> receivers(const std::vector<std::pair<std::string, std::string>>& list) {
    std::vector<GridRow> rows;
    for (const auto& [numer, opis] : list)
        rows.push_back({"", numer, opis, ""});
    return rows;
}

std::vector<std::string> column(const std::vector<GridRow>& rows, std::size_t c) {
    std::vector<std::string> values;
    for (const GridRow& row : rows)
        values.push_back(row[c]);
    return values;
}

TEST(SortAndFilterStringGrid, SortsAndFilters) {
    const auto base = receivers({{"00000010", "Brama abd"},
                                 {"00000009", "brama ABC"},
                                 {"12345678", "Szlaban"},
                                 {"00000100", "Żuraw Łąka"},
                                 {"00000002", "wjazd 10"}});
    struct Case {
        const char* name;
        int col;
        bool asc;
        std::string filter;
        std::size_t shown; // column shown in `expected`
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"numbers compare by value",
         1,
         true,
         "",
         1,
         {"00000002", "00000009", "00000010", "00000100", "12345678"}},
        {"descending reverses",
         1,
         false,
         "",
         1,
         {"12345678", "00000100", "00000010", "00000009", "00000002"}},
        {"text ignores the case of A-Z",
         2,
         true,
         "",
         2,
         {"brama ABC", "Brama abd", "Szlaban", "wjazd 10", "Żuraw Łąka"}},
        {"text descending",
         2,
         false,
         "",
         2,
         {"Żuraw Łąka", "wjazd 10", "Szlaban", "Brama abd", "brama ABC"}},
        {"filter in any letter case, over every cell", 1, true, "aBc", 1, {"00000009"}},
        {"filter matches the number column too", 1, true, "0001", 1, {"00000010", "00000100"}},
        {"filter upper-cases Polish letters", 1, true, "łĄK", 1, {"00000100"}},
        {"filter with no match", 1, true, "xyz", 1, {}},
    };
    for (const Case& c : cases) {
        auto rows = base;
        SortAndFilterStringGrid(rows, c.col, c.asc, c.filter, false);
        EXPECT_EQ(column(rows, c.shown), c.expected) << c.name;
    }
}

TEST(SortAndFilterStringGrid, RowsSurviveAnyCharacterInTheirKey) {
    // The sort text joins key, "@" and row text; nothing of it may leak into the rows.
    const std::vector<std::string> odd = {"a@b", "@", "x\r\ny", "", "a@b@c\r\n", "tab\there"};
    std::vector<GridRow> rows;
    for (std::size_t i = 0; i < odd.size(); ++i)
        rows.push_back({std::to_string(i), "1000000" + std::to_string(i), odd[i], ""});
    const auto original = rows;
    for (const bool asc : {true, false}) {
        auto sorted = original;
        SortAndFilterStringGrid(sorted, 2, asc, "", false);
        ASSERT_EQ(sorted.size(), original.size());
        for (const GridRow& row : sorted) {
            const std::size_t i = std::stoul(row[0]);
            EXPECT_EQ(row, original[i]) << "row " << i;
        }
    }
}

TEST(SortAndFilterStringGrid, MixedNumbersAndTextsGiveOneConsistentOrder) {
    // 9 < 10 by value, 10 < "9.5" and "9.5" < 9 by text: a circle. The rows
    // must still come back complete and the numbers in numeric order.
    std::vector<GridRow> rows;
    for (int i = 0; i < 300; ++i) {
        rows.push_back({std::to_string(i)});
        rows.push_back({std::to_string(i) + ".5"});
        rows.push_back({std::string(1, static_cast<char>('a' + i % 26))});
    }
    SortAndFilterStringGrid(rows, 0, true, "", false);
    ASSERT_EQ(rows.size(), 900u);
    long long last = -1;
    for (const GridRow& row : rows) {
        if (const auto n = readWholeNumber(row[0])) {
            EXPECT_GT(*n, last);
            last = *n;
        }
    }
}

TEST(SortAndFilterStringGrid, DateColumnSortsByTheDateItReads) {
    // Dates in a day-first user format do not sort as text.
    const DateReader readDate = [](std::string_view text) -> std::optional<DateTimeParts> {
        int d, m, y, h, mi, s;
        if (std::sscanf(std::string(text).c_str(), "%d.%d.%d %d:%d:%d", &d, &m, &y, &h, &mi, &s) !=
            6)
            return std::nullopt;
        return DateTimeParts{y, m, d, h, mi, s};
    };
    const auto base = std::vector<GridRow>{{"", "02.01.2016 08:00:00"},
                                           {"", "31.12.2015 23:59:59"},
                                           {"", "not a date"},
                                           {"", "01.02.2015 10:00:00"}};
    struct Case {
        bool isDate;
        bool asc;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true,
         true,
         {"01.02.2015 10:00:00", "31.12.2015 23:59:59", "02.01.2016 08:00:00", "not a date"}},
        {true,
         false,
         {"not a date", "02.01.2016 08:00:00", "31.12.2015 23:59:59", "01.02.2015 10:00:00"}},
        {false,
         true,
         {"01.02.2015 10:00:00", "02.01.2016 08:00:00", "31.12.2015 23:59:59", "not a date"}},
    };
    for (const Case& c : cases) {
        auto rows = base;
        SortAndFilterStringGrid(rows, 1, c.asc, "", c.isDate, readDate);
        EXPECT_EQ(column(rows, 1), c.expected) << c.isDate << c.asc;
    }
}

TEST(SortAndFilterStringGrid, WholeNumbersAndUpperCase) {
    EXPECT_EQ(readWholeNumber("00000010"), 10);
    EXPECT_EQ(readWholeNumber("-42"), -42);
    EXPECT_EQ(readWholeNumber("+7"), 7);
    EXPECT_EQ(readWholeNumber("9223372036854775807"), 9223372036854775807LL);
    for (const char* text : {"", "+", "+-1", "1.5", " 1", "1 ", "9223372036854775808", "0x10"})
        EXPECT_FALSE(readWholeNumber(text)) << text;
    EXPECT_EQ(upperCaseUtf8("zażółć gęślą jaźń ÿ é ß"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ Ÿ É ß");
    EXPECT_EQ(upperCaseUtf8("\xC3"), "\xC3") << "a broken sequence stays";
}

} // namespace
} // namespace torvalink
