// The receiver management window against the simulator on a pseudo-terminal
// at 19200 bit/s: the connection controller's polling path and the online list.
//
// WindowTableDownload: 1,000 transmitters, from the first byte the simulator
//   sends to TableEnd reaching the window; line_rate_fraction is the line-rate
//   bound (bytes x 10 / 19200 s) over the elapsed time.
// FillOnlineList: 1,000 TransmitterRecord replies into the online editor
//   (table, model, shown view), then one repaint.
// IdleConnected: a connected window with nothing arriving (keep-alives only);
//   cpu_percent is the process's CPU time over the wall time, in % of one core.

#include "background_simulator.h"
#include "receiver/management_window.h"
#include "receiver/online_editor_tab.h"
#include "receiver/receiver_connection.h"
#include "receiver/transmitter_list_model.h"
#include "receiver/transmitter_table_view.h"
#include "ui/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <atomic>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace torvalink::receiver;
using Clock = std::chrono::steady_clock;

constexpr double kBitRate = 19200;

struct SentLog {
    std::atomic<std::int64_t> first{0};
    std::atomic<std::size_t> bytes{0};
};

std::unique_ptr<sim::BackgroundSimulator> startSimulator(int transmitters, SentLog* log) {
    sim::RunOptions options;
    options.bitRate = static_cast<std::uint32_t>(kBitRate);
    options.connectDelay = std::chrono::milliseconds(0);
    if (log) {
        options.onSent = [log](std::span<const std::uint8_t> burst, Clock::time_point at) {
            std::int64_t none = 0;
            log->first.compare_exchange_strong(none, at.time_since_epoch().count());
            log->bytes += burst.size();
        };
    }
    auto started =
        sim::BackgroundSimulator::start(sim::generateReceiver(transmitters), {}, options);
    if (!started)
        return nullptr;
    qputenv("TORVALINK_EXTRA_PORTS", QByteArray::fromStdString((*started)->path()));
    return std::move(*started);
}

bool connectWindow(ManagementWindow& window, const std::string& path) {
    window.reset_offline();
    window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(QString::fromStdString(path)));
    window.Button1->click();
    return window.connection().isOpen();
}

void WindowTableDownload(benchmark::State& state) {
    for (auto _ : state) {
        SentLog log;
        auto simulator = startSimulator(1000, &log);
        if (!simulator) {
            state.SkipWithError("no simulator");
            return;
        }
        ManagementWindow window;
        window.show();
        Clock::time_point tableEnd{};
        QObject::connect(&window.connection(), &ReceiverConnection::tableEnd, &window.connection(),
                         [&] { tableEnd = Clock::now(); });
        if (!connectWindow(window, simulator->path())) {
            state.SkipWithError("cannot open the simulator's terminal");
            return;
        }
        torvalink::ui::processEventsUntil([&] { return tableEnd != Clock::time_point{}; }, 120000);
        if (tableEnd == Clock::time_point{}) {
            state.SkipWithError("no TableEnd");
            return;
        }
        const double elapsed = std::chrono::duration<double>(tableEnd.time_since_epoch() -
                                                             Clock::duration(log.first.load()))
                                   .count();
        const double bound = static_cast<double>(log.bytes.load()) * 10 / kBitRate;
        state.SetIterationTime(elapsed);
        state.counters["line_rate_fraction"] = bound / elapsed;
        state.counters["rows"] = window.onlineEditor()->model()->rowCount();
        window.connection().close();
    }
}
BENCHMARK(WindowTableDownload)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void FillOnlineList(benchmark::State& state) {
    ManagementWindow window;
    window.show();
    std::vector<TransmitterRecord> records(1000);
    for (int i = 0; i < 1000; ++i) {
        records[static_cast<std::size_t>(i)].position = static_cast<std::uint16_t>(1000 - i);
        records[static_cast<std::size_t>(i)].serial = static_cast<std::uint32_t>(100000 + i);
        records[static_cast<std::size_t>(i)].name = "Pilot " + std::to_string(i);
        records[static_cast<std::size_t>(i)].counter = static_cast<std::uint16_t>(i);
    }
    for (auto _ : state) {
        state.PauseTiming();
        window.onlineEditor()->setConnected(false);
        QApplication::processEvents();
        state.ResumeTiming();
        for (const TransmitterRecord& r : records)
            window.onlineEditor()->showTransmitterRecord(r);
        window.onlineEditor()->transmitterList->viewport()->repaint();
    }
}
BENCHMARK(FillOnlineList)->Unit(benchmark::kMillisecond);

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void IdleConnected(benchmark::State& state) {
    auto simulator = startSimulator(40, nullptr);
    if (!simulator) {
        state.SkipWithError("no simulator");
        return;
    }
    ManagementWindow window;
    window.show();
    if (!connectWindow(window, simulator->path())) {
        state.SkipWithError("cannot open the simulator's terminal");
        return;
    }
    torvalink::ui::processEventsUntil([&] { return window.connection().tableLoaded(); }, 20000);
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = Clock::now();
        // The simulator's own thread runs in this process too; it sleeps between its turns.
        torvalink::ui::processEventsFor(10000);
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        state.counters["cpu_percent"] = 100 * (cpuSeconds() - cpuBefore) / wall;
        state.SetIterationTime(wall);
    }
    window.connection().close();
}
BENCHMARK(IdleConnected)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
