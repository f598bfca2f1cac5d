// The entry history with a day of 10,000 events: loading the day (the file
// alone, and the monitoring tab showing it) and recording one more event (the
// atomic rewrite of the day file, and the tab adding its row).
//
// Targets: loading <= 200 ms, appending one event <= 20 ms.

#include "common/atomic_file.h"
#include "receiver/history_model.h"
#include "receiver/history_store.h"
#include "receiver/monitoring_tab.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace torvalink::receiver;

// Each benchmark compares its result with this count and aborts when it differs, so a load that
// failed or came up short is never timed as a fast one.
constexpr int kEvents = 10'000;
constexpr const char* kNumber = "01234567";
// One fixed moment for every store, matching the date written into busyDay's entries.
const torvalink::CivilTime kToday{2026, 12, 15, 18, 0, 0};

std::filesystem::path g_folder;

// A busy day: an event every 8 seconds or so, names with Polish letters.
std::string busyDay() {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" ?><history>)";
    char log[256];
    for (int i = 0; i < kEvents; ++i) {
        // Eight seconds per event, in whole minutes: event 9999 falls at minute 1333, that is
        // 22:13, so the whole day fits before midnight.
        const int minutes = i * 8 / 60;
        std::snprintf(log, sizeof log,
                      "<log data=\"%02d:%02d, 15-12-2026\"><poz>%d</poz><opis>Łukasz Żółć %d</opis>"
                      "<wjazd>%d</wjazd><lp>%d</lp></log>",
                      minutes / 60, minutes % 60, i % 400, i, 1 + i % 2, i + 1);
        xml += log;
    }
    return xml + "</history>";
}

// The clock always answers kToday, so the store works on the same day as the file that resetDay
// wrote.
HistoryStore store() {
    return HistoryStore(g_folder, [] { return kToday; });
}

// Each benchmark starts from exactly kEvents events, because the append and record benchmarks
// leave the day file longer.
void resetDay() {
    const HistoryStore s = store();
    std::filesystem::create_directories(s.dayFile(kNumber, kToday).parent_path());
    if (!torvalink::writeFileAtomically(s.dayFile(kNumber, kToday), busyDay()))
        std::abort();
}

void BM_LoadDayFile(benchmark::State& state) {
    resetDay();
    const HistoryStore s = store();
    for (auto _ : state) {
        const HistoryStore::Day day = s.load(kNumber, kToday);
        if (day.events.size() != kEvents)
            std::abort();
    }
}
BENCHMARK(BM_LoadDayFile)->Unit(benchmark::kMillisecond);

void BM_ShowDayInTab(benchmark::State& state) {
    resetDay();
    MonitoringTab tab(store());
    tab.resize(800, 500);
    tab.show();
    for (auto _ : state) {
        tab.load_history(QString::fromLatin1(kNumber), QDate(2026, 12, 15));
        // Lets the view handle the updates queued by the reload within the timed step.
        QApplication::processEvents();
    }
    if (tab.model()->rowCount() != kEvents)
        std::abort();
}
BENCHMARK(BM_ShowDayInTab)->Unit(benchmark::kMillisecond);

void BM_AppendToDayFile(benchmark::State& state) {
    resetDay();
    HistoryStore s = store();
    for (auto _ : state) {
        if (!s.append(kNumber, HistoryEntry{12, "Kowalski", "1"}).ok())
            std::abort();
    }
}
// A fixed iteration count keeps the number of appends, and so the day's growth, the same on every
// run.
BENCHMARK(BM_AppendToDayFile)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_RecordEntryInTab(benchmark::State& state) {
    resetDay();
    MonitoringTab tab(store());
    tab.setReceiverNumber(QString::fromLatin1(kNumber));
    tab.resize(800, 500);
    tab.show();
    tab.showToday();
    for (auto _ : state) {
        tab.recordEntry(12, QStringLiteral("Kowalski"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("2"));
        QApplication::processEvents();
    }
    // Each recorded entry must have added exactly one row to the kEvents already shown.
    if (tab.model()->rowCount() != kEvents + static_cast<int>(state.iterations()))
        std::abort();
}
BENCHMARK(BM_RecordEntryInTab)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until main returns, holding every day file, and is removed then.
    QTemporaryDir folder;
    g_folder = folder.path().toStdString();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
