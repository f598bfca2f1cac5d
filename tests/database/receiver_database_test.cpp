#include "common/atomic_file.h"
#include "database/database_fixtures.h"
#include "database/receiver_database.h"
#include "database/scrambler.h"
#include "support/temp_dir.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace torvalink {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScramblerKey = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr const char* kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++count;
    return count;
}

// Everything a caller can observe, to check that a failure changed nothing.
std::string observable(const ReceiverDatabase& db) {
    std::string s = db.documentText() + "|" + db.haslo() + "|" + db.pin_dom() + "|" +
                    (db.wymagaj_hasla() ? "T" : "N");
    for (const auto& r : db.baza())
        s += "|" + r.numer + "," + r.opis + "," + (r.jest ? "T" : "N") + "," +
             std::to_string(r.index) + "," + r.zakodowany;
    return s;
}

std::string fileText(const fs::path& path) {
    auto text = readWholeFile(path);
    return text ? *text : "<unreadable>";
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.writeTemplate(file));
        ASSERT_TRUE(db.wczytaj_dane(file));
        db.setDBfile(file);
    }

    // Adds a receiver and returns its handle.
    std::string add(const std::string& numer, const std::string& opis = "opis") {
        const Status status = db.dodaj_wpis(numer, opis);
        EXPECT_TRUE(status) << status.error();
        return db.baza().empty() ? std::string() : db.baza().back().zakodowany;
    }

    ReceiverDatabase reloaded() const {
        ReceiverDatabase fresh(test::testInstallationSettings());
        const Status status = fresh.wczytaj_dane(file);
        EXPECT_TRUE(status) << status.error();
        return fresh;
    }

    test::TempDir dir;
    fs::path file = dir / "Velmora" / "db.xml";
    ReceiverDatabase db{test::testInstallationSettings()};
};

TEST_F(DatabaseTest, NewDatabaseHoldsOnlySetAndLoadsEmpty) {
    const std::string text = db.templateText();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(<\?xml version="1\.0" encoding="UTF-8" \?>)"
                                                  R"(<ad><set><p>[0-9A-F]{16}</p>)"
                                                  R"(<k>[0-9A-F]{12}</k></set></ad>)")))
        << text;
    EXPECT_EQ(fileText(file), text);
    EXPECT_TRUE(db.baza().empty());
    EXPECT_EQ(db.haslo(), "start12");
    EXPECT_EQ(db.pin_dom(), "654321");
    EXPECT_TRUE(db.wymagaj_hasla());
    EXPECT_EQ(db.documentText(), text) << "saving writes the document unchanged";

    auto settings = test::testInstallationSettings();
    settings.initialAskPassword = false;
    ReceiverDatabase other(settings);
    ASSERT_TRUE(other.loadFromBytes(other.templateText(), "template"));
    EXPECT_FALSE(other.wymagaj_hasla());
}

TEST_F(DatabaseTest, FolderIsCreatedOneLevelDeepOnly) {
    EXPECT_TRUE(db.zapisz_dane(dir / "export" / "backup.bck"));
    EXPECT_EQ(fileText(dir / "export" / "backup.bck"), fileText(file));

    for (const Status& status : {db.zapisz_dane(dir / "a" / "b" / "backup.bck"),
                                 db.writeTemplate(dir / "c" / "d" / "db.xml")}) {
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find(displayPath(dir.path())), std::string::npos)
            << status.error();
    }
}

TEST_F(DatabaseTest, AddedReceiverIsScrambledAndLoadsBack) {
    const std::string z = add("12345678", "Brama ą 日本");
    ASSERT_EQ(db.baza().size(), 1u);
    const Todbiornik& r = db.baza()[0];
    EXPECT_EQ(r.numer, "12345678");
    EXPECT_EQ(r.opis, "Brama ą ??") << "characters outside the code page are replaced";
    EXPECT_TRUE(r.jest);
    EXPECT_EQ(z, koduj("T12345678", "start12"));

    const std::string text = fileText(file);
    EXPECT_NE(text.find("</set><odb n=\"" + z + "\"><o>"), std::string::npos) << text;
    EXPECT_EQ(text.find("12345678"), std::string::npos) << "the number is stored scrambled";

    const ReceiverDatabase fresh = reloaded();
    ASSERT_EQ(fresh.baza().size(), 1u);
    EXPECT_EQ(observable(fresh), observable(db));
}

TEST_F(DatabaseTest, DeletingAndAddingAgainRevivesTheElementWithItsEntries) {
    const std::string z = add("12345678", "stary");
    ASSERT_TRUE(db.addTransmitterEntry(z, test::sampleEntry("1001")));
    ASSERT_TRUE(db.setReceiverActive(z, false));
    ASSERT_EQ(db.baza().size(), 1u);
    EXPECT_FALSE(db.baza()[0].jest);
    EXPECT_EQ(db.baza()[0].numer, "12345678");
    EXPECT_EQ(db.baza()[0].opis, "stary");

    ASSERT_TRUE(db.setReceiver(db.baza()[0].zakodowany, "12345678", "nowy", true));
    const std::string text = fileText(file);
    EXPECT_EQ(occurrences(text, "<odb "), 1u) << text;
    ASSERT_EQ(db.baza().size(), 1u);
    EXPECT_TRUE(db.baza()[0].jest);
    EXPECT_EQ(db.baza()[0].opis, "nowy");
    EXPECT_EQ(db.baza()[0].zakodowany, z);
    ASSERT_EQ(db.entries(z).size(), 1u);
    EXPECT_EQ(db.entries(z)[0].serial, "1001");
}

TEST_F(DatabaseTest, TransmitterEntriesAndNotes) {
    const std::string z = add("00000001");
    ASSERT_TRUE(db.addTransmitterEntry(z, test::sampleEntry("123456")));
    const std::string entryXml = R"(<p kr="2" cb1="4" cb2="3" cb3="2" cb4="1" cb5="2" cb6="4" )"
                                 R"(cb7="6" cb8="8" nrp="17" kb="0" data="14.03.2015 09:05:12" )"
                                 R"(serial="123456")";
    EXPECT_NE(fileText(file).find(entryXml + "/></odb></ad>"), std::string::npos)
        << "an entry without a note has no text content: " << fileText(file);

    ASSERT_TRUE(db.setEntryNote(z, "123456", "14.03.2015 09:05:12", "Kowalski, brama ż"));
    EXPECT_NE(
        fileText(file).find(entryXml + ">" + koduj("Kowalski, brama \xBF", "start12") + "</p>"),
        std::string::npos)
        << fileText(file);
    auto entries = reloaded().entries(z);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].note, "Kowalski, brama ż");
    EXPECT_EQ(entries[0].cb[7], "8");
    EXPECT_EQ(entries[0].kb, "0");

    ASSERT_TRUE(db.setEntryNote(z, "123456", "14.03.2015 09:05:12", ""));
    EXPECT_NE(fileText(file).find(entryXml + "/>"), std::string::npos) << fileText(file);

    ASSERT_TRUE(db.addTransmitterEntry(z, test::sampleEntry("777", "z notatką")));
    entries = db.entries(z);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].note, "z notatką");
    EXPECT_TRUE(db.entries("no such handle").empty());
}

TEST_F(DatabaseTest, FlagAndPinWritersAreStoredAndLoadedAgain) {
    ASSERT_TRUE(db.setAskPassword(false));
    ASSERT_TRUE(db.setDefaultPin("111222"));
    EXPECT_FALSE(db.wymagaj_hasla());
    EXPECT_EQ(db.pin_dom(), "111222");
    const ReceiverDatabase fresh = reloaded();
    EXPECT_FALSE(fresh.wymagaj_hasla());
    EXPECT_EQ(fresh.pin_dom(), "111222");
    EXPECT_EQ(fresh.haslo(), "start12");
}

TEST_F(DatabaseTest, PasswordChangeRescramblesEveryValue) {
    const std::string z1 = add("11111111", "pierwszy ł");
    const std::string z2 = add("22222222", "drugi");
    ASSERT_TRUE(db.addTransmitterEntry(z1, test::sampleEntry("1", "notatka ó")));
    ASSERT_TRUE(db.addTransmitterEntry(z1, test::sampleEntry("2")));
    ASSERT_TRUE(db.setReceiverActive(z2, false));
    ASSERT_TRUE(db.setDefaultPin("909090"));
    const auto before = db.baza();

    ASSERT_TRUE(db.changePassword("Nowe hasło"));
    EXPECT_EQ(db.haslo(), "Nowe hasło");
    const std::string text = fileText(file);
    EXPECT_EQ(text.find(z1), std::string::npos) << "old scrambled values are gone";

    const ReceiverDatabase fresh = reloaded();
    EXPECT_EQ(fresh.haslo(), "Nowe hasło");
    EXPECT_EQ(fresh.pin_dom(), "909090");
    EXPECT_TRUE(fresh.wymagaj_hasla());
    ASSERT_EQ(fresh.baza().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(fresh.baza()[i].numer, before[i].numer);
        EXPECT_EQ(fresh.baza()[i].opis, before[i].opis);
        EXPECT_EQ(fresh.baza()[i].jest, before[i].jest);
    }
    const auto entries = fresh.entries(fresh.baza()[0].zakodowany);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].note, "notatka ó");
    EXPECT_EQ(entries[1].note, "");
    EXPECT_NE(text.find(R"(serial="2"/>)"), std::string::npos) << "empty notes stay empty";

    const std::string state = observable(db);
    for (const char* refused : {"", "日本"}) {
        EXPECT_FALSE(db.changePassword(refused)) << refused;
        EXPECT_EQ(observable(db), state);
    }
}

TEST_F(DatabaseTest, FileScrambledUnderAnotherPasswordLoadsWhateverIsInMemory) {
    ReceiverDatabase other(test::testInstallationSettings());
    ASSERT_TRUE(other.loadFromBytes(other.templateText(), "template"));
    other.setDBfile(dir / "other.xml");
    ASSERT_TRUE(other.dodaj_wpis("87654321", "z kopii"));
    ASSERT_TRUE(other.changePassword("inne99"));
    ASSERT_TRUE(other.zapisz_dane(dir / "kopia.bck"));

    add("12345678");
    ASSERT_TRUE(db.wczytaj_dane(dir / "kopia.bck"));
    EXPECT_EQ(db.haslo(), "inne99");
    ASSERT_EQ(db.baza().size(), 1u);
    EXPECT_EQ(db.baza()[0].numer, "87654321");
    EXPECT_EQ(db.baza()[0].opis, "z kopii");
    ASSERT_TRUE(db.zapisz_dane(file));
    EXPECT_EQ(fileText(file), fileText(dir / "kopia.bck"));
}

// Files written by hand: anything the program does not know is kept as it is.
TEST_F(DatabaseTest, SavingKeepsTheDocumentAsLoaded) {
    const std::string pw = "sekret1";
    const std::string text =
        std::string(kDeclaration) + "<ad><set><p>" + koduj("N" + pw, kScramblerKey) + "</p><k>" +
        koduj("123123", pw) + "</k><extra a=\"1\"/></set>" + "<odb z=\"first\" n=\"" +
        koduj("N00000007", pw) + "\"><p serial=\"9\" kr=\"1\"/><o>" +
        koduj("si\xF3"
              "dmy",
              pw) +
        "</o><inne>tekst</inne></odb><cos n=\"" + koduj("T00000008", pw) + "\"/></ad>";
    ASSERT_TRUE(db.loadFromBytes(text, "hand.xml"));
    EXPECT_EQ(db.documentText(), text);
    EXPECT_FALSE(db.wymagaj_hasla());
    EXPECT_EQ(db.pin_dom(), "123123");
    ASSERT_EQ(db.baza().size(), 2u);
    EXPECT_FALSE(db.baza()[0].jest);
    EXPECT_EQ(db.baza()[0].numer, "00000007");
    EXPECT_EQ(db.baza()[0].opis, "siódmy");
    EXPECT_TRUE(db.baza()[1].jest) << "any element but <set> is a receiver";
    EXPECT_EQ(db.baza()[1].opis, "");
    EXPECT_EQ(db.baza()[1].index, 1);
}

// Files written by other tools: whichever way the loader has to take through
// them, the receivers read the same, and a writer keeps what it did not change.
TEST_F(DatabaseTest, OddButWellFormedFilesLoadAndKeepWhatAWriterDoesNotTouch) {
    const std::string pw = "sekret1";
    const std::string set = "<set><p>" + koduj("N" + pw, kScramblerKey) + "</p><k>" +
                            koduj("123123", pw) + "</k></set>";
    const auto odb = [&](const std::string& number, const std::string& inside) {
        return "<odb n=\"" + koduj("T" + number, pw) + "\"><o>" + koduj("opis " + number, pw) +
               "</o>" + inside + "</odb>";
    };
    struct Case {
        const char* name;
        std::string text;
        std::string kept; // still in the file after a writer changed the second receiver
    } cases[] = {
        {"pretty printed, with comments",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kopia -->\n<ad wersja=\"2\">\n  " + set +
             "\n  <!-- obiekty -->\n  " + odb("00000001", "") + "\n  " + odb("00000002", "") +
             "\n</ad>\n",
         "<ad wersja=\"2\">\n  <set>"},
        {"element nested in one of its name",
         std::string(kDeclaration) + "<ad>" + set + odb("00000001", "<odb><!-- </odb> --></odb>") +
             odb("00000002", "") + "</ad>",
         "<odb><!-- </odb> --></odb>"},
        {"another encoding declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><ad>" + set + odb("00000001", "") +
             odb("00000002", "") + "</ad>",
         "</set><odb"},
        {"byte order mark",
         "\xEF\xBB\xBF" + std::string(kDeclaration) + "<ad>" + set +
             odb("00000001", "<p serial='1'/>") + odb("00000002", "") + "</ad>",
         "<p serial='1'/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.loadFromBytes(c.text, "odd.xml"));
        ASSERT_EQ(db.baza().size(), 2u);
        EXPECT_EQ(db.baza()[1].numer, "00000002");
        EXPECT_EQ(db.baza()[1].opis, "opis 00000002");
        EXPECT_EQ(db.documentText().rfind(kDeclaration, 0), 0u);
        ASSERT_TRUE(db.setReceiverActive(db.baza()[1].zakodowany, false));
        EXPECT_NE(fileText(file).find(c.kept), std::string::npos) << fileText(file);
        const ReceiverDatabase fresh = reloaded();
        EXPECT_EQ(observable(fresh), observable(db));
        EXPECT_TRUE(fresh.baza()[0].jest);
        EXPECT_FALSE(fresh.baza()[1].jest);
    }
}

TEST_F(DatabaseTest, BrokenFilesAreRefusedWithPathAndReasonAndChangeNothing) {
    add("12345678");
    const std::string state = observable(db);
    const std::string p = "<p>" + koduj("Tsekret1", kScramblerKey) + "</p>";
    const std::string k = "<k>" + koduj("123456", "sekret1") + "</k>";
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"empty file", "", "line 1: not a well-formed XML document"},
        {"not XML", "hello", "line 1: not a well-formed XML document"},
        {"cut short", std::string(kDeclaration) + "\n<ad>\n<set>" + p + k + "</set>\n<odb n=\"",
         "line 4: not a well-formed XML document"},
        {"NUL byte before the root",
         std::string("<?xml version=\"1.0\" ") + '\0' + " ?><ad><set>" + p + k + "</set></ad>",
         "line 1: not a well-formed XML document"},
        {"another root", "<db><set>" + p + k + "</set></db>", "the root element is <db>"},
        {"no set", "<ad><odb n=\"00\"/></ad>", "<set> is missing"},
        {"set without p", "<ad><set>" + k + "</set></ad>", "no password entry <p>"},
        {"set without k", "<ad><set>" + p + "</set></ad>", "no default PIN <k>"},
        {"empty password", "<ad><set><p>" + koduj("T", kScramblerKey) + "</p>" + k + "</set></ad>",
         "<p> is empty or damaged"},
        {"password entry not hex", "<ad><set><p>zz</p>" + k + "</set></ad>",
         "a value in <set> is not plain scrambled text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path broken = dir / "broken.xml";
        ASSERT_TRUE(writeFileAtomically(broken, c.text));
        const Status status = db.wczytaj_dane(broken);
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find(displayPath(broken)), std::string::npos) << status.error();
        EXPECT_NE(status.error().find(c.reason), std::string::npos) << status.error();
        EXPECT_EQ(observable(db), state);
    }
    const Status missing = db.wczytaj_dane(dir / "absent.xml");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("absent.xml"), std::string::npos);
    EXPECT_FALSE(db.wczytaj_dane(dir.path())) << "a folder is not a database";
    EXPECT_EQ(observable(db), state);
}

using Writer = std::function<Status(ReceiverDatabase&, const std::string& zakodowany)>;

struct WriterCase {
    const char* name;
    bool findsReceiver; // takes the receiver's handle
    Writer run;
};

const WriterCase kWriters[] = {
    {"dodaj_wpis", false,
     [](ReceiverDatabase& db, const std::string&) { return db.dodaj_wpis("55555555", "x"); }},
    {"setReceiver", true,
     [](ReceiverDatabase& db, const std::string& z) {
         return db.setReceiver(z, "12345678", "nowy", true);
     }},
    {"setReceiverActive", true,
     [](ReceiverDatabase& db, const std::string& z) { return db.setReceiverActive(z, false); }},
    {"addTransmitterEntry", true,
     [](ReceiverDatabase& db, const std::string& z) {
         return db.addTransmitterEntry(z, test::sampleEntry("5"));
     }},
    {"setEntryNote", true,
     [](ReceiverDatabase& db, const std::string& z) {
         return db.setEntryNote(z, "1", "14.03.2015 09:05:12", "nowa");
     }},
    {"setAskPassword", false,
     [](ReceiverDatabase& db, const std::string&) { return db.setAskPassword(false); }},
    {"setDefaultPin", false,
     [](ReceiverDatabase& db, const std::string&) { return db.setDefaultPin("000111"); }},
    {"changePassword", false,
     [](ReceiverDatabase& db, const std::string&) { return db.changePassword("inne"); }},
};

// Files that parse but whose values a save could not keep: refused at load,
// before any writer can make them worse.
TEST_F(DatabaseTest, FilesWhoseValuesCannotBeKeptSafeAreRefused) {
    add("12345678");
    const std::string state = observable(db);
    const std::string pw = "sekret1";
    const std::string p = koduj("Tsekret1", kScramblerKey);
    const auto set = [&](const std::string& entry, const std::string& pin) {
        return "<set><p>" + entry + "</p><k>" + pin + "</k></set>";
    };
    const std::string goodSet = set(p, koduj("123456", pw));
    const auto odb = [&](const std::string& n, const std::string& inside = "") {
        return "<odb n=\"" + n + "\"><o>" + koduj("opis", pw) + "</o>" + inside + "</odb>";
    };
    const std::string n = koduj("T12345678", pw);
    const std::string note = koduj("notatka", pw);
    const auto doc = [&](const std::string& content, const std::string& after = "") {
        return std::string(kDeclaration) + "<ad>" + content + "</ad>" + after;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"comment inside the password entry",
         doc(set(p.substr(0, 4) + "<!-- x -->" + p.substr(4), koduj("123456", pw))),
         "a value in <set> is not plain scrambled text"},
        {"element inside a description",
         doc(goodSet + "<odb n=\"" + n + "\"><o>" + note.substr(0, 2) + "<b/>" + note.substr(2) +
             "</o></odb>"),
         "a value of receiver #1 is not plain"},
        {"comment inside a note",
         doc(goodSet +
             odb(n, "<p serial=\"1\">" + note.substr(0, 4) + "<!--x-->" + note.substr(4) + "</p>")),
         "a value of receiver #1 is not plain"},
        {"note that is not hex", doc(goodSet + odb(n, "<p serial=\"1\">notatka</p>")),
         "a value of receiver #1 is not plain"},
        {"another installation's scrambler key",
         doc(set(koduj("Tsekret1", "MNBVCXZLKJHGFDSAPOIUYTREWQ"), koduj("123456", pw)) + odb(n)),
         "damaged"},
        {"PIN that is not digits", doc(set(p, koduj("12a456", pw))), "values cannot be read"},
        {"PIN of five digits", doc(set(p, koduj("12345", pw))), "values cannot be read"},
        {"receiver number of seven digits", doc(goodSet + odb(koduj("T1234567", pw))),
         "receiver #1 cannot be read"},
        {"state letter other than T or N", doc(goodSet + odb(koduj("X12345678", pw))),
         "receiver #1 cannot be read"},
        {"stored number that is not hex", doc(goodSet + odb(n) + odb("T12345679")),
         "receiver #2 cannot be read"},
        {"receiver without a number", doc(goodSet + "<odb><o/></odb>"),
         "receiver #1 cannot be read"},
        {"the same element twice", doc(goodSet + odb(n) + odb(n)),
         "receivers #1 and #2 are the same element twice"},
        {"text after the root", doc(goodSet + odb(n), "junk"), "after the root element"},
        {"element after the root", doc(goodSet + odb(n), "<ad/>"), "after the root element"},
        {"text after the root of a file parsed whole",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><ad>" + goodSet + "</ad>junk",
         "after the root element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path unsafe = dir / "unsafe.xml";
        ASSERT_TRUE(writeFileAtomically(unsafe, c.text));
        const Status status = db.wczytaj_dane(unsafe);
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find(displayPath(unsafe) + ": not a usable receiver database"),
                  std::string::npos)
            << status.error();
        EXPECT_NE(status.error().find(c.reason), std::string::npos) << status.error();
        EXPECT_EQ(observable(db), state);
    }
    // Trailing white space is no content.
    EXPECT_TRUE(db.loadFromBytes(doc(goodSet + odb(n), "\n\n"), "white.xml"));
}

// The program and torvalink-cli may both write the file: a save over a file
// that changed since this object read it would silently drop the other
// writer's change, so it is refused.
TEST_F(DatabaseTest, SaveOverAFileChangedByAnotherWriterIsRefused) {
    ReceiverDatabase other(test::testInstallationSettings());
    other.setDBfile(file);
    ASSERT_TRUE(other.wczytaj_dane(file));
    add("11111111");
    const std::string state = observable(other);
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        const Status status = w.run(other, "");
        ASSERT_FALSE(status);
        if (!w.findsReceiver) {
            EXPECT_NE(
                status.error().find("the file was changed by another program, nothing was changed"),
                std::string::npos)
                << status.error();
        }
        EXPECT_EQ(observable(other), state);
    }
    ASSERT_EQ(reloaded().baza().size(), 1u);

    ASSERT_TRUE(other.wczytaj_dane(file));
    ASSERT_TRUE(other.dodaj_wpis("22222222", "x"));
    EXPECT_EQ(reloaded().baza().size(), 2u);
    EXPECT_FALSE(db.dodaj_wpis("33333333", "x")) << "db has not read the other's save";
    EXPECT_EQ(reloaded().baza().size(), 2u);
}

// Each writer re-reads only the element it changed: what it keeps in memory
// must be what loading the file it wrote gives, in every receiver, entry and
// handle, including the receivers after the changed one.
TEST_F(DatabaseTest, WriterKeepsInMemoryWhatLoadingItsFileGives) {
    for (const char* number : {"11111111", "22222222", "33333333"})
        add(number, std::string("opis ") + number);
    ASSERT_TRUE(db.addTransmitterEntry(db.baza()[1].zakodowany, test::sampleEntry("1")));
    const auto everything = [](const ReceiverDatabase& d) {
        std::string s = observable(d);
        for (const auto& r : d.baza())
            for (const auto& e : d.entries(r.zakodowany))
                s += "|" + r.numer + ":" + e.serial + ":" + e.note;
        return s;
    };
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string before = db.baza()[1].zakodowany;
        ASSERT_TRUE(w.run(db, db.baza()[1].zakodowany));
        EXPECT_EQ(everything(db), everything(reloaded()));
        EXPECT_LT(db.documentText().capacity(), db.documentText().size() * 3 / 2)
            << "the text stays in a buffer of about its size";
        if (db.baza()[1].zakodowany != before) {
            EXPECT_TRUE(db.entries(before).empty()) << "the old handle finds nothing";
        }
    }
    // A writer that would give a receiver another one's stored number is
    // refused as loading would refuse the file.
    const Status twice =
        db.setReceiver(db.baza()[2].zakodowany, db.baza()[0].numer, "x", db.baza()[0].jest);
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.error().find("are the same element twice"), std::string::npos) << twice.error();
    EXPECT_EQ(everything(db), everything(reloaded()));
}

// Another program's save is told by the file's size, and where the size is
// the same, by its bytes; the same bytes written again are no change.
TEST_F(DatabaseTest, OutsideChangeIsToldBySizeThenByBytes) {
    add("11111111");
    const std::string written = fileText(file);
    const std::size_t digit = written.rfind("</o>") - 1;
    std::string sameSize = written;
    sameSize[digit] = sameSize[digit] == '0' ? '1' : '0';
    const struct Case {
        const char* name;
        std::string bytes;
        bool changed;
    } cases[] = {
        {"the same bytes written again", written, false},
        {"one character changed", sameSize, true},
        {"longer", written + "\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFileAtomically(file, c.bytes));
        const auto changed = db.changedOnDisk();
        ASSERT_TRUE(changed) << changed.error();
        EXPECT_EQ(*changed, c.changed);
        EXPECT_EQ(bool(db.setDefaultPin("123123")), !c.changed);
        ASSERT_TRUE(db.wczytaj_dane(file));
    }
}

// A writer killed mid-save leaves its temporary copy; loading the database
// removes those of this file, and only those.
TEST_F(DatabaseTest, LoadingTheDatabaseRemovesTemporariesOfKilledWriters) {
    const std::string name = file.filename().string();
    const std::vector<std::string> stale = {name + ".0123456789abcdef.tmp", name + ".7.tmp"};
    const std::vector<std::string> kept = {name + ".notes.tmp", name + ".0123456789ABCDEF.tmp",
                                           "other.xml.12ab.tmp", name + ".12ab.tmp.bak"};
    for (const auto& names : {stale, kept})
        for (const std::string& n : names)
            ASSERT_TRUE(writeFileAtomically(file.parent_path() / n, "copy"));
    ReceiverDatabase backup(test::testInstallationSettings());
    ASSERT_TRUE(backup.wczytaj_dane(file)) << "another file than DBfile: nothing is removed";
    EXPECT_TRUE(fs::exists(file.parent_path() / stale[0]));

    ASSERT_TRUE(db.wczytaj_dane(file));
    for (const std::string& n : stale)
        EXPECT_FALSE(fs::exists(file.parent_path() / n)) << n;
    for (const std::string& n : kept)
        EXPECT_TRUE(fs::exists(file.parent_path() / n)) << n;
}

TEST_F(DatabaseTest, SavingThroughASymlinkWritesTheRealFileAndKeepsItsMode) {
    const fs::path real = file;
    const fs::path link = dir / "link.xml";
    fs::create_symlink(real, link);
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReceiverDatabase viaLink(test::testInstallationSettings());
    viaLink.setDBfile(link);
    ASSERT_TRUE(viaLink.wczytaj_dane(link));
    ASSERT_TRUE(viaLink.dodaj_wpis("12345678", "przez link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(reloaded().baza().size(), 1u);
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Runs `writer` with the file size limited, as a full disk would.
Status withFullDisk(const std::function<Status()>& writer) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    Status status = writer();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    return status;
}

TEST_F(DatabaseTest, WriterThatCannotSaveLeavesFileAndMemoryAsTheyWere) {
    const std::string z = add("12345678", "stary");
    ASSERT_TRUE(db.addTransmitterEntry(z, test::sampleEntry("1", "stara")));
    fs::create_directory(dir / "folder.xml");
    std::ignore = writeFileAtomically(dir / "plain", "x");

    enum class Cause { Path, FullDisk, ReadOnlyFolder };
    struct Failure {
        const char* name;
        fs::path target; // DBfile during the write; empty: the real file
        Cause cause;
    } failures[] = {
        {"missing parent", dir / "no" / "such" / "db.xml", Cause::Path},
        {"parent is a file", dir / "plain" / "db.xml", Cause::Path},
        {"file is a folder", dir / "folder.xml", Cause::Path},
        {"disk full", {}, Cause::FullDisk},
        {"read-only folder", {}, Cause::ReadOnlyFolder},
    };
    const std::string fileBefore = fileText(file);
    const std::string state = observable(db);
    for (const auto& failure : failures) {
        if (failure.cause == Cause::ReadOnlyFolder && ::geteuid() == 0)
            continue; // root writes into read-only folders
        for (const auto& w : kWriters) {
            SCOPED_TRACE(std::string(failure.name) + " / " + w.name);
            const fs::path target = failure.target.empty() ? file : failure.target;
            db.setDBfile(target);
            if (failure.cause == Cause::ReadOnlyFolder)
                fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
            const Status status = failure.cause == Cause::FullDisk
                                      ? withFullDisk([&] { return w.run(db, z); })
                                      : w.run(db, z);
            fs::permissions(file.parent_path(), fs::perms::owner_all);
            db.setDBfile(file);
            ASSERT_FALSE(status);
            EXPECT_NE(status.error().find(displayPath(target)), std::string::npos)
                << status.error();
            EXPECT_EQ(observable(db), state);
            EXPECT_EQ(fileText(file), fileBefore);
        }
    }
    // And the same writers succeed once the disk has room again.
    for (const auto& w : kWriters)
        EXPECT_TRUE(w.run(db, db.baza()[0].zakodowany)) << w.name;
}

TEST_F(DatabaseTest, WriterThatFindsNothingToChangeChangesNothing) {
    const std::string z = add("12345678");
    ASSERT_TRUE(db.addTransmitterEntry(z, test::sampleEntry("1")));
    const std::string state = observable(db);
    const std::string fileBefore = fileText(file);
    for (const auto& w : kWriters) {
        if (!w.findsReceiver)
            continue;
        for (const std::string& handle : {koduj("T99999999", "start12"), std::string()}) {
            const Status status = w.run(db, handle);
            ASSERT_FALSE(status) << w.name;
            EXPECT_NE(status.error().find("not in the database"), std::string::npos)
                << status.error();
        }
    }
    const Status noEntry = db.setEntryNote(z, "1", "15.03.2015 09:05:12", "inna data");
    ASSERT_FALSE(noEntry);
    EXPECT_NE(noEntry.error().find(displayPath(file)), std::string::npos) << noEntry.error();
    EXPECT_EQ(observable(db), state);
    EXPECT_EQ(fileText(file), fileBefore);
}

TEST(ReceiverDatabase, NothingIsSavedOrChangedBeforeALoad) {
    test::TempDir dir;
    ReceiverDatabase db(test::testInstallationSettings());
    db.setDBfile(dir / "db.xml");
    EXPECT_FALSE(db.loaded());
    EXPECT_FALSE(db.zapisz_dane(dir / "db.xml"));
    EXPECT_FALSE(db.dodaj_wpis("12345678", "x"));
    EXPECT_FALSE(db.setAskPassword(true));
    EXPECT_TRUE(db.baza().empty());
    EXPECT_FALSE(fs::exists(dir / "db.xml"));
}

} // namespace
} // namespace torvalink
