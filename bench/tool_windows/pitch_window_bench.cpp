// One update of the Pitch and Varispeed windows as the display changes:
// every figure computed from the display and every label's text set.
// Goal: under 1 ms. The display alternates, so every figure changes each time;
// the layout and the repaint that the new texts ask for are timed too.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "tests/support/named_control.h"
#include "tool_windows/pitch_window.h"
#include "tool_windows/varispeed_window.h"

namespace {

using namespace tembrix;

void BM_PitchWindowRefresh(benchmark::State& state) {
    bool odd = false;
    tool_windows::PitchWindow window(
        [&odd] { return tools::DisplayIn(odd ? "452.893" : "261.6255653005986", 2); }, 440.0, [](double) {},
        [](const engine::Decimal&) { return true; });
    tembrix::testing::Named<QLineEdit>(window, "Note")->setText("C#3 -12.5");
    tembrix::testing::Named<QLineEdit>(window, "Second frequency in Hz")->setText("660");
    window.show();
    const QLabel* const last = tembrix::testing::Named<QLabel>(window, "Interval in semitones");
    for (auto _ : state) {
        odd = !odd;
        window.Refresh();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(last->text());
    }
}
BENCHMARK(BM_PitchWindowRefresh)->Unit(benchmark::kMicrosecond);

void BM_VarispeedWindowRefresh(benchmark::State& state) {
    bool odd = false;
    tool_windows::VarispeedWindow window([&odd] { return tools::DisplayIn(odd ? "133.33" : "120", 0); },
                                         [](const engine::Decimal&) { return true; });
    tembrix::testing::Named<QLineEdit>(window, "Target tempo in Bpm")->setText("126");
    tembrix::testing::Named<QLineEdit>(window, "Pitch change in semitones to apply")->setText("-1.5");
    window.show();
    const QLabel* const last = tembrix::testing::Named<QLabel>(window, "New tempo");
    for (auto _ : state) {
        odd = !odd;
        window.Refresh();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(last->text());
    }
}
BENCHMARK(BM_VarispeedWindowRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
