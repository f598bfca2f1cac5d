// An offline transfer against the simulator on a pseudo-terminal at 19200
// bit/s: 200 transmitters whose serial changed (a deletion and a write each,
// the receiver answering every command), through the same OfflineTransfer the
// summary dialog and torvalink-cli run.
//
// Both directions are paced at the line rate: the simulator takes each byte
// of a command 10 bit times after the one before it and sends its answers
// the same way. The floor is the time the commands and their answers need on
// the line (bytes x 10 / 19200 s); the ratio is what waiting costs on top.
// Goal: <= 1.1x the line time.

#include "background_simulator.h"
#include "offline/comparison.h"
#include "offline/offline_transfer.h"
#include "offline/online_copy.h"
#include "offline/transfer_plan.h"
#include "receiver/receiver_commands.h"
#include "receiver/receiver_connection.h"
#include "receiver/table_download.h"
#include "support/against_floor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <benchmark/benchmark.h>
#include <variant>

namespace {

using namespace torvalink;
using Clock = std::chrono::steady_clock;
namespace sim = receiver::sim;

constexpr double kBitRate = 19200;
constexpr int kTransmitters = 200;

std::size_t commandBytes(const offline::TransferPlan& plan) {
    std::size_t bytes = 0;
    for (const offline::TransferStep& step : plan.steps)
        bytes += std::visit([](const auto& command) { return receiver::encode(command).size(); },
                            step.command);
    return bytes;
}

void TransferOfChangedTransmitters(benchmark::State& state) {
    for (auto _ : state) {
        std::atomic<bool> counting{false};
        std::atomic<std::size_t> answerBytes{0};
        sim::RunOptions options;
        options.bitRate = static_cast<std::uint32_t>(kBitRate);
        options.connectDelay = std::chrono::milliseconds(0);
        options.paceInput = true;
        options.onSent = [&](std::span<const std::uint8_t> burst, Clock::time_point) {
            if (counting)
                answerBytes += burst.size();
        };
        auto simulator =
            sim::BackgroundSimulator::start(sim::generateReceiver(kTransmitters), {}, options);
        if (!simulator) {
            state.SkipWithError("no simulator");
            return;
        }
        qputenv("TORVALINK_EXTRA_PORTS", QByteArray::fromStdString((*simulator)->path()));

        receiver::ReceiverConnection connection;
        receiver::TableDownload table(connection);
        if (!connection.open(QString::fromStdString((*simulator)->path()))) {
            state.SkipWithError("cannot open the simulator's terminal");
            return;
        }
        {
            QEventLoop loop;
            QObject::connect(&table, &receiver::TableDownload::finished, &loop, &QEventLoop::quit);
            table.start();
            if (!table.done())
                loop.exec();
        }
        std::vector<offline::Trecord_offline> online = offline::offlineCopy(table.table.records());
        std::vector<offline::Trecord_offline> wanted = online;
        for (offline::Trecord_offline& t : wanted)
            t.serial += 1;
        const offline::Comparison summary = offline::compareWithReceiver(wanted, online);
        offline::OfflineTransfer transfer(connection,
                                          offline::planTransfer(summary.entries, std::nullopt));
        const std::size_t sent = commandBytes(transfer.plan());

        bool complete = false;
        QEventLoop loop;
        QObject::connect(&transfer, &offline::OfflineTransfer::finished, &loop, [&](bool done) {
            complete = done;
            loop.quit();
        });
        counting = true;
        const auto start = Clock::now();
        transfer.start();
        if (transfer.running())
            loop.exec();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        counting = false;
        connection.close();
        if (!complete) {
            state.SkipWithError("the transfer did not complete");
            return;
        }
        const double lineTime = static_cast<double>(sent + answerBytes.load()) * 10 / kBitRate;
        state.SetIterationTime(elapsed);
        state.counters["commands"] = static_cast<double>(transfer.plan().steps.size());
        state.counters["line_time_s"] = lineTime;
        state.counters["line_time_ratio"] = elapsed / lineTime;
        state.counters["answer_line_s"] = static_cast<double>(answerBytes.load()) * 10 / kBitRate;
        torvalink::bench::AgainstFloor measured;
        if (state.range(0) == 0) {
            measured.add(elapsed, lineTime);
            measured.reportRatioGoal(state, 1.1,
                                     "elapsed s vs line time of commands and answers, both paced");
        } else {
            // What each command waits beyond its time on the line: from its
            // answer's last byte to the next command.
            const double commands = static_cast<double>(transfer.plan().steps.size());
            measured.add(1000 * (elapsed - lineTime) / commands, 1000 * lineTime / commands);
            measured.reportFigureGoal(state, 1, "ms",
                                      "turnaround per command beyond the line; floor: the "
                                      "command's and answer's line time");
        }
    }
}
BENCHMARK(TransferOfChangedTransmitters)
    ->ArgName("turnaround")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
