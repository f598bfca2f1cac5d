#include "common/atomic_file.h"
#include "database/database_fixtures.h"
#include "database/receiver_database.h"
#include "support/temp_dir.h"
#include "tools/cli_run.h"

#include <gtest/gtest.h>

namespace torvalink::cli::test {
namespace {

namespace fs = std::filesystem;

class DbEditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeFileAtomically(settings, torvalink::test::kTestInstallationXml));
        ReceiverDatabase db(torvalink::test::testInstallationSettings());
        ASSERT_TRUE(db.writeTemplate(database));
    }

    CliRun run(Args args) {
        args.insert(args.begin(), {"db", args[0], "--settings", settings.string()});
        args.erase(args.begin() + 4); // the command moved to the front
        return runCli(args);
    }
    ReceiverDatabase load() {
        ReceiverDatabase db(torvalink::test::testInstallationSettings());
        EXPECT_TRUE(db.wczytaj_dane(database));
        return db;
    }
    std::string bytes() { return readWholeFile(database).value(); }

    torvalink::test::TempDir dir;
    fs::path settings = dir / "installation.xml";
    fs::path database = dir / "db.xml";
};

TEST_F(DbEditCommandsTest, AddReceiverWithTheWindowsRefusals) {
    const CliRun added = run({"add-receiver", database.string(), "12345678", "Brama żółta"});
    ASSERT_EQ(added.code, kExitOk) << added.err;
    EXPECT_EQ(added.out, "12345678: added\n");
    const std::string before = bytes();
    for (const char* number : {"1234567", "12345678", "1234567x"}) {
        const CliRun refused = run({"add-receiver", database.string(), number, "x"});
        EXPECT_EQ(refused.code, kExitFailure) << number;
        EXPECT_NE(refused.err.find("nothing was changed"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(bytes(), before);
    ReceiverDatabase db = load();
    db.setDBfile(database);
    ASSERT_TRUE(db.setReceiverActive(db.baza()[0].zakodowany, false));
    const CliRun revived = run({"add-receiver", database.string(), "12345678", "znowu"});
    EXPECT_EQ(revived.out, "12345678: revived with its transmitter history\n");
    EXPECT_EQ(load().baza().size(), 1u);
    EXPECT_EQ(run({"add-receiver", database.string(), "12345678"}).code, kExitUsage);
}

TEST_F(DbEditCommandsTest, SetPasswordNeedsTheOldOneAndNeverPrintsEither) {
    const std::string before = bytes();
    for (const auto& [old, fresh] : {std::pair{"START12", "nowe"}, std::pair{"start12", ""}}) {
        const CliRun refused = run({"set-password", database.string(), old, fresh});
        EXPECT_EQ(refused.code, kExitFailure);
        EXPECT_EQ(refused.err.find("start12"), std::string::npos);
    }
    EXPECT_EQ(bytes(), before);
    const CliRun changed = run({"set-password", database.string(), "start12", "Nowe77"});
    ASSERT_EQ(changed.code, kExitOk) << changed.err;
    EXPECT_EQ(changed.out.find("Nowe77"), std::string::npos);
    EXPECT_EQ(load().haslo(), "Nowe77");
}

} // namespace
} // namespace torvalink::cli::test
