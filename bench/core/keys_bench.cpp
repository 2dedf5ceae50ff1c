// Key handling cost: a typical 20-key calculation through OnKeyExecute.
// Goal: under 1 microsecond per key (the "per_key" counter, in seconds).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "tests/support/fake_display.h"

using namespace tembrix::engine;

namespace {

using namespace tembrix;

// Clear first, so every pass starts from the same state: entry with points,
// four operators in a chain, "=", square root, sign change.
constexpr std::string_view kKeys = "\a12.75+3.5*4-10/3=qs";
static_assert(kKeys.size() == 20);

void BM_TwentyKeys(benchmark::State& state) {
    testing::FakeDisplay display;
    Calculator calc(display);
    for (auto _ : state) {
        for (char k : kKeys) calc.OnKeyExecute(k);
        benchmark::DoNotOptimize(display.text.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kKeys.size()));
    state.counters["per_key"] = benchmark::Counter(static_cast<double>(kKeys.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.SetLabel(display.text);
}
BENCHMARK(BM_TwentyKeys);

}  // namespace
