// One update of the Samples and Level Sum windows. Goal: under 1 ms each.
// The Samples window's rate alternates, so all three readouts change each
// time; a Level Sum row's edit sums a list of 32 levels again. A paste of
// 20,000 levels into a Level Sum list whose row is being edited (goal: well
// under the 0.1 s a user notices) ends the edit and adds the rows.
#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include "tests/support/named_control.h"
#include "tool_windows/level_sum_window.h"
#include "tool_windows/samples_window.h"

namespace {

using namespace tembrix;

void BM_SamplesWindowRateChange(benchmark::State& state) {
    tool_windows::SamplesWindow window(48000, nullptr, nullptr);
    window.show();
    QLineEdit* const samples = tembrix::testing::Named<QLineEdit>(window, "Length in samples");
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        window.SetSampleRate(odd ? 44100 : 48000);
        benchmark::DoNotOptimize(samples->text());
    }
}
BENCHMARK(BM_SamplesWindowRateChange)->Unit(benchmark::kMicrosecond);

void BM_LevelSumWindowRowEdit(benchmark::State& state) {
    tool_windows::LevelSumWindow window(nullptr);
    QString column;
    for (int i = 0; i < 32; ++i) column += QString::number(60 + i) + "\n";
    window.PasteLevels(column);
    window.show();
    QListWidget* const list = tembrix::testing::Named<QListWidget>(window, "Levels");
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        list->item(5)->setText(odd ? "85.5" : "65");
        benchmark::DoNotOptimize(window.UncorrelatedShown());
    }
}
BENCHMARK(BM_LevelSumWindowRowEdit)->Unit(benchmark::kMicrosecond);

void BM_LevelSumWindowPasteWhileEditing(benchmark::State& state) {
    QString column;
    for (int i = 0; i < 20000; ++i) column += QString::number(60 + i % 40) + "\n";
    tool_windows::LevelSumWindow window(nullptr);
    window.show();
    QListWidget* const list = tembrix::testing::Named<QListWidget>(window, "Levels");
    for (auto _ : state) {
        state.PauseTiming();
        window.ClearLevels();
        window.PasteLevels("90\n");
        list->setCurrentRow(0);
        list->editItem(list->item(0));
        state.ResumeTiming();
        window.PasteLevels(column);
        benchmark::DoNotOptimize(window.UncorrelatedShown());
    }
}
BENCHMARK(BM_LevelSumWindowPasteWhileEditing)->Unit(benchmark::kMillisecond);

}  // namespace
