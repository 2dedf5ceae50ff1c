#include "engine/decimal.h"

#include <algorithm>

#include "engine/decimal_round.h"
#include "engine/decimal_wide.h"

namespace tembrix {

using decimal_detail::Dropped;
using decimal_detail::RoundToFit;
using decimal_detail::RoundUp;
using wide::U256;

namespace decimal_detail {

namespace {
constexpr uint64_t kPow10_64[20] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
    100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
    10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull,
    100000000000000000ull, 1000000000000000000ull, 10000000000000000000ull};
}  // namespace

void DropDigits(U256& w, int n, Dropped& d) {
    while (n > 0) {
        int k = std::min(n, 19);
        uint64_t rem = wide::DivSmall(w, kPow10_64[k]);
        uint64_t below = kPow10_64[k - 1];
        // The digit dropped before now lies below the new highest dropped digit.
        d.sticky = d.sticky || d.digit != 0 || rem % below != 0;
        d.digit = static_cast<int>(rem / below);
        n -= k;
    }
}

DecimalResult RoundToFit(U256 w, int scale, bool sticky, bool negative) {
    Dropped d{0, sticky};
    if (scale > Decimal::kMaxScale) {
        DropDigits(w, scale - Decimal::kMaxScale, d);
        scale = Decimal::kMaxScale;
    }
    while (!w.FitsU128()) {
        if (scale == 0) return {Decimal{}, Status::Overflow};
        DropDigits(w, 1, d);
        --scale;
    }
    uint128 q = w.Low128();
    for (;;) {
        // Rounding up can carry past the limit, so the test is on the rounded value.
        uint128 rounded = q + (RoundUp(q & 1, d) ? 1 : 0);
        if (rounded <= Decimal::kMaxCoefficient) return {Decimal::FromParts(negative, rounded, scale)};
        if (scale == 0) return {Decimal{}, Status::Overflow};
        d.sticky = d.sticky || d.digit != 0;
        d.digit = static_cast<int>(q % 10);
        q /= 10;
        --scale;
    }
}

}  // namespace decimal_detail

namespace {

// a + b, with b's sign given separately so that Subtract needs no copy.
DecimalResult AddSigned(const Decimal& a, const Decimal& b, bool bNegative) {
    int scale = std::max(a.scale(), b.scale());
    U256 x = wide::MulPow10(a.coefficient(), scale - a.scale());
    U256 y = wide::MulPow10(b.coefficient(), scale - b.scale());
    if (a.negative() == bNegative) return RoundToFit(wide::Add(x, y), scale, false, bNegative);
    int c = wide::Compare(x, y);
    if (c == 0) return {Decimal::FromParts(false, 0, scale)};
    if (c > 0) return RoundToFit(wide::Sub(x, y), scale, false, a.negative());
    return RoundToFit(wide::Sub(y, x), scale, false, bNegative);
}

int SignOf(const Decimal& a) { return a.IsZero() ? 0 : (a.negative() ? -1 : 1); }

}  // namespace

DecimalResult Add(const Decimal& a, const Decimal& b) { return AddSigned(a, b, b.negative()); }

DecimalResult Subtract(const Decimal& a, const Decimal& b) { return AddSigned(a, b, !b.negative()); }

DecimalResult Multiply(const Decimal& a, const Decimal& b) {
    return RoundToFit(wide::Mul(a.coefficient(), b.coefficient()), a.scale() + b.scale(), false,
                      a.negative() != b.negative());
}

// Long division on the coefficients: the quotient gains one digit per step
// until it has a digit beyond 28 places, or enough digits that fewer places
// will be kept anyway (2^100 > 10 * kMaxCoefficient), or it is exact. The
// remainder, if any, becomes the sticky tail, so the quotient rounds once.
DecimalResult Divide(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) return {Decimal{}, Status::DivisionByZero};
    bool negative = a.negative() != b.negative();
    if (a.IsZero()) return {Decimal::FromParts(negative, 0, 0)};
    const uint128 divisor = b.coefficient();
    uint128 q = a.coefficient() / divisor;
    uint128 r = a.coefficient() % divisor;
    int scale = a.scale() - b.scale();
    constexpr uint128 kEnough = uint128(1) << 100;
    while (scale <= Decimal::kMaxScale && q < kEnough && (r != 0 || scale < 0)) {
        r *= 10;
        q = q * 10 + r / divisor;
        r %= divisor;
        ++scale;
    }
    if (scale < 0) return {Decimal{}, Status::Overflow};
    return RoundToFit(U256::From(q), scale, r != 0, negative);
}

Decimal Negate(const Decimal& a) {
    return Decimal::FromParts(!a.negative(), a.coefficient(), a.scale());
}

int Compare(const Decimal& a, const Decimal& b) {
    int sa = SignOf(a), sb = SignOf(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int scale = std::max(a.scale(), b.scale());
    int c = wide::Compare(wide::MulPow10(a.coefficient(), scale - a.scale()),
                          wide::MulPow10(b.coefficient(), scale - b.scale()));
    return sa < 0 ? -c : c;
}

DecimalResult RoundPlaces(const Decimal& a, int32_t places) {
    if (places < 0) return {Decimal{}, Status::InvalidArgument};
    if (places >= a.scale()) return {a};
    U256 w = U256::From(a.coefficient());
    Dropped d;
    decimal_detail::DropDigits(w, a.scale() - places, d);
    uint128 q = w.Low128();
    // Cannot pass the limit: the result is at most the ceiling of a smaller value.
    q += RoundUp(q & 1, d) ? 1 : 0;
    return {Decimal::FromParts(a.negative(), q, places)};
}

Decimal Floor(const Decimal& a) {
    if (a.scale() == 0) return a;
    uint128 p = wide::Pow10(a.scale());
    uint128 q = a.coefficient() / p;
    if (a.negative() && a.coefficient() % p != 0) ++q;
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

}  // namespace tembrix
