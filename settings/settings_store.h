// The four values that outlive a run, kept in the per-user settings store
// under the application title, section "Default". Only this folder touches
// QSettings.
#pragma once

#include <functional>

#include "engine/calculator.h"

namespace tembrix {

// Reads "Equals Function", "Round Function", "Auto Check" and "Last Auto
// Check" into the state; a missing, malformed or out-of-range value gives its
// default (0, 3, 2, the base date). Its last step calls runScheduledCheck.
void LoadSettings(CalculatorState& state, const std::function<void(CalculatorState&)>& runScheduledCheck);

// Writes all four values as text, changed or not, replacing the settings file
// in one step.
void SaveSettings(const CalculatorState& state);

}  // namespace tembrix
