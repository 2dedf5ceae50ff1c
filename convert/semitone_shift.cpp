#include <cmath>

#include "convert/math.h"

namespace tembrix::Math {

// a / 2^(b / -12) rather than a * 2^(b / 12): dividing by the factor, with
// the exponent taken in decimal first, decides the last digits of the result.
ValueResult SemitoneShift(const Value& a, const Value& b) {
    ValueResult e = Divide(b, Value{int32_t{-12}});
    if (!e.ok()) return e;
    DecimalResult exponent = ToDecimal(e.value);
    if (!exponent.ok()) return {Value{}, exponent.status};
    double f = std::pow(2.0, ToDouble(exponent.value));
    // A power beyond the double range is an overflow, as for "x^y". One that
    // underflows to 0 would make a division by zero of a quotient that is
    // really just too large: an overflow as well.
    if (std::isinf(f) || f == 0.0) return {Value{}, Status::Overflow};
    // With a decimal a this is a decimal division: f is converted at 15
    // significant digits by the mixing rules.
    return Divide(a, Value{f});
}

}  // namespace tembrix::Math
