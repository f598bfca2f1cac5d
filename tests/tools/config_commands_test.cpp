#include "common/atomic_file.h"
#include "database/database_fixtures.h"
#include "hex_output.h"
#include "programmer/configuration_frame.h"
#include "support/temp_dir.h"
#include "tools/cli_run.h"

#include <gtest/gtest.h>
#include <sstream>

namespace torvalink::cli::test {
namespace {

using namespace programmer;

std::string hexLine(std::span<const std::uint8_t> bytes) {
    std::ostringstream line;
    printHex(line, bytes);
    return line.str() + '\n';
}

class ConfigCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeFileAtomically(settings, torvalink::test::kTestInstallationXml));
    }
    CliRun frames(Args options) const {
        Args args{"config", "frames", "--settings", settings.string()};
        args.insert(args.end(), options.begin(), options.end());
        return runCli(args);
    }

    torvalink::test::TempDir dir;
    std::filesystem::path settings = dir / "installation.xml";
    std::array<Key64, 2> keys = torvalink::test::testInstallationSettings().configurationKeys;
};

TEST_F(ConfigCommands, PrintsTheThreeFramesOfEitherPage) {
    ConfigurationSettings s;
    s.pin = 1234;
    s.entry1 = 3;
    s.entry2 = 0;
    s.receiver = 12345678;
    s.mode1 = 999;
    s.mode2 = 0;
    for (const char* page : {"1", "2"}) {
        SCOPED_TRACE(page);
        s.page = page[0] == '1' ? ConfigPage::First : ConfigPage::Second;
        const CliRun r = frames({"--page", page, "--pin", "001234", "--receiver", "12345678",
                                 "--entries", "3,0", "--modes", "999,0"});
        ASSERT_EQ(r.code, kExitOk) << r.err;
        std::string expected;
        for (const ConfigFrame& f : configurationFrames(s, keys))
            expected += hexLine(f);
        EXPECT_EQ(r.out, expected);
    }
    // The clear half of step 2 and 3, and the tag, as a support person reads them.
    const CliRun r = frames({"--page", "1", "--pin", "001234", "--receiver", "12345678",
                             "--entries", "3,0", "--modes", "999,0"});
    EXPECT_EQ(r.out.substr(27 + 12, 14), "4E 61 00 02 02");
    EXPECT_EQ(r.out.substr(54 + 12, 14), "E7 03 00 03 02");
    // Page 2 needs no PIN.
    EXPECT_EQ(
        frames({"--page", "2", "--receiver", "12345678", "--entries", "1,2", "--modes", "5,6"})
            .code,
        kExitOk);
}

TEST_F(ConfigCommands, RefusesBadArgumentsWithUsage) {
    const Args ok{"--page",   "1",         "--pin", "123456",  "--receiver",
                  "12345678", "--entries", "1,0",   "--modes", "1,1"};
    const std::pair<std::size_t, const char*> broken[] = {
        {1, "3"}, {3, "12345"}, {3, "12345a"}, {5, "1234567"}, {5, "123456789"}, {7, "100,0"},
        {7, "1"}, {7, "1,x"},   {9, "1000,1"}, {9, "1,-1"},    {9, ",1"},
    };
    for (const auto& [index, value] : broken) {
        Args args = ok;
        args[index] = value;
        const CliRun r = frames(args);
        EXPECT_EQ(r.code, kExitUsage) << args[index - 1] << ' ' << value;
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(args[index - 1]), std::string::npos) << r.err;
    }
    EXPECT_EQ(runCli({"config"}).code, kExitUsage);
    EXPECT_EQ(runCli({"config", "send"}).code, kExitUsage);
    Args missing(ok.begin() + 2, ok.end()); // no --page
    EXPECT_EQ(frames(missing).code, kExitUsage);
    Args dangling = ok;
    dangling.push_back("--modes");
    EXPECT_EQ(frames(dangling).code, kExitUsage);

    const CliRun noSettings =
        runCli({"config", "frames", "--settings", (dir / "missing.xml").string(), "--page", "2",
                "--receiver", "12345678", "--entries", "1,0", "--modes", "1,1"});
    EXPECT_EQ(noSettings.code, kExitFailure);
    EXPECT_NE(noSettings.err.find("missing.xml"), std::string::npos) << noSettings.err;
}

} // namespace
} // namespace torvalink::cli::test
