// Seeded random cross-check of the decimal kind against exact rationals.
// The model knows nothing of the implementation: it takes the exact value
// of each operation and applies the rounding rule literally, "the largest
// scale <= 28 at which round-half-even(exact * 10^s) fits 96 bits, else
// overflow".
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "engine/decimal.h"
#include "engine/decimal_wide.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

mpz_class FromU128(uint128 v) {
    mpz_class hi = static_cast<unsigned long>(static_cast<uint64_t>(v >> 64));
    mpz_class lo = static_cast<unsigned long>(static_cast<uint64_t>(v));
    return (hi << 64) + lo;
}

const mpz_class& Pow10(int n) {
    static const std::vector<mpz_class> table = [] {
        std::vector<mpz_class> t(100);
        t[0] = 1;
        for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    return table.at(static_cast<size_t>(n));
}

mpq_class Exact(const Decimal& d) {
    mpq_class q(FromU128(d.coefficient()), Pow10(d.scale()));
    q.canonicalize();
    return d.negative() ? mpq_class(-q) : q;
}

const mpz_class& MaxCoefficient() {
    static const mpz_class m = (mpz_class(1) << 96) - 1;
    return m;
}

struct Expected {
    bool overflow = false;
    mpq_class value;
    int scale = 0;
    bool tie = false;  // the kept result came from an exact half
};

// round-half-even(x * 10^s) by magnitude.
mpz_class RoundHalfEven(const mpz_class& num, const mpz_class& den, int s, bool& tie) {
    mpz_class q, r;
    mpz_class scaled = num * Pow10(s);
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), scaled.get_mpz_t(), den.get_mpz_t());
    int c = cmp(mpz_class(r * 2), den);
    tie = c == 0;
    if (c > 0 || (c == 0 && mpz_odd_p(q.get_mpz_t()))) ++q;
    return q;
}

Expected Model(const mpq_class& x) {
    mpz_class num = abs(x.get_num()), den = x.get_den();
    // An integer part of D digits makes every scale above 29 - D overflow;
    // sizeinbase may say one digit too many, so start one scale higher.
    mpz_class whole = num / den;
    int digits = whole == 0 ? 0 : static_cast<int>(mpz_sizeinbase(whole.get_mpz_t(), 10));
    int start = std::min(28, std::max(0, 30 - digits));
    for (int s = start; s >= 0; --s) {
        Expected e;
        mpz_class c = RoundHalfEven(num, den, s, e.tie);
        if (c <= MaxCoefficient()) {
            e.value = mpq_class(c, Pow10(s));
            e.value.canonicalize();
            if (sgn(x) < 0) e.value = -e.value;
            e.scale = s;
            return e;
        }
    }
    Expected e;
    e.overflow = true;
    return e;
}

// The text of an exact value with a power-of-ten denominator.
std::string ModelText(const mpq_class& v, int scale) {
    mpz_class c = abs(v.get_num()) * (Pow10(scale) / v.get_den());
    std::string digits = c.get_str();
    if (static_cast<int>(digits.size()) <= scale) {
        digits.insert(0, scale + 1 - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - scale);
    std::string fraction = digits.substr(digits.size() - scale);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = sgn(v) < 0 ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string IntText(int v) {
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

class Operands {
public:
    explicit Operands(uint64_t seed) : rng_(seed) {}

    // Mostly full-precision operands; the rest near the largest value, small,
    // at scale 28, or of any digit count (one or two limbs, quotients and
    // products of every width), so that overflow, ties and tiny results all
    // occur.
    Decimal Next() {
        bool negative = rng_() & 1;
        switch (rng_() % 9) {
            case 0: return Decimal::FromParts(negative, Decimal::kMaxCoefficient - rng_() % 1000,
                                              rng_() & 1 ? 0 : Scale());
            case 1: return Decimal::FromParts(negative, rng_() % 2000, Scale() % 8);
            case 2: return Decimal::FromParts(negative, Below(Decimal::kMaxCoefficient + 1), 28);
            case 3:
                return Decimal::FromParts(negative, Below(wide::kPow10[1 + rng_() % 28]), Scale());
            default: return Decimal::FromParts(negative, FullPrecision(), Scale());
        }
    }

    // 28 or 29 significant digits, below 2^96.
    uint128 FullPrecision() {
        constexpr uint128 k1e27 = uint128(1000000000000000000ull) * 1000000000ull;
        if (rng_() & 1) return k1e27 + Below(9 * k1e27);
        return 10 * k1e27 + Below(Decimal::kMaxCoefficient - 10 * k1e27 + 1);
    }

    uint128 Below(uint128 bound) { return ((uint128(rng_()) << 64) | rng_()) % bound; }
    int Scale() { return static_cast<int>(rng_() % 29); }
    uint64_t Raw() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

struct Coverage {
    int ties = 0;
    int overflows = 0;
    int nearMax = 0;      // a result within 10^6 units of the largest value
    int scale28 = 0;      // a result kept at 28 places
};

// Checks one result against the model and records what it reached.
void Check(const DecimalResult& got, const mpq_class& exact, Coverage& cov, const char* what,
           const Decimal& a, const Decimal& b) {
    Expected e = Model(exact);
    if (e.overflow) {
        ++cov.overflows;
        EXPECT_EQ(got.status, Status::Overflow) << what << ' ' << ToText(a) << ' ' << ToText(b);
        return;
    }
    ASSERT_TRUE(got.ok()) << what << ' ' << ToText(a) << ' ' << ToText(b);
    EXPECT_TRUE(Exact(got.value) == e.value)
        << what << ' ' << ToText(a) << ' ' << ToText(b) << " gave " << ToText(got.value)
        << ", expected " << ModelText(e.value, e.scale);
    cov.ties += e.tie;
    cov.scale28 += e.scale == 28 && !got.value.IsZero();
    cov.nearMax += got.value.scale() == 0 &&
                   got.value.coefficient() > Decimal::kMaxCoefficient - 1000000;
}

void ExpectReached(const Coverage& cov, const char* what, bool needsMax) {
    EXPECT_GT(cov.ties, 0) << what;
    EXPECT_GT(cov.overflows, 0) << what;
    EXPECT_GT(cov.scale28, 0) << what;
    if (needsMax) {
        EXPECT_GT(cov.nearMax, 0) << what;
    }
}

constexpr int kPairs = 60000;

TEST(DecimalRandom, ArithmeticMatchesExactModel) {
    Operands gen(0x5eed1234);
    Coverage add, sub, mul, div;
    for (int i = 0; i < kPairs; ++i) {
        Decimal a = gen.Next(), b = gen.Next();
        mpq_class x = Exact(a), y = Exact(b);
        Check(Add(a, b), x + y, add, "add", a, b);
        Check(Subtract(a, b), x - y, sub, "subtract", a, b);
        Check(Multiply(a, b), x * y, mul, "multiply", a, b);
        if (b.IsZero()) {
            EXPECT_EQ(Divide(a, b).status, Status::DivisionByZero);
        } else {
            Check(Divide(a, b), x / y, div, "divide", a, b);
        }
        // a against itself rounded to fewer places: differences that cancel
        // their leading digits, across scales.
        Decimal near = RoundPlaces(a, static_cast<int>(gen.Raw() % (a.scale() + 1))).value;
        Check(Subtract(a, near), x - Exact(near), sub, "subtract near", a, near);
        Check(Subtract(near, a), Exact(near) - x, sub, "subtract near", near, a);
        if (::testing::Test::HasFailure()) return;  // one report, not thousands
    }
    ExpectReached(add, "add", true);
    ExpectReached(sub, "subtract", true);
    ExpectReached(mul, "multiply", false);
    ExpectReached(div, "divide", false);
}

TEST(DecimalRandom, RoundPlacesMatchesExactModel) {
    Operands gen(0xabcdef);
    int ties = 0;
    for (int i = 0; i < kPairs; ++i) {
        Decimal a = gen.Next();
        int places = static_cast<int>(gen.Raw() % 30);
        DecimalResult got = RoundPlaces(a, places);
        ASSERT_TRUE(got.ok());
        mpq_class x = Exact(a);
        bool tie = false;
        mpz_class c = RoundHalfEven(abs(x.get_num()), x.get_den(), places, tie);
        ties += tie && places < a.scale();
        mpq_class expected(c, Pow10(places));
        expected.canonicalize();
        if (a.negative()) expected = -expected;
        ASSERT_TRUE(Exact(got.value) == expected) << ToText(a) << " to " << places;
    }
    EXPECT_GT(ties, 0);
}

// Every value's text matches the exact value and parses back to it.
TEST(DecimalRandom, TextRoundTrips) {
    Operands gen(0x7e47);
    for (int i = 0; i < kPairs; ++i) {
        Decimal a = gen.Next();
        std::string text = ToText(a);
        mpq_class x = Exact(a);
        ASSERT_EQ(text, ModelText(x, a.scale()));
        DecimalResult back = ParseDecimal(text);
        ASSERT_TRUE(back.ok()) << text;
        ASSERT_TRUE(Exact(back.value) == x) << text;
    }
}

// Random mantissas of up to 40 digits with random points and exponents:
// parsing rounds exactly as the model does.
TEST(DecimalRandom, ParseRoundsAsExactModel) {
    Operands gen(0x9a75e);
    Coverage cov;
    const Decimal none;
    for (int i = 0; i < kPairs; ++i) {
        int length = 1 + static_cast<int>(gen.Raw() % 40);
        std::string digits;
        for (int k = 0; k < length; ++k) {
            // Mostly random digits; runs of 0, 5 or 9 make ties and carries.
            uint64_t r = gen.Raw() % 16;
            digits += static_cast<char>('0' + (r < 10 ? r : (r < 12 ? 0 : (r < 14 ? 5 : 9))));
        }
        int point = static_cast<int>(gen.Raw() % (length + 1));
        int exponent = gen.Raw() & 1 ? static_cast<int>(gen.Raw() % 81) - 40 : 0;
        std::string text = (gen.Raw() & 1 ? "-" : "") + digits.substr(0, point);
        if (point < length || gen.Raw() & 1) text += "." + digits.substr(point);
        if (exponent != 0) text += "E" + IntText(exponent);
        mpz_class mantissa(digits, 10);
        int power = exponent - (length - point);
        mpq_class exact = power >= 0 ? mpq_class(mantissa * Pow10(power))
                                     : mpq_class(mantissa, Pow10(-power));
        exact.canonicalize();
        if (text[0] == '-') exact = -exact;
        Check(ParseDecimal(text), exact, cov, text.c_str(), none, none);
        if (::testing::Test::HasFailure()) return;
    }
    ExpectReached(cov, "parse", false);
}

}  // namespace
}  // namespace tembrix
