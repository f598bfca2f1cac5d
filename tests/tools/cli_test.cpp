#include "tools/cli_run.h"

#include <gtest/gtest.h>

namespace torvalink::cli::test {
namespace {

TEST(Cli, UnknownGroupAndEmptyLineAreUsageErrors) {
    EXPECT_EQ(runCli({}).code, kExitUsage);
    const CliRun r = runCli({"frobnicate"});
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_NE(r.err.find("frobnicate"), std::string::npos);
    EXPECT_EQ(runCli({"--help"}).code, kExitOk);
}

} // namespace
} // namespace torvalink::cli::test
