#include "common/atomic_file.h"
#include "database/database_fixtures.h"
#include "database/receiver_database.h"
#include "support/temp_dir.h"
#include "tools/cli_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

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

    CliRun run(Args args, const std::string& input = {}) {
        args.insert(args.begin(), {"db", args[0], "--settings", settings.string()});
        args.erase(args.begin() + 4); // the command moved to the front
        return runCli(args, input);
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

// Passwords come as two lines of standard input, never as arguments that
// `ps` and the shell's history would show.
TEST_F(DbEditCommandsTest, SetPasswordReadsBothFromInputAndNeverPrintsEither) {
    const std::string before = bytes();
    for (const char* input : {"START12\nnowe\n", "start12\n\n", "start12\n", ""}) {
        const CliRun refused = run({"set-password", database.string()}, input);
        EXPECT_EQ(refused.code, kExitFailure) << input;
        EXPECT_EQ(refused.err.find("start12"), std::string::npos);
        EXPECT_EQ(refused.err.find("nothing was changed, nothing was changed"), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("nothing was changed"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(run({"set-password", database.string(), "start12", "Nowe77"}).code, kExitUsage)
        << "passwords on the command line are refused";
    const CliRun changed = run({"set-password", database.string()}, "start12\r\nNowe77\r\n");
    ASSERT_EQ(changed.code, kExitOk) << changed.err;
    EXPECT_EQ(changed.out.find("Nowe77"), std::string::npos);
    EXPECT_EQ(load().haslo(), "Nowe77");
}

// A core refusal that says "nothing was changed" already is not told twice.
TEST_F(DbEditCommandsTest, RefusalsSayNothingWasChangedOnce) {
    ASSERT_TRUE(writeFileAtomically(database, bytes() + "junk"));
    for (const CliRun& refused :
         {run({"add-receiver", database.string(), "12345678", "x"}),
          run({"add-receiver", (dir / "absent" / "db.xml").string(), "12345678", "x"})}) {
        EXPECT_EQ(refused.code, kExitFailure);
        EXPECT_EQ(refused.err.find("nothing was changed, nothing was changed"), std::string::npos)
            << refused.err;
    }
}

// Starts torvalink-cli with `args`, its output going to `log`.
pid_t spawnCli(Args args, const fs::path& log) {
    args.insert(args.begin(), TORVALINK_CLI);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Many writers at once: each holds the lock from its load to its save, so
// every one of them succeeds and no receiver is lost.
TEST_F(DbEditCommandsTest, ParallelWritersLoseNoChange) {
    constexpr int kWriters = 80;
    const fs::path log = dir / "cli.log";
    std::vector<pid_t> running;
    for (int i = 0; i < kWriters; ++i) {
        const pid_t pid = spawnCli({"db", "add-receiver", "--settings", settings.string(),
                                    database.string(), std::to_string(10000000 + i), "równolegle"},
                                   log);
        ASSERT_GT(pid, 0);
        running.push_back(pid);
    }
    int succeeded = 0;
    for (const pid_t pid : running) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        succeeded += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    EXPECT_EQ(succeeded, kWriters) << readWholeFile(log).value();
    EXPECT_EQ(load().baza().size(), static_cast<std::size_t>(kWriters));
    const auto leftovers = std::distance(fs::directory_iterator(dir.path()), {});
    EXPECT_EQ(leftovers, 4) << "settings, database, its lock and the log; no temporary files";
}

} // namespace
} // namespace torvalink::cli::test
