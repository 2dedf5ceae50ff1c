// Decimal text with a fixed number of fraction digits, for tables and
// readouts that line up: 2 at three places is "2.000". Two roundings: the
// engine's own, ties to even, and the one a reader expects of a figure, half
// away from zero (0.0625 at three places is "0.063").
#pragma once

#include <optional>
#include <string>

#include "engine/decimal.h"

namespace tembrix::tools {

// `value` rounded to `places` (0..28) fraction digits, ties to even, and
// written with exactly that many.
std::string FixedPlacesText(const engine::Decimal& value, int places);

// `value` with exactly `places` (0..28) fraction digits, rounded half away
// from zero on its exact digits; with `sign`, "+" before a value that is
// not negative. A value that rounds to zero is never written "-0".
std::string HalfAwayText(const engine::Decimal& value, int places, bool sign = false);
// The same for a double, taken at 15 significant digits first; none for a
// value that is not finite or is beyond the decimal's range.
std::optional<std::string> HalfAwayText(double value, int places, bool sign = false);

}  // namespace tembrix::tools
