// Our decimal kind against two peers on the same operands: GCC's decimal128
// (<decimal/decimal>, 34 digits) and Boost's cpp_dec_float<28>. Operands
// have 28 or 29 significant digits and mixed scales; they are generated once
// with a fixed seed, outside every timed loop. libstdc++ offers no text
// conversion for decimal128, so it takes part in the arithmetic only.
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

namespace {

using tembrix::Decimal;
using tembrix::uint128;
using DecFloat = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<28>>;
using Dec128 = std::decimal::decimal128;

constexpr size_t kCount = 1024;  // a power of two: the loops wrap with a mask

struct Operand {
    Decimal ours;
    Dec128 d128;
    DecFloat dec;
    std::string text;
};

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
struct Operands {
    std::vector<Operand> a, b;

    Operands() {
        std::mt19937_64 rng(20051);
        constexpr uint128 k1e27 = uint128(1000000000000000000ull) * 1000000000ull;
        auto next = [&] {
            uint128 raw = (uint128(rng()) << 64) | rng();
            uint128 c = (rng() & 1) ? k1e27 + raw % (9 * k1e27)
                                    : 10 * k1e27 + raw % (Decimal::kMaxCoefficient - 10 * k1e27);
            Decimal d = Decimal::FromParts(rng() & 1, c, 14 + static_cast<int>(rng() % 15));
            std::string text = tembrix::ToText(d);
            return Operand{d, ToDec128(d), DecFloat(text), text};
        };
        while (a.size() < kCount) {
            Operand x = next(), y = next();
            if (!tembrix::Add(x.ours, y.ours).ok() || !tembrix::Multiply(x.ours, y.ours).ok() ||
                !tembrix::Divide(x.ours, y.ours).ok()) {
                continue;
            }
            a.push_back(std::move(x));
            b.push_back(std::move(y));
        }
    }
};

const Operands& Data() {
    static const Operands data;
    return data;
}

template <class Op>
void RunOurs(benchmark::State& state, Op op) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        auto r = op(d.a[i].ours, d.b[i].ours);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}

template <class Op>
void RunDec128(benchmark::State& state, Op op) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        Dec128 r = op(d.a[i].d128, d.b[i].d128);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}

template <class Op>
void RunDecFloat(benchmark::State& state, Op op) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        DecFloat r = op(d.a[i].dec, d.b[i].dec);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}

void Add_Ours(benchmark::State& s) {
    RunOurs(s, [](auto& x, auto& y) { return tembrix::Add(x, y); });
}
void Add_Decimal128(benchmark::State& s) {
    RunDec128(s, [](auto& x, auto& y) { return x + y; });
}
void Add_CppDecFloat(benchmark::State& s) {
    RunDecFloat(s, [](auto& x, auto& y) { return DecFloat(x + y); });
}

void Multiply_Ours(benchmark::State& s) {
    RunOurs(s, [](auto& x, auto& y) { return tembrix::Multiply(x, y); });
}
void Multiply_Decimal128(benchmark::State& s) {
    RunDec128(s, [](auto& x, auto& y) { return x * y; });
}
void Multiply_CppDecFloat(benchmark::State& s) {
    RunDecFloat(s, [](auto& x, auto& y) { return DecFloat(x * y); });
}

void Divide_Ours(benchmark::State& s) {
    RunOurs(s, [](auto& x, auto& y) { return tembrix::Divide(x, y); });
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
        auto r = tembrix::ParseDecimal(d.a[i].text);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
void Parse_CppDecFloat(benchmark::State& state) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        DecFloat r(d.a[i].text);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}

void ToText_Ours(benchmark::State& state) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        std::string t = tembrix::ToText(d.a[i].ours);
        benchmark::DoNotOptimize(t);
        i = (i + 1) & (kCount - 1);
    }
}
void ToText_CppDecFloat(benchmark::State& state) {
    const Operands& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        std::string t = d.a[i].dec.str();
        benchmark::DoNotOptimize(t);
        i = (i + 1) & (kCount - 1);
    }
}

BENCHMARK(Add_Ours);
BENCHMARK(Add_Decimal128);
BENCHMARK(Add_CppDecFloat);
BENCHMARK(Multiply_Ours);
BENCHMARK(Multiply_Decimal128);
BENCHMARK(Multiply_CppDecFloat);
BENCHMARK(Divide_Ours);
BENCHMARK(Divide_Decimal128);
BENCHMARK(Divide_CppDecFloat);
BENCHMARK(Parse_Ours);
BENCHMARK(Parse_CppDecFloat);
BENCHMARK(ToText_Ours);
BENCHMARK(ToText_CppDecFloat);

}  // namespace
