// Speed of the transmitter cipher: single decryptions, and the reading view's
// remote test (every receiver's key tried on one received code).

#include "programmer/transmitter_identification.h"

#include "programmer/test_keys.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace torvalink::programmer;

// One block after another, each under a fresh key, so nothing can be hoisted.
void BM_Keeloq(benchmark::State& state, std::uint32_t (*cipher)(std::uint32_t, std::uint64_t),
               std::uint32_t block) {
    std::uint64_t key = 0x5CEC6701B79FD949ull;
    for (auto _ : state) {
        block = cipher(block, key);
        key += 0x9E3779B97F4A7C15ull;
        benchmark::DoNotOptimize(block);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Keeloq, Decrypt, &keeloqDecrypt, 0xE44F4CDFu);
BENCHMARK_CAPTURE(BM_Keeloq, Encrypt, &keeloqEncrypt, 0xF741E2DBu);

// Receiver numbers as the database holds them: eight-digit texts.
std::vector<std::string> receiverTexts(std::size_t count) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%08zu", 10000000 + i * 7919 % 89999999);
        texts.emplace_back(text);
    }
    return texts;
}

// Worst case: the code belongs to none of the receivers, so every key is tried.
// The receiver numbers are read from their text on each code, as the view does.
void BM_RemoteTest(benchmark::State& state) {
    const auto texts = receiverTexts(static_cast<std::size_t>(state.range(0)));
    CipherBuffers buffers(test::testKeys());
    const ReceivedCodeBytes code{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x2F, 0x00};
    std::vector<std::int32_t> numbers;
    for (auto _ : state) {
        numbers.clear();
        for (const std::string& text : texts)
            numbers.push_back(receiverNumberValue(text));
        const auto found = OdczytPilotaAutomatycznego(buffers, code, numbers);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoteTest)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
