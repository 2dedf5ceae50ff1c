// Module Math: the formulas of the two panels. Pure functions on calculator
// values; they catch no failures, they report them.
// The order of the steps inside each formula decides the last digits.
#pragma once

#include <cstdint>

#include "engine/value.h"

namespace tembrix::convert::Math {

// Musical timing (bars and beats per bar are only used as their product).
ValueResult AdjustNoteType(const Value& value, int32_t noteType);
ValueResult BpmToSeconds(const Value& value, const Value& bars, const Value& beats);
ValueResult BpmToHz(const Value& value, const Value& bars, const Value& beats);
ValueResult SecondsToBpm(const Value& value, const Value& bars, const Value& beats);
ValueResult SecondsToHz(const Value& value, const Value& bars, const Value& beats);
ValueResult HzToBpm(const Value& value, const Value& bars, const Value& beats);
ValueResult HzToSeconds(const Value& value, const Value& bars, const Value& beats);

// Sound levels.
ValueResult WattsToDbm(const Value& value);
ValueResult DbmToWatts(const Value& value);
ValueResult PascalToDbSpl(const Value& value);
ValueResult DbSplToPascal(const Value& value);
ValueResult VoltsToDbu(const Value& value);
ValueResult DbuToVolts(const Value& value);
ValueResult VoltsToDbv(const Value& value);
ValueResult DbvToVolts(const Value& value);

}  // namespace tembrix::convert::Math
