// The operations that Evaluate picks by the pending operator's key code.
// Pure functions on calculator values: they report failures, they show nothing.
#pragma once

#include <cstdint>

#include "engine/value.h"

namespace tembrix::engine {

// r from a and b by op (a key code); an unknown op is InvalidArgument.
ValueResult Operate(int32_t op, const Value& a, const Value& b);

ValueResult IntegerDivide(const Value& a, const Value& b);  // "\"
ValueResult Power(const Value& a, const Value& b);          // "x^y"
ValueResult SemitoneShift(const Value& a, const Value& b);  // "ss": a / 2^(b / -12)
ValueResult Mean(const Value& a, const Value& b);           // "btw"
ValueResult IntegerPart(const Value& a);                    // "int"
ValueResult SquareRoot(const Value& a);                     // "sqr"
ValueResult RoundTo(const Value& a, const Value& places);   // "rnd"

// v rounded to a whole number, ties to even; Overflow unless it fits 32 bits.
Result<int32_t> RoundToInt32(const Value& v);

}  // namespace tembrix::engine
