// The receiver list with the generated database (10,000 receivers, 100,000
// transmitter entries): rebuilding the grid (filter, sort, model reset) and
// the add round trip (change, atomic save, reload, rebuild).
//
// Goals: a rebuild (search and sort) <= 50 ms, against a bare sort of the
// receivers' numbers; the add round trip <= 50 ms, against the bare atomic
// write of the database file it saves.

#include "app/main_window.h"
#include "app/program_windows.h"
#include "app/receiver_list_view.h"
#include "support/against_floor.h"
#include "support/window_bench.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using torvalink::app::windows;

void setSearch(const char* text) {
    auto* search = windows().mainWindow->findChild<QLineEdit*>(QStringLiteral("JvEdit_Szukaj"));
    const QSignalBlocker block(search); // no search timer: the rebuild is timed directly
    search->setText(QString::fromUtf8(text));
}

void BM_Rebuild(benchmark::State& state, const char* search, int column) {
    torvalink::app::MainWindow* main = windows().mainWindow;
    setSearch(search);
    main->listView()->sortBy(column);
    torvalink::bench::AgainstFloor measured;
    for (auto _ : state) {
        const double floor = torvalink::bench::cpuMs([&] {
            std::vector<std::string> numbers;
            for (const torvalink::Todbiornik& r : main->database()->baza())
                numbers.push_back(r.numer);
            std::sort(numbers.begin(), numbers.end());
            benchmark::DoNotOptimize(numbers.data());
        });
        measured.add(torvalink::bench::cpuMs([&] { main->wczytaj_tabelke(); }), floor);
    }
    measured.reportFigureGoal(state, 50, "CPU ms",
                              "search and sort; floor: bare sort of the numbers");
    state.counters["rows"] = double(
        main->findChild<QAbstractItemView*>(QStringLiteral("grdOdbiorniki"))->model()->rowCount());
}
BENCHMARK_CAPTURE(BM_Rebuild, empty_search_by_number, "", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, empty_search_by_description, "", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, search_lip_by_number, "lip", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, search_lip_by_description, "lip", 2)->Unit(benchmark::kMillisecond);

void BM_AddRoundTrip(benchmark::State& state) {
    torvalink::app::MainWindow* main = windows().mainWindow;
    setSearch("");
    main->listView()->sortBy(1);
    static unsigned next = 0; // numbers stay new over repetitions
    const std::filesystem::path bare = main->database()->DBfile().string() + ".bare";
    torvalink::bench::AgainstFloor measured;
    for (auto _ : state) {
        const double floor = torvalink::bench::cpuMs([&] {
            if (!torvalink::writeFileAtomically(bare, main->database()->documentText()))
                std::abort();
        });
        char number[16];
        std::snprintf(number, sizeof number, "99%06u", next++);
        measured.add(torvalink::bench::cpuMs([&] {
                         if (!main->listView()->addFromDialog(main, QString::fromLatin1(number),
                                                              QStringLiteral("ul. Nowa 1, brama")))
                             std::abort();
                     }),
                     floor);
    }
    measured.reportFigureGoal(state, 50, "CPU ms", "add round trip; floor: bare atomic write");
}
BENCHMARK(BM_AddRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    torvalink::bench::NoBoxes noBoxes;
    torvalink::ui::setDialogResponder(&noBoxes);
    if (!torvalink::bench::createWindowsOnGeneratedDatabase(folder, {}))
        return 1;
    windows().mainWindow->resize(960, 720);
    windows().mainWindow->show();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    torvalink::app::destroyWindows();
    return 0;
}
