// One second of the metronome's clicks and of the reference tone at
// 48 kHz, rendered in blocks of 512 samples as an audio callback asks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "sound/clicks.h"
#include "sound/tone.h"

namespace {

using namespace tembrix::sound;

constexpr uint32_t kRate = 48000;
constexpr size_t kBlock = 512;

template <class Generator>
void RenderSecond(Generator& g, std::vector<float>& block) {
    for (size_t done = 0; done < kRate; done += kBlock) {
        g.Render({block.data(), std::min(kBlock, kRate - done)});
        benchmark::DoNotOptimize(block.data());
    }
}

// The busiest metronome: 400 Bpm in fours, 26.7 clicks a second.
void BM_ClicksOneSecond(benchmark::State& state) {
    ClickGenerator g(kRate, {ParseTempo("400").value(), 4, 4});
    std::vector<float> block(kBlock);
    for (auto _ : state) RenderSecond(g, block);
}
BENCHMARK(BM_ClicksOneSecond)->Unit(benchmark::kMicrosecond);

void BM_ToneOneSecond(benchmark::State& state) {
    ToneGenerator g(kRate, 440.0);
    std::vector<float> block(kBlock);
    for (auto _ : state) RenderSecond(g, block);
}
BENCHMARK(BM_ToneOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
