// Loading and saving the receiver database next to pugixml's bare parse and
// save of the same file, and the memory a loaded database takes.
//
// Targets: load <= 3x bare parse, save <= 2x bare save, peak memory while
// loading <= 4x the file size.

#include "common/atomic_file.h"
#include "database/receiver_database.h"
#include "database/xml_string_writer.h"
#include "support/generated_database.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <pugixml.hpp>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Every heap byte of the program, with the peak since the last reset.
std::atomic<std::size_t> g_current{0};
std::atomic<std::size_t> g_peak{0};
constexpr std::size_t kHeader = 16; // keeps malloc's alignment

void* countedAllocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = g_current.fetch_add(size) + size;
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return block + kHeader;
}

void countedFree(void* pointer) {
    if (!pointer)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    g_current.fetch_sub(*reinterpret_cast<std::size_t*>(block));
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

struct GeneratedFile {
    GeneratedFile() {
        folder = fs::temp_directory_path() / ("torvalink-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = folder / "DBfile.xml";
        const std::string text = torvalink::bench::generatedDatabaseText();
        size = text.size();
        if (!torvalink::writeFileAtomically(path, text))
            std::abort();
    }
    ~GeneratedFile() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    fs::path path;
    std::size_t size = 0;
};

const GeneratedFile& generated() {
    static const GeneratedFile file;
    return file;
}

torvalink::ReceiverDatabase loadedDatabase() {
    torvalink::ReceiverDatabase db(torvalink::bench::benchInstallationSettings());
    if (!db.wczytaj_dane(generated().path))
        std::abort();
    return db;
}

std::string bareSaveToString(const pugi::xml_document& doc) {
    std::string text;
    torvalink::XmlStringWriter writer(text);
    doc.save(writer, "", pugi::format_raw);
    return text;
}

void BM_BareParseFromMemory(benchmark::State& state) {
    const std::string text = *torvalink::readWholeFile(generated().path);
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_BareParse(benchmark::State& state) {
    const auto& file = generated();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(file.path.c_str()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

void BM_wczytaj_dane(benchmark::State& state) {
    const auto& file = generated();
    for (auto _ : state) {
        torvalink::ReceiverDatabase db(torvalink::bench::benchInstallationSettings());
        if (!db.wczytaj_dane(file.path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.baza().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

void BM_BareSaveToString(benchmark::State& state) {
    pugi::xml_document doc;
    doc.load_file(generated().path.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSaveToString(doc));
}

void BM_BareSaveToFile(benchmark::State& state) {
    pugi::xml_document doc;
    doc.load_file(generated().path.c_str());
    const fs::path out = generated().folder / "bare.xml";
    for (auto _ : state) {
        if (!torvalink::writeFileAtomically(out, bareSaveToString(doc)))
            state.SkipWithError("save failed");
    }
}

void BM_zapisz_dane(benchmark::State& state) {
    const auto db = loadedDatabase();
    const fs::path out = generated().folder / "saved.xml";
    for (auto _ : state) {
        if (!db.zapisz_dane(out))
            state.SkipWithError("save failed");
    }
}

// A writer: changes one receiver, saves the whole file and loads it again.
void BM_setReceiverActive(benchmark::State& state) {
    auto db = loadedDatabase();
    db.setDBfile(generated().folder / "written.xml");
    const std::size_t receiver = db.baza().size() / 2;
    bool active = true;
    for (auto _ : state) {
        active = !active;
        // The handle changes with the state letter.
        if (!db.setReceiverActive(db.baza()[receiver].zakodowany, active))
            state.SkipWithError("writer failed");
    }
}

// Peak heap growth while loading, and what stays once loaded, per byte of file.
void BM_LoadMemory(benchmark::State& state) {
    const auto& file = generated();
    std::size_t peak = 0;
    std::size_t kept = 0;
    std::size_t bareParsePeak = 0;
    for (auto _ : state) {
        {
            const std::size_t base = g_current.load();
            resetPeak();
            pugi::xml_document doc;
            doc.load_file(file.path.c_str());
            bareParsePeak = g_peak.load() - base;
        }
        const std::size_t base = g_current.load();
        resetPeak();
        {
            const auto db = loadedDatabase();
            kept = g_current.load() - base;
            peak = g_peak.load() - base;
        }
    }
    const auto perFileByte = [&](std::size_t bytes) {
        return static_cast<double>(bytes) / static_cast<double>(file.size);
    };
    state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
    state.counters["peak_x_file"] = perFileByte(peak);
    state.counters["kept_x_file"] = perFileByte(kept);
    state.counters["bare_parse_peak_x_file"] = perFileByte(bareParsePeak);
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_wczytaj_dane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSaveToString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSaveToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zapisz_dane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_setReceiverActive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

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
