// GCC otherwise keeps some 128-bit results in vector registers and moves
// them through the stack into the returned value, a store-forwarding stall
// on every operation. Nothing here uses floating point.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#pragma GCC target("general-regs-only")
#endif

#include "engine/decimal.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/decimal_round.h"
#include "engine/decimal_wide.h"

namespace tembrix::engine {

using decimal_detail::Dropped;
using decimal_detail::Finish;
using decimal_detail::RoundToFit;
using decimal_detail::RoundUp;
using wide::kPow10;
using wide::U256;

namespace {

constexpr uint128 kMax = Decimal::kMaxCoefficient;

// Exact alignment in 256 bits, then one rounding: the general path of Add.
DecimalResult AddWide(const Decimal& a, bool aNegative, const Decimal& b, bool bNegative) {
    int scale = std::max(a.scale(), b.scale());
    U256 x = wide::MulPow10(a.coefficient(), scale - a.scale());
    U256 y = wide::MulPow10(b.coefficient(), scale - b.scale());
    if (aNegative == bNegative) return RoundToFit(wide::Add(x, y), scale, false, aNegative);
    int c = wide::Compare(x, y);
    if (c == 0) return {Decimal::FromParts(false, 0, scale)};
    if (c > 0) return RoundToFit(wide::Sub(x, y), scale, false, aNegative);
    return RoundToFit(wide::Sub(y, x), scale, false, bNegative);
}

// x + y or x - y by sign, both at one scale and at most kMax.
// Written as selections rather than branches: with mixed signs a branch on
// them is mispredicted half the time, which costs more than the arithmetic.
DecimalResult SameScale(uint128 x, bool xNegative, uint128 y, bool yNegative, int scale) {
    const bool sum = xNegative == yNegative;
    const bool xLarger = x >= y;
    uint128 magnitude = sum ? x + y : (xLarger ? x - y : y - x);
    bool negative = sum || xLarger ? xNegative : yNegative;
    if (magnitude <= kMax) {
        return {Decimal::FromParts(negative && magnitude != 0, magnitude, scale)};
    }
    return Finish(magnitude, scale, {}, negative);  // only a sum gets here
}

// For each bit length n of a coefficient c (1..96): the largest t with
// 2^(n-1) * 10^t <= kMax, and floor(kMax / 10^t). Every c of that length
// takes t places exactly when c is at most the limit, else t - 1 (as
// c * 10^(t-1) < 2^n * 10^(t-1) <= kMax / 5).
struct ShiftForLength {
    uint128 limit = 0;
    int shift = 0;
};

constexpr std::array<ShiftForLength, 97> kShiftForLength = [] {
    std::array<ShiftForLength, 97> table{};
    for (int n = 1; n <= 96; ++n) {
        const uint128 least = uint128(1) << (n - 1);
        int t = 0;
        while (t < 28 && least * kPow10[t + 1] <= kMax) ++t;
        table[n] = {kMax / kPow10[t], t};
    }
    return table;
}();

// The largest t with c * 10^t <= kMax, for 0 < c <= kMax: both table
// entries follow from the bit length alone, so one comparison decides it
// without a digit count in between, which Add would wait for.
int MaxShift(uint128 c) {
    const ShiftForLength& e = kShiftForLength[wide::BitLength(c)];
    return e.shift - int(c > e.limit);
}

// sum / 10^scale plus rem / 10^(scale + j) (rem < 10^j), with sum below
// kMax * 1.1: at most one digit of sum goes; Finish takes the rare carry of
// rounding past the limit.
DecimalResult RoundSum(uint128 sum, uint128 rem, int j, int scale, bool negative) {
    if (sum <= kMax) {  // the usual case: only the dropped digits round it
        const uint128 rounded = sum + decimal_detail::RemainderRoundsUp(sum, rem, j);
        if (rounded <= kMax) return {Decimal::FromParts(negative, rounded, scale)};
    }
    Dropped d;
    decimal_detail::Fold(d, rem, j);
    if (sum > kMax) {
        if (scale == 0) return {Decimal{}, Status::Overflow};
        sum = decimal_detail::DropDigits(sum, 1, d);
        --scale;
    }
    uint128 rounded = sum + (RoundUp(sum & 1, d) ? 1 : 0);
    if (rounded <= kMax) return {Decimal::FromParts(negative, rounded, scale)};
    return Finish(sum, scale, d, negative);
}

// c / 10^j and its remainder, for c <= kMax and 1 <= j <= 28. While 10^j
// fits a limb the hardware division, which yields the remainder as well,
// beats the reciprocal: c's high limb is below 2^32, so it takes one or two.
uint128 DivRemPow10(uint128 c, int j, uint128& rem) {
    if (j <= 19) {
        uint64_t r;
        uint128 q = wide::DivRem(c, wide::kPow10_64[j], r);
        rem = r;
        return q;
    }
    uint128 q = wide::DivPow10(c, j);
    rem = c - q * kPow10[j];
    return q;
}

// a + b (signs given apart, so that Subtract needs no copy). With a the
// operand of fewer places, shifted as far as it fits (x = a * 10^t), the
// result keeps x's scale: x > kMax / 10, so one more place cannot fit. Only
// b's low j places need dividing away, in 128 bits; a difference that loses
// a digit to cancellation could keep more places and takes the wide path.
DecimalResult AddSigned(const Decimal& first, const Decimal& second, bool secondNegative) {
    const Decimal* a = &first;
    const Decimal* b = &second;
    bool aNeg = first.negative(), bNeg = secondNegative;
    if (a->scale() > b->scale()) {
        std::swap(a, b);
        std::swap(aNeg, bNeg);
    }
    const uint128 ca = a->coefficient(), cb = b->coefficient();
    const int k = b->scale() - a->scale();
    if (k == 0) return SameScale(ca, aNeg, cb, bNeg, a->scale());
    if (ca == 0) return {Decimal::FromParts(bNeg, cb, b->scale())};
    if (cb == 0) return {Decimal::FromParts(aNeg, ca, a->scale())};
    const int t = std::min(k, MaxShift(ca));
    const uint128 x = ca * kPow10[t];
    if (t == k) return SameScale(x, aNeg, cb, bNeg, b->scale());
    const int j = k - t;
    uint128 rem;
    uint128 quotient = DivRemPow10(cb, j, rem);
    // A difference borrows one unit when b has dropped digits: x - (q + r/10^j)
    // is (x - q - 1) + (10^j - r)/10^j. x > kMax / 10 >= b / 10^j >= q.
    const bool same = aNeg == bNeg;
    const bool borrow = !same && rem != 0;
    uint128 sum = same ? x + quotient : x - quotient - (borrow ? 1 : 0);
    rem = borrow ? kPow10[j] - rem : rem;
    if (!same && sum <= kMax / 10) return AddWide(*a, aNeg, *b, bNeg);
    return RoundSum(sum, rem, j, a->scale() + t, aNeg);
}

}  // namespace

DecimalResult Add(const Decimal& a, const Decimal& b) { return AddSigned(a, b, b.negative()); }

DecimalResult Subtract(const Decimal& a, const Decimal& b) {
    return AddSigned(a, b, !b.negative());
}

namespace {

// p / 10^j and its remainder, for p < 2^192, 1 <= j <= 29 and a quotient
// below 2^96: one reciprocal step for the 20 or more digits a product of
// two full coefficients loses, two below that.
uint128 DivProductPow10(const U256& p, int j, uint128& rem) {
    if (j >= 20) return wide::DivPow10Wide(p, j, rem);
    U256 w = p;
    rem = wide::DivPow10Small(w, j);
    return w.Low128();
}

}  // namespace

// The product is exact in 192 bits. drop is the fewest digits whose removal
// leaves a coefficient within the limit at a scale of at most 28, so one
// division rounded from its remainder gives the result, bar the rare carry
// of rounding past the limit.
DecimalResult Multiply(const Decimal& a, const Decimal& b) {
    const bool negative = a.negative() != b.negative();
    const int scale = a.scale() + b.scale();
    const U256 p = wide::Mul96(a.coefficient(), b.coefficient());
    const int drop =
        std::max(scale - Decimal::kMaxScale, decimal_detail::DigitsBeyondFit(wide::Shift96(p)));
    if (drop <= 0) return {Decimal::FromParts(negative, p.Low128(), scale)};
    if (drop > scale) return {Decimal{}, Status::Overflow};  // 30 or more whole digits
    uint128 rem;
    const uint128 q = DivProductPow10(p, drop, rem);
    const uint128 rounded = q + decimal_detail::RemainderRoundsUp(q, rem, drop);
    if (rounded <= kMax) return {Decimal::FromParts(negative, rounded, scale - drop)};
    Dropped d;
    decimal_detail::Fold(d, rem, drop);
    return decimal_detail::FinishFitted(q, scale - drop, d, negative);
}

namespace {

int SignOf(const Decimal& a) { return a.IsZero() ? 0 : (a.negative() ? -1 : 1); }

// A quotient whose rounding carried past the limit: kept out of line, as
// it is rare and would crowd the registers of Divide's usual path.
[[gnu::noinline, gnu::cold]] DecimalResult QuotientPastLimit(uint128 q, uint128 rem,
                                                             uint128 rest, int scale,
                                                             bool negative) {
    Dropped dropped{int(rem != 0) + 4 * int(rem >= rest) + int(rem > rest), false};
    return Finish(q, scale, dropped, negative);
}

// q rounded by the remainder rem of its division by d (rem < d), ties to
// even: up when rem passes d - rem, or meets it with q odd.
[[gnu::always_inline]] inline DecimalResult RoundQuotient(uint128 q, uint128 rem, uint128 d,
                                                          int scale, bool negative) {
    const uint128 rest = d - rem;
    const uint128 rounded = q + wide::Exceeds(rem, q & 1, rest);
    if (rounded <= kMax) return {Decimal::FromParts(negative, rounded, scale)};
    return QuotientPastLimit(q, rem, rest, scale, negative);
}

// x * 10^m / y for a divisor of one limb, a limb at a time.
DecimalResult DivideByOneLimb(uint128 x, uint128 y, int m, int scaleBase, bool negative) {
    U256 n = wide::MulPow10(x, m);
    if (wide::Shift96(n) >= y) n = wide::MulPow10(x, --m);
    if (scaleBase + m < 0) return {Decimal{}, Status::Overflow};
    const uint128 rem = wide::DivSmall(n, static_cast<uint64_t>(y));  // n becomes the quotient
    return RoundQuotient(n.Low128(), rem, y, scaleBase + m, negative);
}

// x * 10^m / y for a divisor of two limbs (y < 2^96), in two steps of long
// division by y normalized to its top bit: a shift by s = 32..63 bits that
// the dividend takes as well, x by s - 32 (keeping it below 2^127) and the
// product by the other 32, a constant shift of its limbs. The test of m,
// x * 10^m < y * 2^96, reads floor(p / 2^64) < v on that product p.
[[gnu::always_inline]] inline DecimalResult DivideByTwoLimbs(uint128 x, uint128 y, int m,
                                                             int scaleBase, bool negative) {
    const uint64_t y1 = static_cast<uint64_t>(y >> 64), y0 = static_cast<uint64_t>(y);
    const int s = __builtin_clzll(y1), t = s - 32;
    const uint64_t v1 = (y1 << s) | (y0 >> (64 - s)), v0 = y0 << s;
    const uint128 v = (uint128(v1) << 64) | v0;
    const uint64_t x1 = static_cast<uint64_t>(x >> 64), x0 = static_cast<uint64_t>(x);
    const uint128 shifted = (uint128((x1 << t) | (x0 >> 1 >> (63 - t))) << 64) | (x0 << t);
    U256 p = wide::MulPow10(shifted, m);
    if (p.limb[3] != 0 || ((uint128(p.limb[2]) << 64) | p.limb[1]) >= v) {
        p = wide::MulPow10(shifted, --m);
    }
    if (scaleBase + m < 0) return {Decimal{}, Status::Overflow};
    const uint64_t* l = p.limb;
    U256 window;
    window.limb[3] = (l[3] << 32) | (l[2] >> 32);
    window.limb[2] = (l[2] << 32) | (l[1] >> 32);
    window.limb[1] = (l[1] << 32) | (l[0] >> 32);
    window.limb[0] = l[0] << 32;
    uint128 rem;
    const uint128 q = wide::DivNormalized(window, v1, v0, rem);
    // rem and v carry the same factor 2^s, which the rounding does not mind.
    return RoundQuotient(q, rem, v, scaleBase + m, negative);
}

}  // namespace

// The quotient is taken straight at its final scale: m is the largest power
// with x * 10^m < y * 2^96 (within the 28 places), so floor(x * 10^m / y) is
// the coefficient before rounding and the remainder against y / 2 rounds it
// once; no digits are dropped afterwards, bar the rare carry past the limit.
// y * 2^96 / x lies between 2^(by - bx + 95) and 2^(by - bx + 97) by the bit
// lengths, a span of 0.6 decimal digits: m is the estimate below or one less.
// m >= 0 throughout: x < 2^96 <= y * 2^96, so m = 0 always passes; m keeps
// x * 10^m below 2^193. A scale below 0 means too many whole digits.
DecimalResult Divide(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) return {Decimal{}, Status::DivisionByZero};
    const bool negative = a.negative() != b.negative();
    if (a.IsZero()) return {Decimal::FromParts(negative, 0, 0)};
    const uint128 x = a.coefficient(), y = b.coefficient();
    const int estimate = ((wide::BitLength(y) + 97 - wide::BitLength(x)) * 1233) >> 12;
    const int m = std::min(estimate, Decimal::kMaxScale - a.scale() + b.scale());
    const int scaleBase = a.scale() - b.scale();
    if ((y >> 64) == 0) return DivideByOneLimb(x, y, m, scaleBase, negative);
    return DivideByTwoLimbs(x, y, m, scaleBase, negative);
}

Decimal Negate(const Decimal& a) {
    return Decimal::FromParts(!a.negative(), a.coefficient(), a.scale());
}

int Compare(const Decimal& a, const Decimal& b) {
    int sa = SignOf(a), sb = SignOf(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int c;
    if (a.scale() == b.scale()) {
        c = a.coefficient() < b.coefficient() ? -1 : (a.coefficient() > b.coefficient() ? 1 : 0);
    } else {
        int scale = std::max(a.scale(), b.scale());
        c = wide::Compare(wide::MulPow10(a.coefficient(), scale - a.scale()),
                          wide::MulPow10(b.coefficient(), scale - b.scale()));
    }
    return sa < 0 ? -c : c;
}

DecimalResult RoundPlaces(const Decimal& a, int32_t places) {
    if (places < 0) return {Decimal{}, Status::InvalidArgument};
    if (places >= a.scale()) return {a};
    Dropped d;
    uint128 q = decimal_detail::DropDigits(a.coefficient(), a.scale() - places, d);
    // Cannot pass the limit: the result is at most the ceiling of a smaller value.
    q += RoundUp(q & 1, d) ? 1 : 0;
    return {Decimal::FromParts(a.negative(), q, places)};
}

Decimal Floor(const Decimal& a) {
    if (a.scale() == 0) return a;
    uint128 q = wide::DivPow10(a.coefficient(), a.scale());
    if (a.negative() && q * kPow10[a.scale()] != a.coefficient()) ++q;
    return Decimal::FromParts(a.negative(), q, 0);
}

Result<int32_t> ToInt32(const Decimal& a) {
    uint128 q = RoundPlaces(a, 0).value.coefficient();
    constexpr uint128 kLimit = uint128(1) << 31;
    if (a.negative()) {
        if (q > kLimit) return {0, Status::Overflow};
        return {static_cast<int32_t>(-static_cast<int64_t>(q))};
    }
    if (q >= kLimit) return {0, Status::Overflow};
    return {static_cast<int32_t>(q)};
}

}  // namespace tembrix::engine
