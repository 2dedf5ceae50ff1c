#include <cmath>

#include "engine/operations.h"

namespace tembrix::engine {

// a / 2^(b / -12) rather than a * 2^(b / 12): dividing by the factor, with
// the exponent taken in decimal first, decides the last digits of the result.
ValueResult SemitoneShift(const Value& a, const Value& b) {
    ValueResult e = Divide(b, Value{int32_t{-12}});
    if (!e.ok()) return e;
    DecimalResult exponent = ToDecimal(e.value);
    if (!exponent.ok()) return {Value{}, exponent.status};
    double f = std::pow(2.0, ToDouble(exponent.value));
    // A power beyond the double range is an overflow, as for "x^y".
    if (std::isinf(f)) return {Value{}, Status::Overflow};
    // With a decimal a this is a decimal division: f is converted at 15
    // significant digits by the mixing rules. A factor that is 0 there, or
    // already as a double (2^-1083 underflows), is a division by zero, as
    // for any other divisor of 0, whatever a is.
    return Divide(a, Value{f});
}

}  // namespace tembrix::engine
