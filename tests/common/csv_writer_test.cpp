/*
 * Tests CsvWriter's output: a UTF-8 byte order mark once at the start, cells joined by semicolons,
 * and rows ended by CR LF. Cells holding separators, quotes or line breaks are quoted, and cells
 * that start like a formula get a leading apostrophe.
 */
#include "common/csv_writer.h"

#include <gtest/gtest.h>

namespace torvalink {
namespace {

TEST(CsvWriter, QuotesAndGuardsEachCellAsASpreadsheetNeeds) {
    struct Case {
        const char* cell;
        const char* written;
    };
    const Case cases[] = {
        {"Kowalski", "Kowalski"},
        {"", ""},
        {"Bečka Šťastný", "Bečka Šťastný"},
        {"brama; wjazd", "\"brama; wjazd\""},
        {"brama, wjazd", "\"brama, wjazd\""},
        {"\"stara\" brama", "\"\"\"stara\"\" brama\""},
        {"dwie\r\nlinie", "\"dwie\r\nlinie\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+48 600", "\"'+48 600\""},
        {"-5 zdalny", "\"'-5 zdalny\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"---", "---"},
        {"a=b", "a=b"},
    };
    for (const Case& c : cases) {
        CsvWriter csv;
        csv.text(c.cell).text("z").endRow();
        // Each cell is followed by z, so the text ends in ;z and CR LF. A quote inside a cell is
        // doubled within the surrounding quotes. --- stays bare although -5 zdalny is guarded, so
        // the guard looks past the first character.
        EXPECT_EQ(csv.csv(), std::string("\xEF\xBB\xBF") + c.written + ";z\r\n") << c.cell;
    }
}

TEST(CsvWriter, RowsStartWithTheByteOrderMarkOnceAndEndInCrLf) {
    CsvWriter csv;
    csv.row({"LP", "Opis"});
    csv.number(-7).text("x;y").endRow();
    // An empty row writes only CR LF.
    csv.row({});
    EXPECT_EQ(csv.take(), "\xEF\xBB\xBFLP;Opis\r\n-7;\"x;y\"\r\n\r\n");
}

} // namespace
} // namespace torvalink
