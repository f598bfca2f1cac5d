#include "cli_run.h"
#include "offline/offline_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace torvalink::cli::test {
namespace {

using offline::OfflineConfiguration;
using offline::OfflineSettings;
using offline::Trecord_offline;

class TvlCommands : public ::testing::Test {
protected:
    std::string save(const std::string& name, const OfflineConfiguration& config) {
        const auto path = m_dir / name;
        EXPECT_TRUE(offline::saveOfflineFile(path, config, offline::SaveKind::Offline));
        return path.string();
    }

    torvalink::test::TempDir m_dir;
};

Trecord_offline rec(std::int32_t lp, std::int32_t serial, std::string name) {
    return {.serial = serial,
            .lp = lp,
            .licznik = 3,
            .maska = 1,
            .nazwa = std::move(name),
            .zabl = false,
            .zdal = true};
}

TEST_F(TvlCommands, ShowPrintsSettingsAndTable) {
    OfflineConfiguration config;
    config.transmitters = {rec(4, 400, "Tab\there"), rec(1, 100, "First")};
    config.settings = OfflineSettings{.obiekt = "01234567",
                                      .opis = "Gate",
                                      .kanal1 = 15,
                                      .kanal2 = 999,
                                      .kanal1to = 1,
                                      .kanal2to = 2,
                                      .rodzina = "5"};
    const CliRun run = runCli({"tvl", "show", save("a.tvl", config)});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, "obiekt\t01234567\nopis\tGate\nkanal1\t15\nkanal2\t999\nkanal1to\t1\n"
                       "kanal2to\t2\nrodzina\t5\npoz\tser\tnazwa\tblo\tzda\tlicznik\tmaska\n"
                       "4\t400\tTab\\there\tFalse\tTrue\t3\t1\n1\t100\tFirst\tFalse\tTrue\t3\t1\n");
}

// A file from elsewhere may carry control characters (here as references and
// a raw C1 byte): the terminal gets them visibly, never raw.
TEST_F(TvlCommands, ShowWritesControlCharactersVisibly) {
    const auto file = m_dir / "control.tvl";
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs("<history><pil poz='1'><ser>1</ser><licznik>0</licznik><maska>0</maska>"
               "<nazwa>a&#27;[2Jb\xc2\x9b"
               "c&#1;\\</nazwa></pil></history>",
               f);
    std::fclose(f);
    const CliRun run = runCli({"tvl", "show", file.string()});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_NE(run.out.find("\ta\\x1b[2Jb\\u009bc\\x01\\\\\t"), std::string::npos) << run.out;
}

TEST_F(TvlCommands, DiffListsChangedEntriesThenSettings) {
    OfflineConfiguration before;
    before.transmitters = {rec(1, 100, "One"), rec(2, 200, "Two"), rec(3, 300, "Three")};
    before.settings = OfflineSettings{.obiekt = "01234567", .opis = "Gate", .kanal1 = 15};
    OfflineConfiguration after = before;
    after.transmitters = {rec(7, 700, "Seven"), rec(3, 300, "Three!"), rec(1, 101, "One")};
    after.settings->kanal1 = 0;
    const CliRun run = runCli({"tvl", "diff", save("old.tvl", before), save("new.tvl", after)});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, "replaced\t1\t101\tOne\ndeleted\t2\t200\tTwo\nmodified\t3\t300\tThree!\n"
                       "new\t7\t700\tSeven\nsetting\tkanal1\t15\t0\n");

    EXPECT_EQ(runCli({"tvl", "diff", save("same.tvl", before), save("same2.tvl", before)}).out, "");
}

TEST_F(TvlCommands, RefusesBrokenFilesAndBadArguments) {
    const auto broken = m_dir / "broken.tvl";
    std::FILE* f = std::fopen(broken.c_str(), "w");
    std::fputs("<history>\n<pil poz='x'><ser>1</ser><licznik>0</licznik><maska>0</maska></pil>", f);
    std::fclose(f);
    const CliRun run = runCli({"tvl", "show", broken.string()});
    EXPECT_EQ(run.code, kExitFailure);
    EXPECT_NE(run.err.find("broken.tvl"), std::string::npos) << run.err;
    EXPECT_EQ(runCli({"tvl", "diff", broken.string()}).code, kExitUsage);
    EXPECT_EQ(runCli({"tvl", "diff", broken.string(), broken.string()}).code, kExitFailure);
}

} // namespace
} // namespace torvalink::cli::test
