// One update of the bars figures, from the boxes' texts as a window or the
// key driver gives them: the count read, its length in seconds, ms, the
// clock and samples, then the loop's tempo and the bars in a length. Goal,
// with the window's own work: under 1 ms an update.
#include <benchmark/benchmark.h>

#include "convert/bars.h"
#include "convert/level_difference.h"
#include "convert/new_length.h"
#include "convert/wavelength.h"

namespace {

using namespace tembrix;

const engine::Decimal kTempo = engine::ParseDecimal("97.35").value;

void BM_LengthOfBars(benchmark::State& state) {
    for (auto _ : state) {
        const convert::BarsCountRead count =
            convert::ReadBarsCount("2.5", "1.5", "12/8", convert::BeatUnit::DottedQuarter);
        convert::BarsLength length = convert::LengthOfBars(*count.count, kTempo, 44100);
        benchmark::DoNotOptimize(length.clockText.data());
    }
}
BENCHMARK(BM_LengthOfBars);

void BM_LoopTempoAndBarsInLength(benchmark::State& state) {
    for (auto _ : state) {
        const convert::LoopLengthRead loop = convert::ReadLoopLength("441037", convert::LengthUnit::Samples, 44100);
        const convert::BarsCountRead count = convert::ReadBarsCount("7", "", "11/16", convert::BeatUnit::Quarter);
        convert::LoopBpm tempo = convert::TempoOfLoop(*loop.length, *count.count);
        convert::BarsInLength bars =
            convert::BarsOfLength(*loop.length, kTempo, count.count->signature, count.count->beat);
        benchmark::DoNotOptimize(tempo.text.data());
        benchmark::DoNotOptimize(bars.beatsText.data());
    }
}
BENCHMARK(BM_LoopTempoAndBarsInLength);

// The other figures, one update each.
void BM_OtherFigures(benchmark::State& state) {
    for (auto _ : state) {
        convert::NewLength length = convert::NewLengthForTempo("97.35", "12.5", "104");
        convert::SourceLevel level = convert::SourceLevelForText("90 dB", "89.9");
        convert::LevelDifference difference = convert::LevelDifferenceFor("90", "85.5");
        convert::Wavelength wave = convert::WavelengthForDisplay("440", "23.5");
        benchmark::DoNotOptimize(length.text.data());
        benchmark::DoNotOptimize(level.text.data());
        benchmark::DoNotOptimize(difference.text.data());
        benchmark::DoNotOptimize(wave.metresText.data());
    }
}
BENCHMARK(BM_OtherFigures);

}  // namespace
