#include "common/atomic_file.h"
#include "common/program_folder.h"
#include "database/database_fixtures.h"
#include "database/receiver_database.h"
#include "support/temp_dir.h"
#include "tools/cli_database_fixture.h"
#include "tools/cli_run.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace torvalink::cli::test {
namespace {

namespace fs = std::filesystem;

class DbCommandsTest : public torvalink::test::CliDatabaseFixture {
protected:
    void SetUp() override {
        CliDatabaseFixture::SetUp();
        ASSERT_TRUE(db.dodaj_wpis("12345678", "Brama\twjazdowa ż"));
        ASSERT_TRUE(db.dodaj_wpis("00000002", "usunięty"));
        const TransmitterEntry e = torvalink::test::sampleEntry("123456", "Kowalski\nklatka B");
        ASSERT_TRUE(db.addTransmitterEntry(db.baza()[0].zakodowany, e));
        ASSERT_TRUE(db.setReceiverActive(db.baza()[1].zakodowany, false));
        ASSERT_TRUE(db.setDefaultPin("918273"));
        ASSERT_TRUE(db.changePassword("Tajne77"));
    }
};

TEST_F(DbCommandsTest, DumpListsReceiversAndEntriesButNoSecrets) {
    const CliRun r = runCli({"db", "dump", "--settings", settings.string(), database.string()});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0].rfind("kind\tnumber\tstate\tdescription\tkr\tcb1\t", 0), 0u) << out[0];
    EXPECT_EQ(out[1], "receiver\t12345678\tactive\tBrama\\twjazdowa ż" + std::string(14, '\t'));
    EXPECT_EQ(out[2], "entry\t12345678\t\t\t2\t4\t3\t2\t1\t2\t4\t6\t8\t17\t0\t14.03.2015 09:05:12"
                      "\t123456\tKowalski\\nklatka B");
    EXPECT_EQ(out[3].rfind("receiver\t00000002\tdeleted\tusunięty", 0), 0u) << out[3];
    for (const auto& line : out)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 17) << line;
    for (const char* secret : {"Tajne77", "918273"})
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;
}

TEST_F(DbCommandsTest, CheckReportsALoadableFileAndRefusesABrokenOne) {
    const CliRun ok = runCli({"db", "check", database.string(), "--settings", settings.string()});
    EXPECT_EQ(ok.code, kExitOk) << ok.err;
    EXPECT_NE(ok.out.find("2 receivers (1 active), 1 transmitter entries"), std::string::npos)
        << ok.out;

    const fs::path broken = dir / "broken.xml";
    ASSERT_TRUE(writeFileAtomically(broken, "<ad>\n<set>"));
    const CliRun bad = runCli({"db", "check", "--settings", settings.string(), broken.string()});
    EXPECT_EQ(bad.code, kExitFailure);
    EXPECT_NE(bad.err.find(broken.string() + ", line 2: not a well-formed XML"), std::string::npos)
        << bad.err;
}

TEST_F(DbCommandsTest, MissingOrBadSettingsNameTheFile) {
    ASSERT_TRUE(writeFileAtomically(dir / "bad.xml", "<installation/>"));
    for (const fs::path& file : {dir / "absent.xml", dir / "bad.xml"}) {
        const CliRun r = runCli({"db", "dump", "--settings", file.string(), database.string()});
        EXPECT_EQ(r.code, kExitFailure);
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// Without --settings the key comes from installation.xml beside the program.
TEST(DbCommands, SettingsDefaultToTheProgramFolder) {
    const auto folder = programFolder();
    ASSERT_TRUE(folder) << folder.error();
    const auto shipped = loadInstallationSettings(*folder / "installation.xml");
    ASSERT_TRUE(shipped) << shipped.error();
    torvalink::test::TempDir dir;
    ASSERT_TRUE(ReceiverDatabase(*shipped).writeTemplate(dir / "db.xml"));
    const CliRun r = runCli({"db", "check", (dir / "db.xml").string()});
    EXPECT_EQ(r.code, kExitOk) << r.err;
}

TEST(DbCommands, MalformedCommandLinesAreUsageErrors) {
    const Args cases[] = {
        {"db"},
        {"db", "dump"},
        {"db", "list", "x.xml"},
        {"db", "check", "a.xml", "b.xml"},
        {"db", "check", "a.xml", "--settings"},
        {"db", "dump", "--verbose", "a.xml"},
    };
    for (const auto& args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, kExitUsage) << args.back();
        EXPECT_NE(r.err.find("db dump [--settings FILE] DATABASE"), std::string::npos);
    }
}

} // namespace
} // namespace torvalink::cli::test
