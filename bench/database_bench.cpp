// Loading and saving the receiver database, each against its floor in the
// same run: the bare XML parse of the same file, the bare atomic write of its
// bytes, the file's size for the memory a loaded database keeps, and for
// torvalink-cli a process that only reads and writes the file.
//
// Goals: load <= 1.5x bare parse at 1k, 10k and 50k receivers (growth linear)
// and at 100,000 receivers with 10 entries each; memory kept after loading
// <= 1.5x the file; `torvalink-cli db add-receiver` at 10k <= 50 ms; `db
// check` linear.

#include "common/atomic_file.h"
#include "database/receiver_database.h"
#include "database/xml_string_writer.h"
#include "support/against_floor.h"
#include "support/generated_database.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <new>
#include <pugixml.hpp>
#include <spawn.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Heap bytes taken while counting (BM_LoadMemory only: counting costs every
// allocation some time, which would weigh on the timed benchmarks unevenly),
// with the peak since the last reset. Each block notes its size and whether
// it was counted.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_current{0};
std::atomic<std::size_t> g_peak{0};
constexpr std::size_t kHeader = 16; // keeps malloc's alignment

void* countedAllocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    auto* header = reinterpret_cast<std::size_t*>(block);
    header[0] = size;
    header[1] = g_counting.load(std::memory_order_relaxed) ? 1 : 0;
    if (header[1]) {
        const std::size_t now = g_current.fetch_add(size) + size;
        std::size_t peak = g_peak.load();
        while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
        }
    }
    return block + kHeader;
}

void countedFree(void* pointer) {
    if (!pointer)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    const auto* header = reinterpret_cast<const std::size_t*>(block);
    if (header[1])
        g_current.fetch_sub(header[0]);
    std::free(block);
}

void resetPeak() {
    g_peak.store(g_current.load());
}

[[maybe_unused]] const bool g_pugiCounted =
    (pugi::set_memory_management_functions(countedAllocate, countedFree), true);

// glibc hands freed heap back to the system after each iteration, so the
// bare parse (some 80 MB of nodes) would mostly measure page faults on this
// kind of machine. Keeping the heap measures the work itself, for both sides.
// TORVALINK_BENCH_OS_HEAP=1 keeps glibc's defaults.
[[maybe_unused]] const bool g_heapKept = [] {
#ifdef __GLIBC__
    if (!std::getenv("TORVALINK_BENCH_OS_HEAP")) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_TOP_PAD, 64 << 20);
    }
#endif
    return true;
}();

namespace fs = std::filesystem;
using torvalink::bench::AgainstFloor;
using torvalink::bench::cpuMs;

constexpr const char* kBenchSettingsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<installation>
  <scrambler key="MNBVCXZLKJHGFDSAPOIUYTREWQ"/>
  <new-database password="bench01" pin="246810" ask="T"/>
  <keys maker="0102030405060708" receiver-masks="1112131415161718" own-format="2122232425262728"
        configuration-1="3132333435363738" configuration-2="4142434445464748"/>
  <own-format tag-a="3" tag-b="C"/>
</installation>
)";

fs::path benchFolder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("torvalink-bench-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

struct RemoveFolder {
    ~RemoveFolder() {
        std::error_code ignored;
        fs::remove_all(benchFolder(), ignored);
    }
};

// A generated database of `receivers` receivers with ten entries each,
// written once per run.
struct GeneratedFile {
    fs::path path;
    std::size_t size = 0;
};

const GeneratedFile& generated(std::size_t receivers = 10000) {
    static RemoveFolder cleanup;
    static std::map<std::size_t, GeneratedFile> files;
    auto& file = files[receivers];
    if (file.path.empty()) {
        file.path = benchFolder() / ("DBfile-" + std::to_string(receivers) + ".xml");
        const std::string text =
            torvalink::bench::generatedDatabaseText({receivers, receivers * 10, true});
        file.size = text.size();
        if (!torvalink::writeFileAtomically(file.path, text))
            std::abort();
    }
    return file;
}

torvalink::ReceiverDatabase loadedDatabase(const fs::path& path) {
    torvalink::ReceiverDatabase db(torvalink::bench::benchInstallationSettings());
    if (!db.wczytaj_dane(path))
        std::abort();
    db.setDBfile(path);
    return db;
}

std::size_t receiversArg(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void BM_Load(benchmark::State& state) {
    const auto& file = generated(receiversArg(state));
    const auto bareParse = [&] {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(file.path.c_str()));
    };
    const auto load = [&] {
        torvalink::ReceiverDatabase db(torvalink::bench::benchInstallationSettings());
        if (!db.wczytaj_dane(file.path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.baza().data());
    };
    // Once each untimed: the first to run would otherwise pay for growing the heap.
    bareParse();
    load();
    AgainstFloor measured;
    for (auto _ : state) {
        const double floor = cpuMs(bareParse);
        measured.add(cpuMs(load), floor);
    }
    state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
    measured.reportRatioGoal(state, 1.5, "CPU ms, load vs bare parse of the file");
}
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);
// 100,000 receivers with 10 entries each: about 180 MB.
BENCHMARK(BM_Load)->Name("BM_LoadLarge")->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

// What a loaded database keeps, against the file's size.
void BM_LoadMemory(benchmark::State& state) {
    const auto& file = generated(receiversArg(state));
    AgainstFloor measured;
    std::size_t peak = 0;
    for (auto _ : state) {
        g_counting = true;
        const std::size_t base = g_current.load();
        resetPeak();
        {
            const auto db = loadedDatabase(file.path);
            const std::size_t kept = g_current.load() - base;
            peak = g_peak.load() - base;
            measured.add(static_cast<double>(kept) / 1e6, static_cast<double>(file.size) / 1e6);
        }
        g_counting = false;
    }
    state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(file.size);
    measured.reportRatioGoal(state, 1.5, "MB kept after loading vs the file's size");
}
BENCHMARK(BM_LoadMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One change saved: the check for another program's save, the element
// written anew and the file replaced, against the bare atomic write of the
// same bytes.
void BM_SaveOneChange(benchmark::State& state) {
    const auto& file = generated(receiversArg(state));
    const fs::path path = benchFolder() / "written.xml";
    fs::copy_file(file.path, path, fs::copy_options::overwrite_existing);
    auto db = loadedDatabase(path);
    const fs::path bare = benchFolder() / "bare.xml";
    const std::size_t receiver = db.baza().size() / 2;
    bool active = true;
    AgainstFloor measured;
    for (auto _ : state) {
        const double floor = cpuMs([&] {
            benchmark::DoNotOptimize(torvalink::writeFileAtomically(bare, db.documentText()));
        });
        active = !active;
        const double figure = cpuMs([&] {
            // The handle changes with the state letter.
            if (!db.setReceiverActive(db.baza()[receiver].zakodowany, active))
                state.SkipWithError("writer failed");
        });
        measured.add(figure, floor);
    }
    measured.reportRatioGoal(state, 1.5, "CPU ms, save of one change vs bare atomic write");
}
BENCHMARK(BM_SaveOneChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What `db check` does after the load: every receiver's entries read.
void BM_Check(benchmark::State& state) {
    const auto& file = generated(receiversArg(state));
    const auto db = loadedDatabase(file.path);
    AgainstFloor measured;
    for (auto _ : state) {
        const double floor = cpuMs([&] {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(file.path.c_str()));
        });
        const double figure = cpuMs([&] {
            std::size_t entries = 0;
            for (const torvalink::Todbiornik& r : db.baza())
                entries += db.entries(r.zakodowany).size();
            benchmark::DoNotOptimize(entries);
        });
        measured.add(figure, floor);
    }
    measured.reportShapeGoal(state, "linear: CPU ms of every receiver's entries grows as the "
                                    "file does (floor: bare parse)");
}
BENCHMARK(BM_Check)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Runs a program and returns the CPU time it took (user and system), in ms;
// negative when it failed.
double childCpuMs(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // What the program prints would mix with the benchmark's own output.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string g_self; // this program, for the floor process

// The floor process: starts, reads the file and writes it back atomically.
int floorProcess(const char* path) {
    auto bytes = torvalink::readWholeFile(path, torvalink::ReceiverDatabase::kMaxFileBytes);
    return bytes && torvalink::writeFileAtomically(path, *bytes) ? 0 : 1;
}

void BM_CliAddReceiver(benchmark::State& state) {
    const auto& file = generated(receiversArg(state));
    const fs::path path = benchFolder() / "cli.xml";
    const fs::path copy = benchFolder() / "floor.xml";
    fs::copy_file(file.path, path, fs::copy_options::overwrite_existing);
    fs::copy_file(file.path, copy, fs::copy_options::overwrite_existing);
    const fs::path settings = benchFolder() / "installation.xml";
    if (!torvalink::writeFileAtomically(settings, kBenchSettingsXml))
        std::abort();
    static unsigned next = 0; // numbers stay new over repetitions
    AgainstFloor measured;
    for (auto _ : state) {
        const double floor = childCpuMs({g_self, "--floor-process", copy.string()});
        char number[16];
        std::snprintf(number, sizeof number, "98%06u", next++);
        const double figure = childCpuMs({TORVALINK_CLI, "db", "add-receiver", "--settings",
                                          settings.string(), path.string(), number, "ul. Nowa 1"});
        if (floor < 0 || figure < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        measured.add(figure, floor);
    }
    measured.reportFigureGoal(state, 50, "CPU ms",
                              "db add-receiver; floor: a process that reads and writes the file");
}
BENCHMARK(BM_CliAddReceiver)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--floor-process")
        return floorProcess(argv[2]);
    g_self = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

void* operator new(std::size_t size) {
    if (void* p = countedAllocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedFree(p);
}
