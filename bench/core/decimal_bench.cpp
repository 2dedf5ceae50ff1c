// Our decimal kind against two peers on the same operands: GCC's decimal128
// (<decimal/decimal>, 34 digits) and Boost's cpp_dec_float<28>. Operands
// have 28 or 29 significant digits and mixed scales; they are generated once
// with a fixed seed, outside every timed loop. libstdc++ offers no text
// conversion for decimal128, so it takes part in the arithmetic only.
//
// The pairs are many (16384): a loop over a thousand or so replays the same
// signs and scales so often that the branch predictor learns them, which
// flatters whichever implementation branches on them most. Each kind keeps
// its operands in arrays of its own, so a loop streams only what it uses.
#include <benchmark/benchmark.h>

// GCC 12 reports a false -Wrestrict inside std::string code that
// cpp_dec_float's str() inlines.
#pragma GCC diagnostic ignored "-Wrestrict"
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <decimal/decimal>
#include <random>
#include <string>
#include <vector>

#include "engine/decimal.h"

using namespace tembrix::engine;

namespace {

using tembrix::engine::Decimal;
using tembrix::engine::uint128;
using DecFloat = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<28>>;
using Dec128 = std::decimal::decimal128;

constexpr size_t kCount = 16384;  // a power of two: the loops wrap with a mask

// decimal128 from a coefficient of up to 29 digits: two exact 64-bit halves
// and an exact power of ten, all well inside its 34 digits.
Dec128 ToDec128(const Decimal& d) {
    constexpr long long kSplit = 1000000000000000000LL;  // 10^18
    uint128 c = d.coefficient();
    Dec128 v = std::decimal::make_decimal128(static_cast<long long>(c / kSplit), 18) +
               std::decimal::make_decimal128(static_cast<long long>(c % kSplit), 0);
    v = v * std::decimal::make_decimal128(1LL, -d.scale());
    return d.negative() ? -v : v;
}

// Pairs of full-precision operands with scales 14..28, kept only when our
// sum, product and quotient stay in range, so that no peer takes a shortcut.
// Element i of every array is the same value in each kind.
struct Operands {
    std::vector<Decimal> oursA, oursB;
    std::vector<Dec128> d128A, d128B;
    std::vector<DecFloat> decA, decB;
    std::vector<std::string> textA;

    Operands() {
        std::mt19937_64 rng(20051);
        constexpr uint128 k1e27 = uint128(1000000000000000000ull) * 1000000000ull;
        auto next = [&] {
            uint128 raw = (uint128(rng()) << 64) | rng();
            uint128 c = (rng() & 1) ? k1e27 + raw % (9 * k1e27)
                                    : 10 * k1e27 + raw % (Decimal::kMaxCoefficient - 10 * k1e27);
            return Decimal::FromParts(rng() & 1, c, 14 + static_cast<int>(rng() % 15));
        };
        while (oursA.size() < kCount) {
            Decimal x = next(), y = next();
            if (!tembrix::engine::Add(x, y).ok() || !tembrix::engine::Multiply(x, y).ok() ||
                !tembrix::engine::Divide(x, y).ok()) {
                continue;
            }
            oursA.push_back(x);
            oursB.push_back(y);
            d128A.push_back(ToDec128(x));
            d128B.push_back(ToDec128(y));
            textA.push_back(tembrix::engine::ToText(x));
            decA.emplace_back(textA.back());
            decB.emplace_back(tembrix::engine::ToText(y));
        }
    }
};

const Operands& Data() {
    static const Operands data;
    return data;
}

template <class T, class Op>
void Run(benchmark::State& state, const std::vector<T>& a, const std::vector<T>& b, Op op) {
    size_t i = 0;
    for (auto _ : state) {
        auto r = op(a[i], b[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}

template <class Op>
void RunOurs(benchmark::State& state, Op op) {
    Run(state, Data().oursA, Data().oursB, op);
}

template <class Op>
void RunDec128(benchmark::State& state, Op op) {
    Run(state, Data().d128A, Data().d128B, [&](auto& x, auto& y) { return Dec128(op(x, y)); });
}

template <class Op>
void RunDecFloat(benchmark::State& state, Op op) {
    Run(state, Data().decA, Data().decB, op);
}

void Add_Ours(benchmark::State& s) {
    RunOurs(s, [](auto& x, auto& y) { return tembrix::engine::Add(x, y); });
}
void Add_Decimal128(benchmark::State& s) {
    RunDec128(s, [](auto& x, auto& y) { return x + y; });
}
void Add_CppDecFloat(benchmark::State& s) {
    RunDecFloat(s, [](auto& x, auto& y) { return DecFloat(x + y); });
}

void Multiply_Ours(benchmark::State& s) {
    RunOurs(s, [](auto& x, auto& y) { return tembrix::engine::Multiply(x, y); });
}
void Multiply_Decimal128(benchmark::State& s) {
    RunDec128(s, [](auto& x, auto& y) { return x * y; });
}
void Multiply_CppDecFloat(benchmark::State& s) {
    RunDecFloat(s, [](auto& x, auto& y) { return DecFloat(x * y); });
}

void Divide_Ours(benchmark::State& s) {
    RunOurs(s, [](auto& x, auto& y) { return tembrix::engine::Divide(x, y); });
}
void Divide_Decimal128(benchmark::State& s) {
    RunDec128(s, [](auto& x, auto& y) { return x / y; });
}
void Divide_CppDecFloat(benchmark::State& s) {
    RunDecFloat(s, [](auto& x, auto& y) { return DecFloat(x / y); });
}

void Parse_Ours(benchmark::State& state) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        auto r = tembrix::engine::ParseDecimal(d.textA[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
void Parse_CppDecFloat(benchmark::State& state) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        DecFloat r(d.textA[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}

void ToText_Ours(benchmark::State& state) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        std::string t = tembrix::engine::ToText(d.oursA[i]);
        benchmark::DoNotOptimize(t);
        i = (i + 1) & (kCount - 1);
    }
}
void ToText_CppDecFloat(benchmark::State& state) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        std::string t = d.decA[i].str();
        benchmark::DoNotOptimize(t);
        i = (i + 1) & (kCount - 1);
    }
}

// A warm-up first: the CPU's clock and caches settle before whichever
// benchmark runs first is timed.
BENCHMARK(Add_Ours)->MinWarmUpTime(0.2);
BENCHMARK(Add_Decimal128)->MinWarmUpTime(0.2);
BENCHMARK(Add_CppDecFloat)->MinWarmUpTime(0.2);
BENCHMARK(Multiply_Ours)->MinWarmUpTime(0.2);
BENCHMARK(Multiply_Decimal128)->MinWarmUpTime(0.2);
BENCHMARK(Multiply_CppDecFloat)->MinWarmUpTime(0.2);
BENCHMARK(Divide_Ours)->MinWarmUpTime(0.2);
BENCHMARK(Divide_Decimal128)->MinWarmUpTime(0.2);
BENCHMARK(Divide_CppDecFloat)->MinWarmUpTime(0.2);
BENCHMARK(Parse_Ours)->MinWarmUpTime(0.2);
BENCHMARK(Parse_CppDecFloat)->MinWarmUpTime(0.2);
BENCHMARK(ToText_Ours)->MinWarmUpTime(0.2);
BENCHMARK(ToText_CppDecFloat)->MinWarmUpTime(0.2);

}  // namespace
