// The calculator's decimal kind: a sign, an unsigned 96-bit coefficient c and
// a scale s in 0..28; the value is c / 10^s with the sign applied.
//
// Add, Subtract, Multiply and Divide give the exact result when it is
// representable; otherwise the nearest representable value, ties to even,
// keeping as many fraction digits (at most 28) as the coefficient allows.
// Intermediates are wide enough that no operation rounds twice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/status.h"

namespace tembrix::engine {

__extension__ using uint128 = unsigned __int128;

class Decimal {
public:
    static constexpr int kMaxScale = 28;
    static constexpr uint128 kMaxCoefficient = (uint128(1) << 96) - 1;  // 79228162514264337593543950335

    constexpr Decimal() = default;  // zero, scale 0

    // Requires coefficient <= kMaxCoefficient and 0 <= scale <= kMaxScale.
    static constexpr Decimal FromParts(bool negative, uint128 coefficient, int scale) {
        Decimal d;
        d.coefficient_ = coefficient;
        d.scale_ = static_cast<uint8_t>(scale);
        d.negative_ = negative;
        return d;
    }
    static constexpr Decimal FromInt(int64_t v) {
        return FromParts(v < 0, v < 0 ? uint128(0) - uint128(v) : uint128(v), 0);
    }

    constexpr bool negative() const { return negative_; }
    constexpr uint128 coefficient() const { return coefficient_; }
    constexpr int scale() const { return scale_; }
    constexpr bool IsZero() const { return coefficient_ == 0; }

private:
    // Invariant for every Decimal: coefficient_ <= kMaxCoefficient, scale_ <= 28.
    uint128 coefficient_ = 0;
    uint8_t scale_ = 0;
    bool negative_ = false;  // a zero may carry it; it never shows
};

using DecimalResult = Result<Decimal>;

DecimalResult Add(const Decimal& a, const Decimal& b);
DecimalResult Subtract(const Decimal& a, const Decimal& b);
DecimalResult Multiply(const Decimal& a, const Decimal& b);
DecimalResult Divide(const Decimal& a, const Decimal& b);  // b zero: DivisionByZero
Decimal Negate(const Decimal& a);

// -1, 0 or 1 by value; a negative zero equals zero; scale does not matter.
int Compare(const Decimal& a, const Decimal& b);

// a rounded to `places` fraction digits, ties to even. places < 0 is
// InvalidArgument; places >= a.scale() leaves a unchanged.
DecimalResult RoundPlaces(const Decimal& a, int32_t places);

// The greatest whole number not above a (floor): -2.5 gives -3.
Decimal Floor(const Decimal& a);

// a rounded to a whole number, ties to even; Overflow unless it fits 32 bits.
Result<int32_t> ToInt32(const Decimal& a);

// From a double: first rounded to 15 significant digits, then taken exactly.
// An infinity or a magnitude beyond the range is Overflow, NaN InvalidArgument.
DecimalResult FromDouble(double d);

// The nearest double (correctly rounded).
double ToDouble(const Decimal& a);

// "To decimal" of a text: optional leading and trailing spaces, one optional
// sign, digits with at most one ".", an optional exponent (E or e, optional
// sign, digits); at least one mantissa digit. Digits beyond the precision are
// rounded away (ties to even). Anything else is ConversionFailure; a value
// beyond the range is Overflow. Never depends on the locale.
DecimalResult ParseDecimal(std::string_view text);

// "Text of a value": "-" for a nonzero negative value, the integer digits
// without leading zeros ("0" below 1), and "." with the fraction digits only
// when the fraction is nonzero, without trailing zeros. No exponent, no
// grouping. 12.50 gives "12.5", -0.25 gives "-0.25".
std::string ToText(const Decimal& a);

}  // namespace tembrix::engine
