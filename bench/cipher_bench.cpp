// Speed of the transmitter cipher: single decryptions, and the reading view's
// remote test (every receiver's key tried on one received code).
//
// Goal: the remote test over 10,000 receivers well inside the 3 ms a received
// code may take from report to filled panel; one key at a time manages about
// 2.1 M decryptions/s (BM_RemoteTestOneKeyAtATime, measured in the same run),
// the bit-sliced batch must do clearly better (BM_RemoteTest, BM_SlicedBatch).

#include "programmer/keeloq_sliced.h"
#include "programmer/test_keys.h"
#include "programmer/transmitter_identification.h"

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

// The same test one key at a time, as identification worked before the batch:
// load the receiver's key, decipher, check.
void BM_RemoteTestOneKeyAtATime(benchmark::State& state) {
    const auto texts = receiverTexts(static_cast<std::size_t>(state.range(0)));
    CipherBuffers buffers(test::testKeys());
    const ReceivedCodeBytes code{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x2F, 0x00};
    const ReceivedCode received{code};
    for (auto _ : state) {
        std::size_t fitting = 0;
        for (const std::string& text : texts) {
            buffers.codeBuffer() = code;
            buffers.WprowadzDecryptionKey(1, false, receiverNumberValue(text));
            buffers.Decrypt();
            const ReceivedCode deciphered{buffers.codeBuffer()};
            const HoppingFields fields = HoppingFields::fromBlock(deciphered.hoppingBlock());
            fitting += isValidFor(fields, received) && isRemoteKind(fields.kind);
        }
        benchmark::DoNotOptimize(fitting);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoteTestOneKeyAtATime)->Arg(10000)->Unit(benchmark::kMillisecond);

// The batch alone: decryptions per second with the keys already at hand.
void BM_SlicedBatch(benchmark::State& state) {
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(state.range(0)));
    std::uint64_t key = 0x5CEC6701B79FD949ull;
    for (std::uint64_t& k : keys)
        k = key += 0x9E3779B97F4A7C15ull;
    for (auto _ : state) {
        const auto found = keeloqDecryptMatching(0xE44F4CDFu, keys, 0xFDFF0000u, 0x21000000u);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SlicedBatch)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
