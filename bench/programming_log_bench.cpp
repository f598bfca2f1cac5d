// The programming log of one receiver with 10,000 transmitter entries: opening
// the window (entries read, rows built, sorted by date newest first, model
// reset) and the rebuild after a search keystroke.
//
// Targets: open <= 100 ms, search rebuild <= 30 ms.

#include "app/main_window.h"
#include "app/program_windows.h"
#include "app/programming_log_window.h"
#include "database/receiver_database.h"
#include "support/window_bench.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using torvalink::app::windows;

QString g_numer;

std::size_t shownRows() {
    return static_cast<std::size_t>(
        windows()
            .programmingLogWindow->findChild<QAbstractItemView*>(QStringLiteral("JvStringGrid1"))
            ->model()
            ->rowCount());
}

// The part of every rebuild that reads the database: entries parsed and notes unscrambled.
void BM_ReadEntries(benchmark::State& state) {
    const torvalink::ReceiverDatabase* db = windows().mainWindow->database();
    const std::string handle = db->baza().front().zakodowany;
    for (auto _ : state)
        benchmark::DoNotOptimize(db->entries(handle));
}
BENCHMARK(BM_ReadEntries)->Unit(benchmark::kMillisecond);

void BM_OpenSortedByDate(benchmark::State& state) {
    torvalink::app::ProgrammingLogWindow* log = windows().programmingLogWindow;
    for (auto _ : state)
        log->showFor(g_numer); // open afresh: search cleared, newest first
    state.counters["rows"] = double(shownRows());
}
BENCHMARK(BM_OpenSortedByDate)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state, const char* search) {
    torvalink::app::ProgrammingLogWindow* log = windows().programmingLogWindow;
    log->showFor(g_numer);
    auto* edit = log->findChild<QLineEdit*>(QStringLiteral("JvEdit_Szukaj2"));
    {
        const QSignalBlocker block(edit); // no search timer: the rebuild is timed directly
        edit->setText(QString::fromUtf8(search));
    }
    for (auto _ : state)
        log->wczytaj(g_numer);
    state.counters["rows"] = double(shownRows());
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, first_letter_n, "n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, surname_nowak, "nowak")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, no_match, "qqq")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    // The generated dates are written as the Polish locale writes them.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    torvalink::bench::NoBoxes noBoxes;
    torvalink::ui::setDialogResponder(&noBoxes);
    torvalink::bench::DatabaseShape shape;
    shape.receivers = 1;
    shape.entries = 10000;
    if (!torvalink::bench::createWindowsOnGeneratedDatabase(folder, shape))
        return 1;
    g_numer = QString::fromStdString(windows().mainWindow->database()->baza().front().numer);
    windows().programmingLogWindow->resize(1120, 600);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    torvalink::app::destroyWindows();
    return 0;
}
