// Decimal text with a fixed number of fraction digits, for tables and
// readouts that line up: 2 at three places is "2.000".
#pragma once

#include <string>

#include "engine/decimal.h"

namespace tembrix::convert {

// `value` rounded to `places` (0..28) fraction digits, ties to even, and
// written with exactly that many.
std::string FixedPlacesText(const engine::Decimal& value, int places);

}  // namespace tembrix::convert
