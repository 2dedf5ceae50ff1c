// The calculator value: empty, a decimal, a double, a 16-bit or a 32-bit
// integer. Mixing rules (one function decides the promotion):
//  - with a decimal on either side the operation is done in the decimal kind,
//    the other operand converted to decimal (a double at 15 significant digits);
//  - a double with an integer (or two doubles) is done in the double kind;
//  - an empty value takes part as the integer 0.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/decimal.h"

namespace tembrix::engine {

using Value = std::variant<std::monostate, Decimal, double, int16_t, int32_t>;
using ValueResult = Result<Value>;

inline bool IsEmpty(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Conversions. ToDecimal fails with Overflow (or InvalidArgument for NaN) as
// FromDouble does; empty gives 0.
DecimalResult ToDecimal(const Value& v);
double ToDouble(const Value& v);

// The text the display shows for a value (decimal as ToText; double with at
// most 15 significant digits, exponent form for very large and very small
// magnitudes; integers as digits; empty as "").
std::string TextOf(const Value& v);

// Arithmetic by the mixing rules. Division by zero is DivisionByZero in every
// kind; an integer or double result out of its range is Overflow.
ValueResult Add(const Value& a, const Value& b);
ValueResult Subtract(const Value& a, const Value& b);
ValueResult Multiply(const Value& a, const Value& b);
ValueResult Divide(const Value& a, const Value& b);

// Compares a value with 0 by value (any kind; empty counts as 0).
bool IsZero(const Value& v);

}  // namespace tembrix::engine
