#include "ui/core_message.h"

#include <gtest/gtest.h>

namespace torvalink::ui {
namespace {

struct Case {
    const char* core;
    const char* polish;
};

TEST(CoreMessage, PolishReplacesKnownPhrasesAndKeepsPathsAndDetails) {
    const Case cases[] = {
        // The longer phrase wins over its beginning.
        {"/home/a/db.xml: cannot read the whole file",
         "/home/a/db.xml: nie można odczytać całego pliku"},
        {"/home/a/db.xml: cannot open: Permission denied",
         "/home/a/db.xml: nie można otworzyć: brak uprawnień"},
        {"b.bck: not a usable receiver database: receiver #3 cannot be read (made by another "
         "installation, or damaged)",
         "b.bck: to nie jest użyteczna baza obiektów: odbiornik nr 3 jest nieczytelny (pochodzi z "
         "innej instalacji lub jest uszkodzony)"},
        {"no database file is chosen, nothing was changed",
         "nie wybrano pliku bazy danych, nic nie zostało zmienione"},
        // What the table does not know stays as it is, next to what it knows.
        {"ż.xml, line 4: Unexpected end of data, nothing was saved",
         "ż.xml, wiersz 4: Unexpected end of data, nic nie zostało zapisane"},
        // Ports, offline files and history days.
        {"/dev/ttyUSB0: is in use by another program: Device or resource busy",
         "/dev/ttyUSB0: jest używany przez inny program: urządzenie lub zasób jest zajęty"},
        {"/dev/ttyS9: cannot open: No such file or directory",
         "/dev/ttyS9: nie można otworzyć: nie ma takiego pliku ani folderu"},
        {"a.tvl:3: <pil>: attribute poz is not a whole number",
         "a.tvl:3: <pil>: atrybut poz nie jest liczbą całkowitą"},
        {"a.tvl:1: not a well-formed XML file: Start-end tags mismatch",
         "a.tvl:1: to nie jest poprawny plik XML: znaczniki otwierający i zamykający nie pasują do "
         "siebie"},
        {"15-12-2026.xml, line 7: lp is not an integer",
         "15-12-2026.xml, wiersz 7: lp nie jest liczbą całkowitą"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coreMessage(c.core, Language::Polish), QString::fromUtf8(c.polish)) << c.core;
        EXPECT_EQ(coreMessage(c.core, Language::English), QString::fromUtf8(c.core)) << c.core;
    }
}

} // namespace
} // namespace torvalink::ui
