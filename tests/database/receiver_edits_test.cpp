#include "common/atomic_file.h"
#include "database/backup_file.h"
#include "database/database_fixtures.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace torvalink {
namespace {

namespace fs = std::filesystem;
using test::testInstallationSettings;

class ReceiverEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.writeTemplate(file));
        ASSERT_TRUE(db.wczytaj_dane(file));
        db.setDBfile(file);
    }

    std::string fileText() const { return readWholeFile(file).value(); }

    test::TempDir dir;
    fs::path file = dir / "db.xml";
    ReceiverDatabase db{testInstallationSettings()};
};

TEST_F(ReceiverEditsTest, AddRefusesBadAndDuplicateNumbersAndRevivesDeletedOnes) {
    ASSERT_EQ(addReceiver(db, "12345678", "Brama").outcome, EditOutcome::Done);
    const std::string before = fileText();
    for (const char* bad : {"1234567", "123456789", "1234567a", "../12345", ""})
        EXPECT_EQ(addReceiver(db, bad, "x").outcome, EditOutcome::NotEightDigits) << bad;
    EXPECT_EQ(addReceiver(db, "12345678", "again").outcome, EditOutcome::NumberExists);
    EXPECT_EQ(fileText(), before) << "refusals change nothing";

    ASSERT_TRUE(db.addTransmitterEntry(db.baza()[0].zakodowany, test::sampleEntry("4711")));
    ASSERT_EQ(deleteReceiver(db, "12345678").outcome, EditOutcome::Done);
    EXPECT_FALSE(db.baza()[0].jest);
    EXPECT_EQ(deleteReceiver(db, "12345678").outcome, EditOutcome::NoSuchReceiver);

    ASSERT_EQ(addReceiver(db, "12345678", "Nowy opis").outcome, EditOutcome::Revived);
    ASSERT_EQ(db.baza().size(), 1u) << "one element per number";
    EXPECT_TRUE(db.baza()[0].jest);
    EXPECT_EQ(db.baza()[0].opis, "Nowy opis");
    ASSERT_EQ(db.entries(db.baza()[0].zakodowany).size(), 1u) << "the history comes back";
}

TEST_F(ReceiverEditsTest, DescriptionChangeNeedsAnActiveReceiver) {
    ASSERT_TRUE(addReceiver(db, "00000001", "a").ok());
    EXPECT_EQ(setReceiverDescription(db, "0000001", "b").outcome, EditOutcome::NotEightDigits);
    EXPECT_EQ(setReceiverDescription(db, "00000002", "b").outcome, EditOutcome::NoSuchReceiver);
    ASSERT_EQ(setReceiverDescription(db, "00000001", "Żółta brama").outcome, EditOutcome::Done);
    EXPECT_EQ(db.baza()[0].opis, "Żółta brama");
}

TEST_F(ReceiverEditsTest, PasswordChangeRefusalsKeepEverything) {
    ASSERT_TRUE(addReceiver(db, "00000001", "opis").ok());
    const std::string before = fileText();
    struct Case {
        std::string old, fresh, repeated;
        EditOutcome outcome;
    };
    const Case cases[] = {
        {"START12", "nowe", "nowe", EditOutcome::WrongPassword}, // case matters
        {"start12", "nowe", "Nowe", EditOutcome::PasswordsDiffer},
        {"start12", "", "", EditOutcome::EmptyPassword},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(changeProgramPassword(db, c.old, c.fresh, c.repeated).outcome, c.outcome);
        EXPECT_EQ(fileText(), before);
        EXPECT_EQ(db.haslo(), "start12");
    }
    ASSERT_EQ(changeProgramPassword(db, "start12", "nowe", "nowe").outcome, EditOutcome::Done);
    ReceiverDatabase reloaded(testInstallationSettings());
    ASSERT_TRUE(reloaded.wczytaj_dane(file));
    EXPECT_EQ(reloaded.haslo(), "nowe");
    EXPECT_EQ(reloaded.baza()[0].opis, "opis");
}

TEST_F(ReceiverEditsTest, PasswordChangeThatCannotBeSavedKeepsTheOldPassword) {
    ASSERT_TRUE(addReceiver(db, "00000001", "opis").ok());
    // A folder where the file should be: the save fails, also for root.
    const fs::path blocked = dir / "blocked.xml";
    fs::create_directory(blocked);
    db.setDBfile(blocked);
    const EditResult r = changeProgramPassword(db, "start12", "nowe", "nowe");
    EXPECT_EQ(r.outcome, EditOutcome::Failed);
    EXPECT_NE(r.error.find("blocked.xml"), std::string::npos) << r.error;
    EXPECT_EQ(db.haslo(), "start12");
    db.setDBfile(file);
    ASSERT_TRUE(addReceiver(db, "00000002", "dalej").ok()) << "the old key still writes";
    ReceiverDatabase reloaded(testInstallationSettings());
    ASSERT_TRUE(reloaded.wczytaj_dane(file));
    EXPECT_EQ(reloaded.baza().at(0).opis, "opis");
}

TEST_F(ReceiverEditsTest, TransmitterNoteIsSavedScrambledAllOrNothing) {
    ASSERT_TRUE(addReceiver(db, "12345678", "Brama").ok());
    ASSERT_TRUE(
        db.addTransmitterEntry(db.baza()[0].zakodowany, test::sampleEntry("4711", "stara")));
    ASSERT_TRUE(deleteReceiver(db, "12345678").ok());
    const std::string handle = db.baza()[0].zakodowany; // the state letter is part of it
    const std::string data = test::sampleEntry("").data;

    ASSERT_EQ(setTransmitterNote(db, "12345678", "4711", data, "Pilot pana Łukasza").outcome,
              EditOutcome::Done)
        << "a deleted receiver keeps its log";
    EXPECT_EQ(fileText().find("Łukasza"), std::string::npos) << "stored scrambled";
    ReceiverDatabase reloaded(testInstallationSettings());
    ASSERT_TRUE(reloaded.wczytaj_dane(file));
    EXPECT_EQ(reloaded.entries(handle).at(0).note, "Pilot pana Łukasza");

    const std::string before = fileText();
    EXPECT_EQ(setTransmitterNote(db, "12345678", "4711", "01.01.2000 00:00:00", "x").outcome,
              EditOutcome::NoSuchEntry);
    EXPECT_EQ(setTransmitterNote(db, "87654321", "4711", data, "x").outcome,
              EditOutcome::NoSuchReceiver);
    const fs::path blocked = dir / "blocked.xml";
    fs::create_directory(blocked);
    db.setDBfile(blocked);
    const EditResult failed = setTransmitterNote(db, "12345678", "4711", data, "nowa");
    EXPECT_EQ(failed.outcome, EditOutcome::Failed);
    EXPECT_NE(failed.error.find("blocked.xml"), std::string::npos) << failed.error;
    EXPECT_EQ(db.entries(handle).at(0).note, "Pilot pana Łukasza") << "memory unchanged";
    EXPECT_EQ(fileText(), before);
}

// The program still holds the file as it read it when torvalink-cli saves a
// change: each of the program's changes is then made on the fresh file, and
// the other program's change stays.
TEST_F(ReceiverEditsTest, ChangeRefusedForAnotherProgramsSaveIsMadeOnTheFreshFile) {
    const std::string data = test::sampleEntry("").data;
    struct Case {
        const char* name;
        std::function<EditResult(ReceiverDatabase&)> edit;
        std::function<void(const ReceiverDatabase&)> check;
    };
    const Case cases[] = {
        {"add receiver", [](auto& d) { return addReceiver(d, "00000003", "trzeci"); },
         [](const auto& d) { EXPECT_EQ(d.baza().at(2).numer, "00000003"); }},
        {"description", [](auto& d) { return setReceiverDescription(d, "00000001", "nowy"); },
         [](const auto& d) { EXPECT_EQ(d.baza().at(0).opis, "nowy"); }},
        {"delete", [](auto& d) { return deleteReceiver(d, "00000001"); },
         [](const auto& d) { EXPECT_FALSE(d.baza().at(0).jest); }},
        {"transmitter",
         [](auto& d) { return addTransmitter(d, "00000001", test::sampleEntry("77")); },
         [](const auto& d) { EXPECT_EQ(d.entries(d.baza().at(0).zakodowany).size(), 2u); }},
        {"note", [&](auto& d) { return setTransmitterNote(d, "00000001", "4711", data, "uwaga"); },
         [](const auto& d) {
             EXPECT_EQ(d.entries(d.baza().at(0).zakodowany).at(0).note, "uwaga");
         }},
        {"password", [](auto& d) { return changeProgramPassword(d, "start12", "nowe", "nowe"); },
         [](const auto& d) { EXPECT_EQ(d.haslo(), "nowe"); }},
        {"default PIN", [](auto& d) { return setDefaultPin(d, "111222"); },
         [](const auto& d) { EXPECT_EQ(d.pin_dom(), "111222"); }},
        {"ask at start", [](auto& d) { return setAskPassword(d, false); },
         [](const auto& d) { EXPECT_FALSE(d.wymagaj_hasla()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.writeTemplate(file));
        ASSERT_TRUE(db.wczytaj_dane(file));
        ASSERT_TRUE(addReceiver(db, "00000001", "pierwszy").ok());
        ASSERT_TRUE(addTransmitter(db, "00000001", test::sampleEntry("4711")).ok());

        ReceiverDatabase cli(testInstallationSettings());
        cli.setDBfile(file);
        ASSERT_TRUE(cli.lockDBfile());
        ASSERT_TRUE(cli.wczytaj_dane(file));
        ASSERT_TRUE(addReceiver(cli, "00000002", "z konsoli").ok());
        cli.unlockDBfile();

        const EditResult result = c.edit(db);
        ASSERT_TRUE(result.ok()) << describe(result);
        ReceiverDatabase reloaded(testInstallationSettings());
        ASSERT_TRUE(reloaded.wczytaj_dane(file));
        ASSERT_GE(reloaded.baza().size(), 2u);
        EXPECT_EQ(reloaded.baza()[1].opis, "z konsoli");
        c.check(reloaded);
        c.check(db);
    }
    // What the other program did meanwhile decides, as if it had been there before.
    ReceiverDatabase cli(testInstallationSettings());
    ASSERT_TRUE(cli.wczytaj_dane(file));
    cli.setDBfile(file);
    ASSERT_TRUE(addReceiver(cli, "00000009", "z konsoli").ok());
    EXPECT_EQ(addReceiver(db, "00000009", "z programu").outcome, EditOutcome::NumberExists);
}

// A transmitter programmed while the database cannot take it waits, and is
// recorded with the next one that can be.
TEST_F(ReceiverEditsTest, ProgrammedTransmitterWaitsUntilItCanBeRecorded) {
    ASSERT_TRUE(addReceiver(db, "00000001", "a").ok());
    TransmitterRecorder recorder;
    const fs::path lock = fs::path(file) += ".lock";
    fs::remove(lock);
    fs::create_directory(lock); // no writer can take the file's lock

    const EditResult blocked = recorder.record(db, {"00000001", test::sampleEntry("11")});
    EXPECT_EQ(blocked.outcome, EditOutcome::Failed);
    EXPECT_NE(blocked.error.find("db.xml.lock"), std::string::npos) << blocked.error;
    const EditResult unknown = recorder.record(db, {"00000002", test::sampleEntry("22")});
    EXPECT_FALSE(unknown.ok());
    ASSERT_EQ(recorder.waiting().size(), 2u);
    EXPECT_FALSE(recorder.recordWaiting(db).ok());

    fs::remove(lock);
    ASSERT_TRUE(recorder.record(db, {"00000001", test::sampleEntry("33")}).ok());
    ASSERT_EQ(recorder.waiting().size(), 1u) << "receiver 00000002 is not in the database";
    EXPECT_EQ(recorder.waiting()[0].entry.serial, "22");
    ASSERT_TRUE(addReceiver(db, "00000002", "b").ok());
    EXPECT_TRUE(recorder.recordWaiting(db).ok());
    EXPECT_TRUE(recorder.waiting().empty());

    ReceiverDatabase reloaded(testInstallationSettings());
    ASSERT_TRUE(reloaded.wczytaj_dane(file));
    const auto first = reloaded.entries(reloaded.baza()[0].zakodowany);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].serial, "11") << "in the order programmed";
    EXPECT_EQ(first[1].serial, "33");
    EXPECT_EQ(reloaded.entries(reloaded.baza()[1].zakodowany).at(0).serial, "22");
}

TEST(BackupFile, ProposedName) {
    EXPECT_EQ(backupFileName({2015, 3, 14, 9, 5, 0}), "TORVA_03_14_2015__09_05_Velmora.bck");
    EXPECT_EQ(backupFileName({2024, 12, 1, 23, 59, 59}), "TORVA_12_01_2024__23_59_Velmora.bck");
}

class BackupTest : public ReceiverEditsTest {};

TEST_F(BackupTest, ExportImportRoundTripAndAnotherPasswordsBackup) {
    ASSERT_TRUE(addReceiver(db, "11111111", "pierwszy").ok());
    const fs::path same = dir / "kopie" / "same.bck";
    ASSERT_TRUE(exportBackup(db, same));
    const std::string before = fileText();
    ASSERT_TRUE(importBackup(db, testInstallationSettings(), same));
    EXPECT_EQ(fileText(), before);

    // A backup of another database with another password.
    ReceiverDatabase other(testInstallationSettings());
    const fs::path otherFile = dir / "other.xml";
    ASSERT_TRUE(other.writeTemplate(otherFile));
    ASSERT_TRUE(other.wczytaj_dane(otherFile));
    other.setDBfile(otherFile);
    ASSERT_TRUE(addReceiver(other, "22222222", "drugi").ok());
    ASSERT_TRUE(
        other.addTransmitterEntry(other.baza()[0].zakodowany, test::sampleEntry("5", "notatka")));
    ASSERT_TRUE(changeProgramPassword(other, "start12", "Inne9", "Inne9").ok());
    const fs::path otherBackup = dir / "other.bck";
    ASSERT_TRUE(exportBackup(other, otherBackup));

    ASSERT_TRUE(importBackup(db, testInstallationSettings(), otherBackup));
    EXPECT_EQ(db.haslo(), "Inne9");
    EXPECT_EQ(db.DBfile(), file) << "the database file stays where it is";
    ASSERT_EQ(db.baza().size(), 1u);
    EXPECT_EQ(db.entries(db.baza()[0].zakodowany).at(0).note, "notatka");
    EXPECT_EQ(fileText(), readWholeFile(otherBackup).value());
    ASSERT_TRUE(addReceiver(db, "33333333", "po imporcie").ok()) << "writes go on with the new key";
}

TEST_F(BackupTest, UnusableBackupsChangeNothing) {
    ASSERT_TRUE(addReceiver(db, "11111111", "pierwszy").ok());
    const std::string before = fileText();

    // Another installation: the same file read with another scrambler key.
    InstallationSettings foreignSettings = testInstallationSettings();
    foreignSettings.scramblerKey = "MNBVCXZLKJHGFDSAPOIUYTREWQ";
    ReceiverDatabase foreign(foreignSettings);
    const fs::path foreignFile = dir / "foreign.bck";
    ASSERT_TRUE(foreign.writeTemplate(foreignFile));
    ASSERT_TRUE(foreign.wczytaj_dane(foreignFile));
    foreign.setDBfile(foreignFile);
    ASSERT_TRUE(addReceiver(foreign, "22222222", "obcy").ok());

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not XML", "<ad><set><p>"},
        {"no set", R"(<?xml version="1.0" encoding="UTF-8" ?><ad><odb n="00"/></ad>)"},
        {"another root", "<root/>"},
        {"another installation", readWholeFile(foreignFile).value()},
    };
    for (const auto& c : cases) {
        const fs::path backup = dir / "bad.bck";
        ASSERT_TRUE(writeFileAtomically(backup, c.bytes));
        const Status status = importBackup(db, testInstallationSettings(), backup);
        EXPECT_FALSE(status) << c.name;
        EXPECT_NE(status.error().find("bad.bck"), std::string::npos) << status.error();
        EXPECT_EQ(fileText(), before) << c.name;
        ASSERT_EQ(db.baza().size(), 1u) << c.name;
        EXPECT_EQ(db.baza()[0].opis, "pierwszy") << c.name;
        EXPECT_EQ(db.haslo(), "start12") << c.name;
    }
    EXPECT_FALSE(importBackup(db, testInstallationSettings(), dir / "missing.bck"));
    EXPECT_EQ(fileText(), before);
}

} // namespace
} // namespace torvalink
