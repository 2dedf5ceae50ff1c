// The rounding core shared by the decimal operations: every inexact result
// goes through RoundToFit or Finish, and RoundUp alone decides ties (to even).
#pragma once

#include "engine/decimal.h"
#include "engine/decimal_wide.h"

namespace tembrix::decimal_detail {

// What digit dropping leaves behind, enough to round exactly once: `digit`
// compares with 5 as the highest dropped digit does (it may stand in for it:
// 6 for "above the half", 1 for "below but nonzero"), and `sticky` says
// whether anything below that digit was nonzero.
struct Dropped {
    int digit = 0;
    bool sticky = false;
};

inline bool RoundUp(bool odd, const Dropped& d) {
    return d.digit > 5 || (d.digit == 5 && (d.sticky || odd));
}

// Folds the digits just dropped (rem < 10^j) in above those d held so far;
// only how rem compares with the half and whether it is zero matter.
inline void Fold(Dropped& d, uint128 rem, int j) {
    bool below = d.digit != 0 || d.sticky;
    uint128 half = 5 * wide::kPow10[j - 1];
    d.digit = rem > half ? 6 : (rem == half ? 5 : (rem != 0 ? 1 : 0));
    d.sticky = below;
}

// q / 10^j (1 <= j <= 38); the dropped digits join d above what it held.
uint128 DropDigits(uint128 q, int j, Dropped& d);

// The exact value q / 10^scale (plus what `d` says lies below its last
// digit) as the Decimal at the largest scale <= 28 whose rounded coefficient
// fits 96 bits; Overflow when none does. Finish only ever drops digits, so
// q must hold every digit that can be kept: with a nonzero `d`, q has more
// than 29 digits, or scale > 28, or q * 10 is beyond the limit. At most 38
// digits may need dropping (scale <= 66).
DecimalResult Finish(uint128 q, int scale, Dropped d, bool negative);

// The same for a wide value w / 10^scale, scale up to 57.
DecimalResult RoundToFit(wide::U256 w, int scale, bool sticky, bool negative);

}  // namespace tembrix::decimal_detail
