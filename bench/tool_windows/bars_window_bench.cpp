// One update of the Bars window. Goal: under 1 ms each. As the display
// changes, every figure of both groups is worked out again and every text
// set; a typed number of bars does the same from the box's own signal. The
// values alternate, so every figure changes each time; the layout and the
// repaint the new texts ask for are timed too.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "tests/support/named_control.h"
#include "tool_windows/bars_window.h"

namespace {

using namespace tembrix;

tool_windows::BarsWindow::Calls Reading(const bool& odd) {
    return {[&odd] { return tools::DisplayIn(odd ? "92" : "0.5", odd ? 0 : 1); }, nullptr, nullptr, nullptr};
}

void BM_BarsWindowDisplayChange(benchmark::State& state) {
    bool odd = false;
    tool_windows::BarsWindow window(Reading(odd), 48000);
    tembrix::testing::Named<QLineEdit>(window, "Extra beats")->setText("1.5");
    tembrix::testing::Named<QLineEdit>(window, "Loop length")->setText("3.5");
    window.show();
    QLabel* const whole = tembrix::testing::Named<QLabel>(window, "Whole bars and beats");
    for (auto _ : state) {
        odd = !odd;
        window.Refresh();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(whole->text());
    }
}
BENCHMARK(BM_BarsWindowDisplayChange)->Unit(benchmark::kMicrosecond);

void BM_BarsWindowBarsTyped(benchmark::State& state) {
    const bool odd = true;
    tool_windows::BarsWindow window(Reading(odd), 44100);
    window.show();
    QLineEdit* const bars = tembrix::testing::Named<QLineEdit>(window, "Number of bars");
    QLabel* const samples = tembrix::testing::Named<QLabel>(window, "Length in samples");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        bars->setText(flip ? "2.5" : "16");
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(samples->text());
    }
}
BENCHMARK(BM_BarsWindowBarsTyped)->Unit(benchmark::kMicrosecond);

}  // namespace
