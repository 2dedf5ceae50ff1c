// One update of the bars figures, from the boxes' texts as a window or the
// key driver gives them: the count read, its length in seconds, ms, the
// clock and samples, then the loop's tempo and the bars in a length. Goal,
// with the window's own work: under 1 ms an update.
#include <benchmark/benchmark.h>

#include "tools/bars.h"
#include "tools/level_difference.h"
#include "tools/new_length.h"
#include "tools/wavelength.h"

namespace {

using namespace tembrix;

const engine::Decimal kTempo = engine::ParseDecimal("97.35").value;

void BM_LengthOfBars(benchmark::State& state) {
    for (auto _ : state) {
        const tools::BarsCountRead count =
            tools::ReadBarsCount("2.5", "1.5", "12/8", tools::BeatUnit::DottedQuarter);
        tools::BarsLength length = tools::LengthOfBars(*count.count, kTempo, 44100);
        benchmark::DoNotOptimize(length.clockText.data());
    }
}
BENCHMARK(BM_LengthOfBars);

void BM_LoopTempoAndBarsInLength(benchmark::State& state) {
    for (auto _ : state) {
        const tools::LoopLengthRead loop = tools::ReadLoopLength("441037", tools::LengthUnit::Samples, 44100);
        const tools::BarsCountRead count = tools::ReadBarsCount("7", "", "11/16", tools::BeatUnit::Quarter);
        tools::LoopBpm tempo = tools::TempoOfLoop(*loop.length, *count.count);
        tools::BarsInLength bars =
            tools::BarsOfLength(*loop.length, kTempo, count.count->signature, count.count->beat);
        benchmark::DoNotOptimize(tempo.text.data());
        benchmark::DoNotOptimize(bars.beatsText.data());
    }
}
BENCHMARK(BM_LoopTempoAndBarsInLength);

// The other figures, one update each.
void BM_OtherFigures(benchmark::State& state) {
    for (auto _ : state) {
        tools::NewLength length = tools::NewLengthForTempo("97.35", "12.5", "104");
        tools::SourceLevel level = tools::SourceLevelForText("90 dB", "89.9");
        tools::LevelDifference difference = tools::LevelDifferenceFor("90", "85.5");
        tools::Wavelength wave = tools::WavelengthForDisplay("440", "23.5");
        benchmark::DoNotOptimize(length.text.data());
        benchmark::DoNotOptimize(level.text.data());
        benchmark::DoNotOptimize(difference.text.data());
        benchmark::DoNotOptimize(wave.metresText.data());
    }
}
BENCHMARK(BM_OtherFigures);

}  // namespace
