// torvalink-cli receiver download against the simulator on a pseudo-terminal.

#include "background_simulator.h"
#include "cli_run.h"
#include "offline/offline_file.h"
#include "receiver/link_timing.h"
#include "receiver/wait_until.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace torvalink::cli {
namespace {

using test::lines;
using test::runCli;

// Each test starts its own simulator on a pseudo-terminal, and TearDown stops it before restoring
// the link time scale.
class ReceiverDownload : public ::testing::Test {
protected:
    // Link timing runs five times faster than real time.
    void SetUp() override { receiver::setLinkTimeScale(0.2); }
    void TearDown() override {
        simulator.reset();
        receiver::setLinkTimeScale(1.0);
    }
    // Starts the simulator with the given state and faults, and returns the terminal path that the
    // CLI is told to open.
    std::string start(receiver::sim::ReceiverState state, receiver::sim::Faults faults = {}) {
        receiver::sim::RunOptions options;
        options.connectDelay = std::chrono::milliseconds(20);
        options.bitRate = 0; // as fast as the terminal takes it
        auto started = receiver::sim::BackgroundSimulator::start(std::move(state), faults, options);
        EXPECT_TRUE(started) << started.error();
        simulator = std::move(*started);
        return simulator->path();
    }
    // The simulator sends its table again only once it has seen the port close.
    void waitUntilClosed() {
        // Waits until the simulator's loop no longer reports a connection.
        ASSERT_TRUE(receiver::test::waitUntil([&] { return !simulator->loop().connected(); }));
    }
    std::unique_ptr<receiver::sim::BackgroundSimulator> simulator;
};

TEST_F(ReceiverDownload, PrintsSettingsAndTable) {
    // 40 generated transmitters minus position 5 leaves 39 rows.
    auto state = receiver::sim::generateReceiver(40);
    state.table.erase(5);
    state.table[7].name = "Tab\there\x1b[2J"; // raw bytes reach no terminal
    const auto run = runCli({"receiver", "download", start(state)});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const auto out = lines(run.out);
    // Seven setting lines, a blank line, the header and one line per transmitter: 7 + 1 + 1 + 39 =
    // 48.
    ASSERT_EQ(out.size(), 7u + 1 + 1 + 39);
    EXPECT_EQ(out[0], "number\t01234567");
    EXPECT_EQ(out[1], "description\tOsiedle Słoneczne");
    EXPECT_EQ(out[2], "relay1\t5");
    EXPECT_EQ(out[6], "service code\t4660");
    EXPECT_EQ(out[7], "");
    EXPECT_EQ(out[8], "position\tserial\tcounter\tmask\tname\tblocked\tremote");
    const auto& t7 = state.table.at(7);
    // Position 7 is the sixth row: position 5 is missing.
    EXPECT_EQ(out[9 + 5], "7\t" + std::to_string(t7.serial) +
                              "\t91\t0x00000001\tTab\\there\\x1b[2J\tTrue\tFalse");
    // Progress goes to stderr, counting downloaded records against the announced total.
    EXPECT_NE(run.err.find("downloading 39/39"), std::string::npos);
}

TEST_F(ReceiverDownload, WritesTheOnlineSaveOfTheConfiguration) {
    torvalink::test::TempDir folder;
    const std::string file = (folder.path() / "receiver.tvl").string();
    const auto run =
        runCli({"receiver", "download", start(receiver::sim::generateReceiver(3)), file});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const auto loaded = offline::loadOfflineFile(file);
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_EQ(loaded->transmitters.size(), 3u);
    // The second transmitter is position 2, and its mask is whatever the generator assigned.
    EXPECT_EQ(loaded->transmitters[1].lp, 2);
    EXPECT_EQ(loaded->transmitters[1].licznik, 0); // counters are not carried
    EXPECT_EQ(loaded->transmitters[1].maska, 0x00010002);
    ASSERT_TRUE(loaded->settings);
    EXPECT_EQ(loaded->settings->obiekt, "01234567");
    EXPECT_EQ(loaded->settings->kanal1, 5);
    EXPECT_EQ(loaded->settings->kanal2to, 2);
    EXPECT_EQ(loaded->settings->rodzina, "");

    // A folder that is not there: the table is printed, the file is reported.
    const auto failed = runCli(
        {"receiver", "download", simulator->path(), (folder.path() / "no" / "x.tvl").string()});
    EXPECT_EQ(failed.code, kExitFailure);
    EXPECT_FALSE(failed.out.empty());
}

// Values a file cannot hold are saved as the window's online save saves
// them, and said; the printout shows what the receiver sent.
TEST_F(ReceiverDownload, OutOfRangeSettingsAreSavedAsTheWindowSavesThem) {
    auto state = receiver::sim::generateReceiver(2);
    // Both values are beyond what the file can hold: relay1 is stored as 998, entry1 goes into
    // kanal1to as 99, and stderr reports the change.
    state.settings.relay1 = 1500;
    state.settings.entry1 = 150;
    torvalink::test::TempDir folder;
    const std::string file = (folder.path() / "receiver.tvl").string();
    const auto run = runCli({"receiver", "download", start(state), file});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(lines(run.out)[2], "relay1\t1500");
    EXPECT_NE(run.err.find("relay1 1500 is out of range; the file keeps 998"), std::string::npos)
        << run.err;
    const auto loaded = offline::loadOfflineFile(file);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->settings->kanal1, 998);
    EXPECT_EQ(loaded->settings->kanal1to, 99);
    EXPECT_EQ(loaded->settings->kanal2, 0);
}

// Fewer records than announced: said, a failure, and saved only on request.
TEST_F(ReceiverDownload, IncompleteDownloadIsNeverSavedAsComplete) {
    receiver::sim::Faults faults;
    // Three of the ten announced records never arrive, so 7 do.
    faults.missingRecords = 3;
    torvalink::test::TempDir folder;
    const std::string file = (folder.path() / "receiver.tvl").string();
    const std::string port = start(receiver::sim::generateReceiver(10), faults);
    const auto refused = runCli({"receiver", "download", port, file});
    EXPECT_EQ(refused.code, kExitFailure);
    EXPECT_NE(refused.err.find("announced 10 transmitters but sent 7"), std::string::npos)
        << refused.err;
    // Without --allow-incomplete no file is created.
    EXPECT_FALSE(std::filesystem::exists(file));

    // Each further run needs the simulator to have seen the previous port close.
    waitUntilClosed();
    const auto printed = runCli({"receiver", "download", port});
    EXPECT_EQ(printed.code, kExitFailure);
    // Without a file the partial table is still printed, as 7 setting lines, a blank line, the
    // header and 7 rows, yet the run fails.
    EXPECT_EQ(lines(printed.out).size(), 7u + 1 + 1 + 7);

    waitUntilClosed();
    const auto saved = runCli({"receiver", "download", port, file, "--allow-incomplete"});
    // --allow-incomplete saves the seven records, but the exit code still reports failure.
    EXPECT_EQ(saved.code, kExitFailure) << "still incomplete";
    const auto loaded = offline::loadOfflineFile(file);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->transmitters.size(), 7u);
}

TEST_F(ReceiverDownload, FailsClearly) {
    const auto missing = runCli({"receiver", "download", "/dev/torvalink-no-such-port"});
    EXPECT_EQ(missing.code, kExitFailure);
    EXPECT_NE(missing.err.find("/dev/torvalink-no-such-port: cannot open"), std::string::npos)
        << missing.err;
    EXPECT_TRUE(missing.out.empty());

    // The link goes dead after three records: the watchdog ends the wait.
    receiver::sim::Faults faults;
    // The link dies after three records. Unlike missing records, this prints nothing to stdout and
    // reports the failure on stderr.
    faults.dropAfterRecords = 3;
    const auto dropped =
        runCli({"receiver", "download", start(receiver::sim::generateReceiver(10), faults)});
    EXPECT_EQ(dropped.code, kExitFailure);
    EXPECT_NE(dropped.err.find("before the table"), std::string::npos) << dropped.err;
    EXPECT_TRUE(dropped.out.empty());

    // Leaving out the port is a usage error.
    EXPECT_EQ(runCli({"receiver", "download"}).code, kExitUsage);
}

} // namespace
} // namespace torvalink::cli
