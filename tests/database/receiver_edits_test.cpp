#include "common/atomic_file.h"
#include "database/backup_file.h"
#include "database/database_fixtures.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "support/temp_dir.h"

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
    ASSERT_TRUE(db.addTransmitterEntry(db.baza()[0].zakodowany, test::sampleEntry("4711", "stara")));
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
