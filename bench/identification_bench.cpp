// Identifying a received code in the reading view against the generated
// database (10,000 receivers, every tenth deleted): from the programmer's
// report to the filled panel. Every present receiver's key is tried on every
// code, wherever its transmitter's receiver stands in the list.
//
// Goal: <= 3 ms per code, report to filled panel (one key at a time this was
// about 5 ms to the first fitting receiver, at 2.1 M decryptions/s).
// BM_RemoteTestFloor is the cipher work alone on the same receivers, the
// floor under the other two; decryptions/s counts the present receivers'
// keys tried per second.

#include "app/main_window.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "common/atomic_file.h"
#include "database/receiver_database.h"
#include "programmer/programmer_link.h"
#include "programmer/record_building.h"
#include "programmer/test_keys.h"
#include "programmer/transmitter_identification.h"
#include "programmer/virtual_transmitter.h"
#include "support/window_bench.h"
#include "ui/beep.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using torvalink::app::windows;
namespace programmer = torvalink::programmer;

// Two presses of one transmitter: different enough to count as two codes.
std::array<std::vector<std::uint8_t>, 2> reportsOf(programmer::VirtualTransmitter transmitter) {
    std::array<std::vector<std::uint8_t>, 2> reports;
    for (std::size_t i = 0; i < reports.size(); ++i)
        reports[i] = programmer::makeInputReport(programmer::ReplyCode::ReceivedCode,
                                                 transmitter.press(i == 0 ? 2 : 4));
    return reports;
}

std::vector<std::int32_t> presentNumbers() {
    return programmer::presentCandidates(*windows().mainWindow->database()).numbers;
}

void countDecryptions(benchmark::State& state) {
    state.counters["decryptions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * presentNumbers().size()),
                           benchmark::Counter::kIsRate);
}

// `label`: the value that must be filled after each code (none: no check).
void identify(benchmark::State& state, const std::array<std::vector<std::uint8_t>, 2>& reports,
              const char* label) {
    programmer::ProgrammerLink* link = windows().mainWindow->link();
    auto* shown = label ? windows().mainWindow->findChild<QLabel*>(QLatin1String(label)) : nullptr;
    std::size_t i = 0;
    for (auto _ : state) {
        link->ReceiveUsb(0, reports[i++ % 2]);
        if (shown && shown->text().isEmpty()) {
            std::fprintf(stderr, "%s stayed empty\n", label);
            std::abort(); // the benchmark would measure the wrong thing
        }
    }
    countDecryptions(state);
}

void BM_IdentifyRemoteOfLastReceiver(benchmark::State& state) {
    const auto& baza = windows().mainWindow->database()->baza();
    std::int32_t last = -1;
    for (const auto& r : baza)
        if (r.jest)
            last = programmer::receiverNumberValue(r.numer);
    programmer::RecordRequest q;
    q.kindIndex = programmer::kKindIndexWithPosition;
    q.layout = programmer::ButtonLayout::FourButton;
    q.selectors = {4, 3, 2, 1, 2, 4, 6, 8};
    q.receiverNumber = last;
    q.position = 77;
    programmer::CipherBuffers buffers(*windows().mainWindow->cipher());
    const auto record = programmer::buildProgrammingRecord(q, buffers);
    identify(state, reportsOf(programmer::VirtualTransmitter(*record)),
             "Label7PilotAutomatycznyWartosc");
}
BENCHMARK(BM_IdentifyRemoteOfLastReceiver)->Unit(benchmark::kMillisecond);

void BM_IdentifyUnknown(benchmark::State& state) {
    programmer::RecordRequest q;
    q.kindIndex = programmer::kKindIndexFirstFree;
    q.layout = programmer::ButtonLayout::FourButton;
    q.receiverNumber = 99999999; // not in the database
    programmer::CipherBuffers buffers(*windows().mainWindow->cipher());
    const auto record = programmer::buildProgrammingRecord(q, buffers);
    // Not checked: a wrong key accepts a code about once in 33,000 tries, so
    // among 9,000 receivers a stranger is sometimes shown as "not certain".
    identify(state, reportsOf(programmer::VirtualTransmitter(*record)), nullptr);
}
BENCHMARK(BM_IdentifyUnknown)->Unit(benchmark::kMillisecond);

void BM_RemoteTestFloor(benchmark::State& state) {
    const std::vector<std::int32_t> numbers = presentNumbers();
    programmer::CipherBuffers buffers(*windows().mainWindow->cipher());
    const programmer::ReceivedCodeBytes code{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x2F, 0x00};
    for (auto _ : state)
        benchmark::DoNotOptimize(programmer::fittingReceivers(buffers, code, numbers));
    countDecryptions(state);
}
BENCHMARK(BM_RemoteTestFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    torvalink::bench::NoBoxes noBoxes;
    torvalink::ui::setDialogResponder(&noBoxes);
    torvalink::ui::setBeepListener([](torvalink::ui::Beep) {});

    // The generated files carry no key material: the programmer tests' keys.
    const auto useTestKeys = [](torvalink::InstallationSettings& installation) {
        const programmer::CipherKeys keys = programmer::test::testKeys();
        installation.makerKey = keys.makerKey;
        installation.receiverMasks = keys.receiverMasks;
        installation.ownFormatKey = keys.ownFormatKey;
        installation.ownFormatTagA = keys.ownFormatTagA;
        installation.ownFormatTagB = keys.ownFormatTagB;
    };
    if (!torvalink::bench::createWindowsOnGeneratedDatabase(folder, {}, useTestKeys))
        return 1;
    windows().mainWindow->resize(960, 720);
    windows().mainWindow->show();
    QMetaObject::invokeMethod(
        windows().mainWindow->findChild<QObject*>(QStringLiteral("btnOdczyt")), "click");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    torvalink::app::destroyWindows();
    return 0;
}
