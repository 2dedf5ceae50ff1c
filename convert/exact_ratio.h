// Exact quotients for the tools' figures. A figure that is a product and
// quotient of decimals and whole numbers (a delay in ms, a rate in Hz, a
// ratio of two frequencies) is held as one fraction of whole numbers of any
// size, so it is rounded once, from its exact value, to the places it is
// shown at: no step on the way rounds to 28 digits and leaves a tie that
// was none (2.469135 - 10^-28 over 2 is 1.234567, not 1.234568).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/decimal.h"

namespace tembrix::convert {

class ExactRatio {
public:
    ExactRatio() : m_Denominator{1} {}  // zero
    static ExactRatio Of(const engine::Decimal& value);
    static ExactRatio Whole(int64_t value);

    ExactRatio Times(const ExactRatio& other) const;
    // `other` must not be zero.
    ExactRatio Over(const ExactRatio& other) const;
    ExactRatio Minus(const ExactRatio& other) const;

    bool IsZero() const { return m_Numerator.empty(); }
    bool Negative() const { return m_Negative && !IsZero(); }

    // Not beyond the decimal's range (its magnitude at most 2^96 - 1).
    bool FitsDecimal() const;

    // Magnitudes as 32-bit limbs, least significant first, without leading
    // zero limbs (zero has none).
    using Limbs = std::vector<uint32_t>;

    // |value| x 10^places rounded half away from zero to a whole number.
    Limbs RoundedMagnitude(int places) const;

private:
    bool m_Negative = false;
    Limbs m_Numerator, m_Denominator;
};

// `value` rounded once, half away from zero, and written with exactly
// `places` (0..28) fraction digits; with `sign`, "+" before a value that is
// not negative. A value that rounds to zero is never written "-0".
std::string HalfAwayText(const ExactRatio& value, int places, bool sign = false);

// The same figure as a decimal, as a tool enters it; none when it is
// beyond the decimal's range.
std::optional<engine::Decimal> HalfAwayDecimal(const ExactRatio& value, int places);

}  // namespace tembrix::convert
