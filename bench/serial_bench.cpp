// The receiver link end to end: the simulator on a pseudo-terminal at 19200
// bit/s, TWcom with its 100 ms reader cycle, the window's polling timer and
// the frame collector.
//
// TableDownload: 1,000 transmitters; elapsed time from the first byte the
// simulator sends to the dispatch of TableEnd, against the line-rate bound
// (bytes x 10 / 19200 s). DispatchLatency: from the last byte of a frame
// leaving the simulator to that reply's dispatch.

#include "background_simulator.h"
#include "polling_timer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace torvalink::receiver;
using Clock = std::chrono::steady_clock;

constexpr double kBitRate = 19200;

struct Window : ReplyHandler {
    std::size_t records = 0;
    bool tableEnd = false;
    std::int32_t lastDeactivated = -1;
    Clock::time_point dispatchedAt{};
    void onTransmitterRecord(const TransmitterRecord&) override { ++records; }
    void onTableEnd(const TableEnd&) override {
        tableEnd = true;
        dispatchedAt = Clock::now();
    }
    void onTransmitterDeactivated(const TransmitterDeactivated& r) override {
        lastDeactivated = r.number;
        dispatchedAt = Clock::now();
    }
};

// Times, as nanoseconds since the clock's epoch, of what the simulator sends.
struct SentLog {
    std::atomic<std::int64_t> first{0};
    std::atomic<std::int64_t> lastFrameEnd{0};
    std::atomic<std::size_t> bytes{0};
};

sim::RunOptions logging(SentLog& log) {
    sim::RunOptions options;
    options.bitRate = static_cast<std::uint32_t>(kBitRate);
    options.connectDelay = std::chrono::milliseconds(0);
    options.onSent = [&log](std::span<const std::uint8_t> burst, Clock::time_point at) {
        const std::int64_t t = at.time_since_epoch().count();
        std::int64_t none = 0;
        log.first.compare_exchange_strong(none, t);
        log.bytes += burst.size();
        if (std::find(burst.begin(), burst.end(), kFrameEnd) != burst.end())
            log.lastFrameEnd = t;
    };
    return options;
}

double secondsBetween(std::int64_t from, Clock::time_point to) {
    return std::chrono::duration<double>(to - Clock::time_point(Clock::duration(from))).count();
}

// The simulator with the program's port open on it and its table downloaded.
struct Link {
    SentLog log;
    std::unique_ptr<sim::BackgroundSimulator> simulator;
    TWcom port;
    Window window;
    FrameCollector collector{window};

    // Returns what went wrong, or an empty text.
    std::string connect(int transmitters) {
        auto started =
            sim::BackgroundSimulator::start(sim::generateReceiver(transmitters), {}, logging(log));
        if (!started)
            return started.error();
        simulator = std::move(*started);
        port.BitRate = TSetBitRate::br19200;
        port.Port = simulator->path();
        port.Open();
        if (!port.Connected())
            return port.LastError();
        if (!sim::pollUntil(
                port, collector, [&] { return window.tableEnd; }, std::chrono::seconds(120)))
            return "the table did not arrive";
        return {};
    }
};

void BM_TableDownload(benchmark::State& state) {
    for (auto _ : state) {
        Link link;
        if (const std::string problem = link.connect(static_cast<int>(state.range(0)));
            !problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        const double elapsed = secondsBetween(link.log.first, link.window.dispatchedAt);
        const double bound = static_cast<double>(link.log.bytes) * 10 / kBitRate;
        state.SetIterationTime(elapsed);
        state.counters["records"] = static_cast<double>(link.window.records);
        state.counters["bytes"] = static_cast<double>(link.log.bytes);
        state.counters["line_rate_bound_s"] = bound;
        state.counters["elapsed_s"] = elapsed;
        state.counters["fraction_of_line_rate"] = bound / elapsed;
        link.port.Close();
    }
}
BENCHMARK(BM_TableDownload)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_DispatchLatency(benchmark::State& state) {
    Link link;
    if (const std::string problem = link.connect(0); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    TWcom& port = link.port;
    FrameCollector& collector = link.collector;
    Window& window = link.window;
    SentLog& log = link.log;
    std::mt19937 random(7);
    std::vector<double> latencies;
    std::int32_t id = 0;
    for (auto _ : state) {
        // A random pause so the frames fall on every phase of the reader cycle.
        const auto pause = std::chrono::milliseconds(random() % 100);
        const auto until = Clock::now() + pause;
        while (Clock::now() < until)
            sim::pollTick(port, collector);
        ++id;
        link.simulator->loop().post([id](sim::SimulatedReceiver& r) { r.deactivate(id); });
        if (!sim::pollUntil(port, collector, [&] { return window.lastDeactivated == id; })) {
            state.SkipWithError("reply lost");
            return;
        }
        const double latency = secondsBetween(log.lastFrameEnd, window.dispatchedAt);
        latencies.push_back(latency);
        state.SetIterationTime(latency);
    }
    std::sort(latencies.begin(), latencies.end());
    double sum = 0;
    for (double l : latencies)
        sum += l;
    state.counters["mean_ms"] = 1000 * sum / static_cast<double>(latencies.size());
    state.counters["median_ms"] = 1000 * latencies[latencies.size() / 2];
    state.counters["max_ms"] = 1000 * latencies.back();
    port.Close();
}
BENCHMARK(BM_DispatchLatency)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
