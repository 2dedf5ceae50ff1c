// The rounding core shared by the decimal operations: every inexact result
// goes through RoundToFit, and RoundUp alone decides ties (to even).
#pragma once

#include "engine/decimal.h"
#include "engine/decimal_wide.h"

namespace tembrix::decimal_detail {

// What digit dropping leaves behind: the highest dropped digit and whether
// anything below it was nonzero. Both are needed to break ties exactly.
struct Dropped {
    int digit = 0;
    bool sticky = false;
};

inline bool RoundUp(bool odd, const Dropped& d) {
    return d.digit > 5 || (d.digit == 5 && (d.sticky || odd));
}

// Drops the n lowest decimal digits of w, folding them into d.
void DropDigits(wide::U256& w, int n, Dropped& d);

// The exact value w / 10^scale (scale up to 57), plus `sticky` for a nonzero
// tail below its last digit, as the Decimal at the largest scale <= 28 whose
// rounded coefficient fits 96 bits; Overflow when none does. A set sticky
// requires that at least one digit of w gets dropped (w > kMaxCoefficient or
// scale > 28), otherwise a tail above one half would be lost.
DecimalResult RoundToFit(wide::U256 w, int scale, bool sticky, bool negative);

}  // namespace tembrix::decimal_detail
