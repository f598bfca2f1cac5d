// The receiver list with the generated database (10,000 receivers, 100,000
// transmitter entries): rebuilding the grid (filter, sort, model reset) and
// the add round trip (change, atomic save, reload, rebuild).
//
// Targets: rebuild <= 30 ms, add round trip <= 300 ms.

#include "app/main_window.h"
#include "app/program_start.h"
#include "app/receiver_list_view.h"
#include "app/windows.h"
#include "common/atomic_file.h"
#include "database/receiver_database.h"
#include "support/generated_database.h"
#include "ui/message_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using torvalink::app::windows;

// A box would wait for a person: here it is a fault of the benchmark.
class NoBoxes : public torvalink::ui::DialogResponder {
public:
    bool answerBox(const torvalink::ui::BoxRequest& request) override {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(request.text));
        std::abort();
    }
    QString answerFile(const torvalink::ui::FileRequest&) override { return {}; }
};

void setSearch(const char* text) {
    auto* search = windows().frm_main->findChild<QLineEdit*>(QStringLiteral("JvEdit_Szukaj"));
    const QSignalBlocker block(search); // no search timer: the rebuild is timed directly
    search->setText(QString::fromUtf8(text));
}

void BM_Rebuild(benchmark::State& state, const char* search, int column) {
    torvalink::app::Tfrm_main* main = windows().frm_main;
    setSearch(search);
    main->FSortCol = column;
    main->FSortAsc = true;
    for (auto _ : state)
        main->wczytaj_tabelke();
    state.counters["rows"] = double(
        main->findChild<QAbstractItemView*>(QStringLiteral("grdOdbiorniki"))->model()->rowCount());
}
BENCHMARK_CAPTURE(BM_Rebuild, empty_search_by_number, "", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, empty_search_by_description, "", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, search_lip_by_number, "lip", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, search_lip_by_description, "lip", 2)->Unit(benchmark::kMillisecond);

void BM_AddRoundTrip(benchmark::State& state) {
    torvalink::app::Tfrm_main* main = windows().frm_main;
    setSearch("");
    main->FSortCol = 1;
    unsigned next = 0;
    for (auto _ : state) {
        char number[16];
        std::snprintf(number, sizeof number, "99%06u", next++);
        if (!main->listView()->addFromDialog(main, QString::fromLatin1(number),
                                             QStringLiteral("ul. Nowa 1, brama")))
            std::abort();
    }
}
BENCHMARK(BM_AddRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    NoBoxes noBoxes;
    torvalink::ui::setDialogResponder(&noBoxes);

    torvalink::app::AppContext context =
        torvalink::app::loadAppContext(QApplication::applicationDirPath());
    context.installation = torvalink::bench::benchInstallationSettings();
    torvalink::app::createWindows(std::move(context));
    torvalink::ReceiverDatabase* db = windows().frm_main->database();
    const std::filesystem::path file = folder.filePath(QStringLiteral("DBfile.xml")).toStdString();
    if (!torvalink::writeFileAtomically(file, torvalink::bench::generatedDatabaseText()) ||
        !db->wczytaj_dane(file))
        return 1;
    db->setDBfile(file);
    windows().frm_main->resize(960, 720);
    windows().frm_main->show();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    torvalink::app::destroyWindows();
    return 0;
}
