// The rounding core shared by the decimal operations: every inexact result
// goes through RoundToFit or Finish, and RoundUp alone decides ties (to even).
#pragma once

#include <algorithm>

#include "engine/decimal.h"
#include "engine/decimal_wide.h"

namespace tembrix::engine::decimal_detail {

// What digit dropping leaves behind, enough to round exactly once: `digit`
// compares with 5 as the highest dropped digit does (it may stand in for it:
// 6 for "above the half", 1 for "below but nonzero"), and `sticky` says
// whether anything below that digit was nonzero.
struct Dropped {
    int digit = 0;
    bool sticky = false;
};

inline bool RoundUp(bool odd, const Dropped& d) {
    return (d.digit > 5) | ((d.digit == 5) & (d.sticky | odd));
}

// 1 when the remainder rem of q's division by 10^j rounds q up: rem above
// the half, or at it with q odd.
inline uint64_t RemainderRoundsUp(uint128 q, uint128 rem, int j) {
    return wide::Exceeds(rem, q & 1, wide::kHalfPow10[j]);
}

// Folds the digits just dropped (rem < 10^j) in above those d held so far;
// only how rem compares with the half and whether it is zero matter.
inline void Fold(Dropped& d, uint128 rem, int j) {
    bool below = d.digit != 0 || d.sticky;
    const uint128 half = wide::kHalfPow10[j];
    // 6, 5, 1 or 0 as sums of comparisons: a chain of branches on random
    // digits would be mispredicted about half the time.
    d.digit = int(rem != 0) + 4 * int(rem >= half) + int(rem > half);
    d.sticky = below;
}

// q / 10^j (1 <= j <= 38); the dropped digits join d above what it held.
[[gnu::always_inline]] inline uint128 DropDigits(uint128 q, int j, Dropped& d) {
    uint128 quotient = wide::DivPow10(q, j);
    Fold(d, q - quotient * wide::kPow10[j], j);
    return quotient;
}

// Drops the j lowest digits of w (below 2^192, the quotient below 2^128):
// in one step, or 19 at a time while w is wide and then in one step.
[[gnu::always_inline]] inline void DropDigitsWide(wide::U256& w, int j, Dropped& d) {
    if (w.limb[3] == 0 && j >= 20 && j <= 37) {  // a product's usual case
        uint128 rem;
        w = wide::U256::From(wide::DivPow10Wide(w, j, rem));
        Fold(d, rem, j);
        return;
    }
    while (j > 0 && (!w.FitsU128() || j > 38)) {
        int k = std::min(j, 19);
        Fold(d, w.limb[3] == 0 ? wide::DivPow10Small(w, k) : wide::DivSmall(w, wide::kPow10_64[k]),
             k);
        j -= k;
    }
    if (j > 0) w = wide::U256::From(DropDigits(w.Low128(), j, d));
}

// How many low digits a value v must lose so that what is left fits 96
// bits, given high = floor(v / 2^96): floor(v / 10^j) <= kMax exactly when
// v < 2^96 * 10^j, that is when high < 10^j. Counting on the digits of v
// instead (keep 29) leaves a 29-digit value above the limit about a quarter
// of the time, and a second division to follow.
inline int DigitsBeyondFit(uint128 high) { return wide::Digits(high); }

// The rounding that Finish ends with, for q <= kMaxCoefficient and scale <= 28, where no
// digit need go unless rounding carries past the limit.
[[gnu::always_inline]] inline DecimalResult FinishFitted(uint128 q, int scale, Dropped d,
                                                         bool negative) {
    for (;;) {
        // Rounding up can carry past the limit, so the test is on the rounded value.
        uint128 rounded = q + (RoundUp(q & 1, d) ? 1 : 0);
        if (rounded <= Decimal::kMaxCoefficient) {
            return {Decimal::FromParts(negative, rounded, scale)};
        }
        if (scale == 0) return {Decimal{}, Status::Overflow};
        q = DropDigits(q, 1, d);
        --scale;
    }
}

// The exact value q / 10^scale (plus what `d` says lies below its last
// digit) as the Decimal at the largest scale <= 28 whose rounded coefficient
// fits 96 bits; Overflow when none does. Finish only ever drops digits, so
// q must hold every digit that can be kept: with a nonzero `d`, q has more
// than 29 digits, or scale > 28, or q * 10 is beyond the limit. At most 38
// digits may need dropping (scale <= 66).
[[gnu::always_inline]] inline DecimalResult Finish(uint128 q, int scale, Dropped d, bool negative) {
    int drop = std::max(scale - Decimal::kMaxScale, DigitsBeyondFit(q >> 96));
    if (drop > 0) {
        if (drop > scale) return {Decimal{}, Status::Overflow};  // 30 or more whole digits
        q = DropDigits(q, drop, d);
        scale -= drop;
    }
    return FinishFitted(q, scale, d, negative);
}

// The same for a wide value w / 10^scale (w < 2^192), scale up to 57.
[[gnu::always_inline]] inline DecimalResult RoundToFit(const wide::U256& value, int scale,
                                                       bool sticky, bool negative) {
    Dropped d{0, sticky};
    wide::U256 w = value;
    if (!w.FitsU128()) {
        int drop = std::max(scale - Decimal::kMaxScale, DigitsBeyondFit(wide::Shift96(w)));
        if (drop > scale) return {Decimal{}, Status::Overflow};
        DropDigitsWide(w, drop, d);
        // drop already leaves the value within the limit and the scale range.
        return FinishFitted(w.Low128(), scale - drop, d, negative);
    }
    return Finish(w.Low128(), scale, d, negative);
}

}  // namespace tembrix::engine::decimal_detail
