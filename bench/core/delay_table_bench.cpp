// The delay table's computation: the displayed value taken to Bpm (here from
// Seconds with a triplet note, the longest path) and 42 cells as exact
// fractions, then each rounded once as text. Goal, with the window's part:
// under 1 ms an update.
#include <benchmark/benchmark.h>

#include "convert/delay_table.h"

namespace {

using namespace tembrix;

void BM_DelayTableFromSeconds(benchmark::State& state) {
    const convert::DelaySource source{"0.4666666666666666666666666667", 1, "3", "7", 2};
    for (auto _ : state) {
        convert::DelayTable table = convert::DelayTableFor(source);
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK(BM_DelayTableFromSeconds);

// With the sample columns, every cell written as the window shows it.
void BM_DelayTableCellsWithSamples(benchmark::State& state) {
    convert::DelaySource source{"0.4666666666666666666666666667", 1, "3", "7", 2};
    source.sampleRateHz = 44100;
    for (auto _ : state) {
        const convert::DelayTable table = convert::DelayTableFor(source);
        for (const convert::DelayRow& row : table.rows) {
            benchmark::DoNotOptimize(convert::DelayRowCells(row));
            benchmark::DoNotOptimize(convert::DelaySampleCells(row));
        }
    }
}
BENCHMARK(BM_DelayTableCellsWithSamples);

void BM_DelayTableText(benchmark::State& state) {
    const convert::DelayTable table = convert::DelayTableFor({"133.7", 0, "1", "1", 0});
    for (auto _ : state) {
        std::string text = convert::DelayTableText(table, true);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_DelayTableText);

}  // namespace
