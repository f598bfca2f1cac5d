// torvalink-cli receiver transfer against the simulator on a pseudo-terminal:
// an edited copy of the receiver's configuration goes back and the receiver
// holds exactly it; repeats and a lost link end with a report.

#include "background_simulator.h"
#include "cli_run.h"
#include "offline/offline_file.h"
#include "receiver/link_timing.h"
#include "receiver/wait_until.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace torvalink::cli {
namespace {

using offline::OfflineConfiguration;
using offline::Trecord_offline;
using receiver::sim::Faults;
using receiver::sim::ReceiverState;
using test::CliRun;
using test::runCli;

// Each test runs the CLI's transfer against its own simulator, then reads the simulated receiver's
// state back through call() to check what it holds.
class ReceiverTransfer : public ::testing::Test {
protected:
    // Five times faster than real time: fast, yet with room for a loaded machine.
    void SetUp() override { receiver::setLinkTimeScale(0.2); }
    // Stops the simulator before restoring the time scale.
    void TearDown() override {
        simulator.reset();
        receiver::setLinkTimeScale(1.0);
    }

    // hangUpWhenDropped is set only by PulledLinkIsReportedAsLost, where the dropped link then has
    // to be reported as link-lost.
    std::string start(ReceiverState state, Faults faults = {}, bool hangUpWhenDropped = false) {
        receiver::sim::RunOptions options;
        options.connectDelay = std::chrono::milliseconds(20);
        options.bitRate = 0;
        options.hangUpWhenDropped = hangUpWhenDropped;
        auto started = receiver::sim::BackgroundSimulator::start(std::move(state), faults, options);
        EXPECT_TRUE(started) << started.error();
        simulator = std::move(*started);
        return simulator->path();
    }

    // Returns the simulated receiver's state, fetched through the simulator's call().
    ReceiverState receiverState() {
        return simulator->call([](receiver::sim::SimulatedReceiver& r) { return r.state(); });
    }

    // The receiver's configuration with two names changed, position 3
    // deleted, a transmitter added at 50 and a new description.
    OfflineConfiguration edited(const ReceiverState& state) {
        OfflineConfiguration config;
        for (const auto& [position, t] : state.table) {
            // Leaving position 3 out is the deletion the transfer has to send.
            if (position == 3)
                continue;
            // Every field is copied as it stands, so each transmitter differs from the receiver
            // only where it is changed below.
            config.transmitters.push_back({.serial = static_cast<std::int32_t>(t.serial),
                                           .lp = position,
                                           .licznik = t.counter,
                                           .maska = static_cast<std::int32_t>(t.mask),
                                           .nazwa = t.name,
                                           .zabl = t.blocked,
                                           .zdal = t.remote});
        }
        // A receiver of fewer transmitters (the service code's test) has
        // no fifth one to rename: writing it would run past the list.
        if (config.transmitters.size() > 4) {
            // From generateReceiver(8) the list holds positions 1, 2, 4, 5, 6, 7 and 8, so index 0
            // is position 1 and index 4 is position 6.
            config.transmitters[0].nazwa = "Renamed one";
            config.transmitters[4].nazwa = "Łukasz";
        }
        config.transmitters.push_back({.serial = 777777,
                                       .lp = 50,
                                       .licznik = 9,
                                       .maska = 0x10001,
                                       .nazwa = "Added",
                                       .zabl = true,
                                       .zdal = true});
        // relay1 999 and entry2 4 here are the exact values that expectReceiverHolds checks.
        config.settings = offline::OfflineSettings{.obiekt = "01234567",
                                                   .opis = "Nowy opis",
                                                   .kanal1 = 999,
                                                   .kanal2 = 0,
                                                   .kanal1to = 3,
                                                   .kanal2to = 4,
                                                   .rodzina = "1"};
        return config;
    }

    // Every call saves to the same edited.tvl, replacing the previous file.
    std::string save(const OfflineConfiguration& config) {
        const auto path = m_dir / "edited.tvl";
        EXPECT_TRUE(offline::saveOfflineFile(path, config, offline::SaveKind::Offline));
        return path.string();
    }

    // Checks position by position that the receiver holds each transmitter's serial, name, blocked
    // and remote flags and mask, with no extra positions. Counters are not compared, and the
    // settings checks assume a config made by edited().
    void expectReceiverHolds(const OfflineConfiguration& config, std::uint32_t serviceCode) {
        const ReceiverState state = receiverState();
        ASSERT_EQ(state.table.size(), config.transmitters.size());
        for (const Trecord_offline& t : config.transmitters) {
            const auto it = state.table.find(static_cast<std::uint16_t>(t.lp));
            ASSERT_NE(it, state.table.end()) << "position " << t.lp;
            EXPECT_EQ(it->second.serial, static_cast<std::uint32_t>(t.serial)) << t.lp;
            EXPECT_EQ(it->second.name, t.nazwa) << t.lp;
            EXPECT_EQ(it->second.blocked, t.zabl) << t.lp;
            EXPECT_EQ(it->second.remote, t.zdal) << t.lp;
            EXPECT_EQ(it->second.mask, static_cast<std::uint32_t>(t.maska)) << t.lp;
        }
        EXPECT_EQ(state.settings.description, config.settings->opis);
        EXPECT_EQ(state.settings.relay1, 999);
        EXPECT_EQ(state.settings.entry2, 4);
        EXPECT_EQ(state.serviceCode, serviceCode) << "the receiver's own code goes back";
    }

    std::unique_ptr<receiver::sim::BackgroundSimulator> simulator;
    torvalink::test::TempDir m_dir;
};

TEST_F(ReceiverTransfer, ReceiverHoldsTheFileAfterwards) {
    // Runs once without and once with the writeAgain fault, and the report must be the same both
    // times.
    for (const int writeAgain : {0, 2}) {
        SCOPED_TRACE(writeAgain);
        const ReceiverState before = receiver::sim::generateReceiver(8);
        Faults faults;
        faults.writeAgain = writeAgain;
        const std::string port = start(before, faults);
        const OfflineConfiguration config = edited(before);
        const CliRun run = runCli({"receiver", "transfer", port, save(config), "--yes"});
        EXPECT_EQ(run.code, kExitOk) << run.err << run.out;
        // The part before the first "setting\t" line lists the changes in position order: 1
        // modified, 3 deleted, 6 modified and 50 new.
        EXPECT_EQ(run.out.substr(0, run.out.find("setting\t")),
                  "modified\t1\t" + std::to_string(before.table.at(1).serial) +
                      "\tRenamed one\ndeleted\t3\t" + std::to_string(before.table.at(3).serial) +
                      "\t" + before.table.at(3).name + "\nmodified\t6\t" +
                      std::to_string(before.table.at(6).serial) +
                      "\tŁukasz\nnew\t50\t777777\tAdded\n");
        // The deletion goes first, then the writes in position order, then the settings. The
        // service code can only be reported as sent, because the receiver does not answer it.
        const std::string commands = run.out.substr(run.out.find("delete\t"));
        EXPECT_EQ(commands, "delete\t3\t" + std::to_string(before.table.at(3).serial) + "\t" +
                                before.table.at(3).name + "\tconfirmed\nwrite\t1\t" +
                                std::to_string(before.table.at(1).serial) +
                                "\tRenamed one\tconfirmed\nwrite\t6\t" +
                                std::to_string(before.table.at(6).serial) +
                                "\tŁukasz\tconfirmed\nwrite\t50\t777777\tAdded\tconfirmed\n"
                                "settings\tconfirmed\nservice-code\tsent\n");
        expectReceiverHolds(config, before.serviceCode);
        // Stops this simulator so the next pass starts from a fresh receiver.
        simulator.reset();
    }
}

// Write 1's answer comes only after its repeat, and the next write is lost on
// the line: the repeat's answer must not confirm that next write.
TEST_F(ReceiverTransfer, LateAnswerNeverConfirmsTheNextWrite) {
    const ReceiverState before = receiver::sim::generateReceiver(8);
    Faults faults;
    faults.lateAnswer = 2; // the deletion is write 1, position 1 write 2
    faults.loseWrite = 4;  // position 6, after position 1's repeat (write 3)
    const std::string port = start(before, faults);
    const OfflineConfiguration config = edited(before);
    const CliRun run = runCli({"receiver", "transfer", port, save(config), "--yes"});
    EXPECT_EQ(run.code, kExitOk) << run.err << run.out;
    // Position 6, whose write was lost, must still end up confirmed, and the receiver must hold
    // the whole file.
    EXPECT_NE(run.out.find("\tŁukasz\tconfirmed\n"), std::string::npos) << run.out;
    expectReceiverHolds(config, before.serviceCode);
}

// The transfer's last command is the service code, which the receiver does
// not answer: it must have reached the receiver before the port closes.
TEST_F(ReceiverTransfer, ServiceCodeReachesTheReceiverBeforeThePortCloses) {
    const ReceiverState before = receiver::sim::generateReceiver(2);
    OfflineConfiguration config = edited(before);
    // Two transmitters are too few for edited()'s renames. The list is then replaced by the
    // receiver's own two, so only the settings differ from what the receiver holds.
    config.transmitters.clear();
    for (const auto& [position, t] : before.table)
        config.transmitters.push_back({.serial = static_cast<std::int32_t>(t.serial),
                                       .lp = position,
                                       .licznik = t.counter,
                                       .maska = static_cast<std::int32_t>(t.mask),
                                       .nazwa = t.name,
                                       .zabl = t.blocked,
                                       .zdal = t.remote});
    const std::string file = save(config);
    // Repeated four times, because whether the last bytes arrive before the port closes depends on
    // timing.
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        const std::string port = start(before);
        const CliRun cli = runCli({"receiver", "transfer", port, file, "--yes"});
        EXPECT_EQ(cli.code, kExitOk) << cli.err << cli.out;
        EXPECT_NE(cli.out.find("service-code\tsent\n"), std::string::npos) << cli.out;
        // The simulator reads what came in its own time.
        EXPECT_TRUE(receiver::test::waitUntil([&] {
            return simulator->call([](receiver::sim::SimulatedReceiver& r) {
                return r.serviceCodeWrites();
            }) == 1u;
        }));
        simulator.reset();
    }
}

TEST_F(ReceiverTransfer, StopsWithAReportWhenTheReceiverFallsSilent) {
    const ReceiverState before = receiver::sim::generateReceiver(8);
    Faults faults;
    faults.dropAfterWrites = 2; // the deletion and the first write
    const std::string port = start(before, faults);
    const CliRun run = runCli({"receiver", "transfer", port, save(edited(before)), "--yes"});
    EXPECT_EQ(run.code, kExitFailure);
    const std::string commands = run.out.substr(run.out.find("delete\t"));
    // The deletion and position 1 were answered, and position 6 is the first write that gets no
    // answer.
    EXPECT_NE(commands.find("\tRenamed one\tconfirmed\nwrite\t6\t"), std::string::npos) << commands;
    // Ten unanswered sends and the link watchdog take about as long: either ends it.
    const bool stopped = commands.find("\tŁukasz\tnot-confirmed\n") != std::string::npos ||
                         commands.find("\tŁukasz\tlink-lost\n") != std::string::npos;
    EXPECT_TRUE(stopped) << commands;
    // After the stop, the remaining write, the settings and the service code are reported as not
    // sent.
    EXPECT_NE(commands.find("\nwrite\t50\t777777\tAdded\tnot-sent\n"
                            "settings\tnot-sent\nservice-code\tnot-sent\n"),
              std::string::npos)
        << commands;
    // The receiver keeps position 1's new name but not position 6's, and its settings are
    // unchanged.
    const ReceiverState after = receiverState();
    EXPECT_EQ(after.table.at(1).name, "Renamed one");
    EXPECT_EQ(after.table.at(6).name, before.table.at(6).name);
    EXPECT_EQ(after.settings, before.settings);
}

// A pulled adapter is reported as a lost link, not as an unconfirmed command.
TEST_F(ReceiverTransfer, PulledLinkIsReportedAsLost) {
    const ReceiverState before = receiver::sim::generateReceiver(8);
    Faults faults;
    faults.dropAfterWrites = 2;
    // This is the same drop as the previous test with hangUpWhenDropped set, and here only
    // link-lost is accepted.
    const std::string port = start(before, faults, true);
    const CliRun run = runCli({"receiver", "transfer", port, save(edited(before)), "--yes"});
    EXPECT_EQ(run.code, kExitFailure);
    const std::string commands = run.out.substr(run.out.find("delete\t"));
    EXPECT_NE(commands.find("\tŁukasz\tlink-lost\n"), std::string::npos) << commands;
}

TEST_F(ReceiverTransfer, IncompleteDownloadSendsNothing) {
    const ReceiverState before = receiver::sim::generateReceiver(8);
    Faults faults;
    // Eight are announced and five sent, so the transfer stops at the download stage and changes
    // nothing.
    faults.missingRecords = 3;
    const std::string port = start(before, faults);
    const CliRun run = runCli({"receiver", "transfer", port, save(edited(before)), "--yes"});
    EXPECT_EQ(run.code, kExitFailure);
    EXPECT_NE(run.err.find("announced 8 transmitters but sent 5"), std::string::npos) << run.err;
    const ReceiverState after = receiverState();
    // The table size, position 1's name and the settings all match the state before the run.
    EXPECT_EQ(after.table.size(), before.table.size());
    EXPECT_EQ(after.table.at(1).name, before.table.at(1).name);
    EXPECT_EQ(after.settings, before.settings);
}

TEST_F(ReceiverTransfer, RefusesBadFilesBeforeTouchingTheReceiver) {
    const auto broken = m_dir / "broken.tvl";
    std::FILE* f = std::fopen(broken.c_str(), "w");
    // Writes an unterminated XML fragment that cannot load as a configuration.
    std::fputs("<history><pil poz='1'>", f);
    std::fclose(f);
    const CliRun run =
        runCli({"receiver", "transfer", "/dev/torvalink-no-such-port", broken.string(), "--yes"});
    EXPECT_EQ(run.code, kExitFailure);
    EXPECT_NE(run.err.find("broken.tvl"), std::string::npos) << run.err;

    OfflineConfiguration config;
    // A four-digit receiver number is refused, and the error is about the number rather than the
    // /dev/x port.
    config.settings = offline::OfflineSettings{.obiekt = "0123"};
    const CliRun shortNumber = runCli({"receiver", "transfer", "/dev/x", save(config), "--yes"});
    EXPECT_EQ(shortNumber.code, kExitFailure);
    EXPECT_NE(shortNumber.err.find("obiekt \"0123\": a receiver number has exactly eight digits"),
              std::string::npos)
        << shortNumber.err;
    // Leaving out the file argument is a usage error.
    EXPECT_EQ(runCli({"receiver", "transfer", "/dev/x"}).code, kExitUsage);
}

} // namespace
} // namespace torvalink::cli
