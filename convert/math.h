// Module Math: the formulas of the two panels. Pure functions on calculator
// values; they catch no failures, they report them.
// The order of the steps inside each formula decides the last digits.
#pragma once

#include <cstdint>

#include "engine/value.h"

namespace tembrix::convert::Math {

// Musical timing (bars and beats per bar are only used as their product).
engine::ValueResult AdjustNoteType(const engine::Value& value, int32_t noteType);
engine::ValueResult BpmToSeconds(const engine::Value& value, const engine::Value& bars, const engine::Value& beats);
engine::ValueResult BpmToHz(const engine::Value& value, const engine::Value& bars, const engine::Value& beats);
engine::ValueResult SecondsToBpm(const engine::Value& value, const engine::Value& bars, const engine::Value& beats);
engine::ValueResult SecondsToHz(const engine::Value& value, const engine::Value& bars, const engine::Value& beats);
engine::ValueResult HzToBpm(const engine::Value& value, const engine::Value& bars, const engine::Value& beats);
engine::ValueResult HzToSeconds(const engine::Value& value, const engine::Value& bars, const engine::Value& beats);

// Sound levels.
engine::ValueResult WattsToDbm(const engine::Value& value);
engine::ValueResult DbmToWatts(const engine::Value& value);
engine::ValueResult PascalToDbSpl(const engine::Value& value);
engine::ValueResult DbSplToPascal(const engine::Value& value);
engine::ValueResult VoltsToDbu(const engine::Value& value);
engine::ValueResult DbuToVolts(const engine::Value& value);
engine::ValueResult VoltsToDbv(const engine::Value& value);
engine::ValueResult DbvToVolts(const engine::Value& value);

}  // namespace tembrix::convert::Math
