// One update of the Delay Times window as the display changes: the table
// computed from the display and panel inputs and every cell's text set.
// Goal: under 1 ms. The tempo alternates, so every cell changes each time,
// the sample columns at 44.1 kHz included.
#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include "tests/support/named_control.h"
#include "tool_windows/delay_times_window.h"

namespace {

using namespace tembrix;

void BM_DelayWindowRefresh(benchmark::State& state) {
    bool odd = false;
    tool_windows::DelayTimesWindow window(
        [&odd] { return tools::DelaySource{odd ? "0.4666666666666666666666666667" : "0.5", 1, "1", "4", 2}; }, 44100,
        nullptr);
    window.show();
    QTableWidget* const table = tembrix::testing::Named<QTableWidget>(window, "Delay times");
    for (auto _ : state) {
        odd = !odd;
        window.Refresh();
        benchmark::DoNotOptimize(table->item(6, 6));
    }
}
BENCHMARK(BM_DelayWindowRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
