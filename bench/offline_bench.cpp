// Offline configurations: comparing a 1,000-transmitter configuration with a
// 1,000-transmitter receiver, and loading a 1,000-transmitter file.

#include "offline/comparison.h"
#include "offline/offline_file.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

namespace {

using namespace torvalink::offline;

// Half the positions stay, a tenth are renamed, a tenth get another
// transmitter, a tenth move to new positions: every category is exercised.
std::pair<std::vector<Trecord_offline>, std::vector<Trecord_offline>> tables(int count) {
    std::mt19937 random(7);
    std::vector<Trecord_offline> online, offline;
    for (int i = 0; i < count; ++i) {
        Trecord_offline t{.serial = static_cast<std::int32_t>(random() & 0x0FFFFFFF),
                          .lp = i + 1,
                          .licznik = i,
                          .maska = 0x10001,
                          .nazwa = "Transmitter " + std::to_string(i),
                          .zabl = i % 7 == 0,
                          .zdal = true};
        online.push_back(t);
        if (i % 10 == 1)
            t.nazwa += " renamed";
        else if (i % 10 == 2)
            t.serial ^= 1;
        else if (i % 10 == 3)
            t.lp += count;
        offline.push_back(t);
    }
    std::shuffle(offline.begin(), offline.end(), random);
    return {offline, online};
}

void BM_Compare1000Against1000(benchmark::State& state) {
    auto [offline, online] = tables(1000);
    for (auto _ : state) {
        Comparison c = compareWithReceiver(offline, online);
        benchmark::DoNotOptimize(c.entries.data());
    }
}
BENCHMARK(BM_Compare1000Against1000)->Unit(benchmark::kMillisecond);

void BM_Load1000TransmitterFile(benchmark::State& state) {
    OfflineConfiguration config;
    config.transmitters = tables(1000).first;
    for (Trecord_offline& t : config.transmitters) // a file holds only the receiver's positions
        t.lp = (t.lp - 1) % kMaxOfflinePosition + 1;
    config.settings = OfflineSettings{.obiekt = "01234567", .opis = "Bench"};
    const auto path = std::filesystem::temp_directory_path() / "torvalink-bench-1000.tvl";
    if (!saveOfflineFile(path, config, SaveKind::Offline)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state) {
        auto loaded = loadOfflineFile(path);
        benchmark::DoNotOptimize(loaded.ok());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Load1000TransmitterFile)->Unit(benchmark::kMillisecond);

} // namespace
