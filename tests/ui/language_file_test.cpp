#include "common/installation_settings.h"
#include "support/temp_dir.h"
#include "ui/language_file.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace torvalink {
namespace {

const std::filesystem::path kShippedDataDir = TORVALINK_DATA_DIR;

struct ReadCase {
    const char* what;
    std::string xml;
    const char* language;
    LanguageTexts expected;
};

TEST(LanguageFile, ReadsTheTextsOfOneLanguageInDocumentOrder) {
    const ReadCase cases[] = {
        {"chooses the language's element",
         "<r><t nazwa='Bdodaj'><pl>Dodaj</pl><en>Add</en></t>"
         "<t nazwa='Mwyj'><pl>Wyjście</pl><en>Exit</en></t></r>",
         "en",
         {{"Bdodaj", "Add"}, {"Mwyj", "Exit"}}},
        {"later duplicates follow earlier ones",
         "<r><t nazwa='Ldat'><pl>A</pl></t><t nazwa='Lupr'><pl>B</pl></t>"
         "<t nazwa='Ldat'><pl>C</pl></t></r>",
         "pl",
         {{"Ldat", "A"}, {"Lupr", "B"}, {"Ldat", "C"}}},
        {"unknown keys, entries without a key and comments are skipped",
         "<r><t nazwa='Nieznany'><pl>x</pl></t><t><pl>y</pl></t><!-- c -->"
         "<t nazwa='Slp'><pl>Lp.</pl></t></r>",
         "pl",
         {{"Slp", "Lp."}}},
        {"keys are compared with regard to case",
         "<r><t nazwa='bdodaj'><pl>a</pl></t><t nazwa='BDODAJ'><pl>b</pl></t>"
         "<t nazwa='Bdodaj '><pl>c</pl></t></r>",
         "pl",
         {}},
        {"an entry without the language's element gives an empty text",
         "<r><t nazwa='Kprog5'><en>No answer</en></t><t nazwa='St'><pl/></t></r>",
         "pl",
         {{"Kprog5", ""}, {"St", ""}}},
        {"element names of root and entries do not matter",
         "<lng><entry nazwa='Sn'><pl>Nie</pl></entry></lng>",
         "pl",
         {{"Sn", "Nie"}}},
        {"blanks around and alone are kept",
         "<r><t nazwa='Bkonf'><pl>Odczytaj pilota </pl></t>"
         "<t nazwa='Gvelm'><pl> </pl></t></r>",
         "pl",
         {{"Bkonf", "Odczytaj pilota "}, {"Gvelm", " "}}},
        {"escapes, CDATA and nested markup make one text",
         "<r><t nazwa='Sop'><pl>A &amp; B<b> C</b><![CDATA[ <D>]]></pl></t></r>",
         "pl",
         {{"Sop", "A & B C <D>"}}},
        {"an empty root gives no texts", "<r/>", "pl", {}},
    };
    for (const ReadCase& c : cases) {
        auto texts = readLanguageTexts(c.xml, c.language, "lng.xml");
        ASSERT_TRUE(texts) << c.what << ": " << texts.error();
        EXPECT_EQ(*texts, c.expected) << c.what;
    }
}

struct BrokenCase {
    const char* what;
    std::string xml;
    const char* line;
};

TEST(LanguageFile, RefusesABrokenFileNamingFileLineAndReason) {
    const BrokenCase cases[] = {
        {"unclosed entry", "<r>\n<t nazwa='Slp'><pl>Lp.</pl>\n</r>\n", "line 3"},
        {"unquoted attribute", "<r>\n\n\n<t nazwa=Slp/></r>", "line 4"},
        {"empty file", "", "line 1"},
        {"two roots", "<r/>\n<r/>", "line 2"},
        {"text after the root", "<r/>\n\nx", "line 3"},
        {"text before the root", "\n x\n<r/>", "line 2"},
    };
    for (const BrokenCase& c : cases) {
        auto texts = readLanguageTexts(c.xml, "pl", "/opt/torvalink/lng.xml");
        ASSERT_FALSE(texts) << c.what;
        EXPECT_NE(texts.error().find("/opt/torvalink/lng.xml"), std::string::npos) << c.what;
        EXPECT_NE(texts.error().find(c.line), std::string::npos) << c.what << ": " << texts.error();
        EXPECT_NE(texts.error().find("well-formed"), std::string::npos) << texts.error();
    }
}

TEST(LanguageFile, ReadsAFileAndNamesAMissingOne) {
    test::TempDir dir;
    std::ofstream(dir / "lng.xml") << "<r><t nazwa='Must'><pl>Ustawienia</pl></t></r>";
    auto texts = readLanguageTexts(dir / "lng.xml", "pl");
    ASSERT_TRUE(texts) << texts.error();
    EXPECT_EQ(*texts, (LanguageTexts{{"Must", "Ustawienia"}}));

    auto missing = readLanguageTexts(dir / "brak.xml", "pl");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("brak.xml"), std::string::npos) << missing.error();
}

TEST(ShippedLanguageFile, HoldsEveryKnownKeyOnceWithBothTexts) {
    const std::set<std::string_view> known(kLanguageKeys.begin(), kLanguageKeys.end());
    ASSERT_EQ(known.size(), kLanguageKeys.size()) << "a key is listed twice";

    const auto file = kShippedDataDir / kLanguageFileName;
    auto polish = readLanguageTexts(file, "pl");
    auto english = readLanguageTexts(file, "en");
    ASSERT_TRUE(polish) << polish.error();
    ASSERT_TRUE(english) << english.error();

    std::set<std::string> seen;
    for (const auto& [key, text] : *polish) {
        EXPECT_TRUE(seen.insert(key).second) << key << " occurs twice";
        EXPECT_FALSE(text.empty()) << key << " has no Polish text";
    }
    EXPECT_EQ(seen.size(), kLanguageKeys.size());
    ASSERT_EQ(english->size(), polish->size());
    for (const auto& [key, text] : *english)
        EXPECT_FALSE(text.empty()) << key << " has no English text";
}

TEST(ShippedLanguageFile, KeepsTheDesignedPolishCaptions) {
    auto texts = readLanguageTexts(kShippedDataDir / kLanguageFileName, "pl");
    ASSERT_TRUE(texts) << texts.error();
    std::map<std::string, std::string> last;
    for (const auto& [key, text] : *texts)
        last[key] = text;

    const std::pair<const char*, const char*> captions[] = {
        {"Bzatw", "Zatwierdz zmiany"},
        {"Bkonf", "Odczytaj pilota "},
        {"Bprogpil", "Programuj pilota"},
        {"Gzd", " Pilot zdalny "},
        {"Gman", " Pilot zarządzający - MANAGER "},
        {"Mwyj", "Wyjście"},
        {"Lnumpoz", "Numer pozycji pilota w obiekcie : "},
        {"Gk1tw", "Kanał 1 to wjazd nr.:"},
        // Says what the English says: the program refuses an empty password.
        {"Lpash2", "Aby pominąć to okno, wyłącz pytanie o hasło w Ustawieniach"},
        {"Laddh2", "Po dodaniu obiektu "},
    };
    for (const auto& [key, caption] : captions)
        EXPECT_EQ(last[key], caption) << key;
}

TEST(ShippedLanguageFile, DoesNotRevealTheInitialPassword) {
    auto settings = loadInstallationSettings(kShippedDataDir / kInstallationSettingsFileName);
    ASSERT_TRUE(settings) << settings.error();
    for (const char* language : {"pl", "en"}) {
        auto texts = readLanguageTexts(kShippedDataDir / kLanguageFileName, language);
        ASSERT_TRUE(texts) << texts.error();
        for (const auto& [key, text] : *texts)
            EXPECT_EQ(text.find(settings->initialPassword), std::string::npos)
                << key << " (" << language << ") shows the initial password";
    }
}

} // namespace
} // namespace torvalink
