// The unit option buttons: converting the displayed value from the current
// unit (g_SumConversion) to the chosen one.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/calculator.h"

namespace tembrix::convert {

// What a conversion reads: the displayed value, the number of bars, the beats
// per bar (all three as decimals) and the note type.
struct ConversionInputs {
    engine::Value value, bars, beats;
    int32_t noteType = 0;
};

// The display text and the texts of TxtValue(0) and TxtValue(1) as decimals;
// the first that is not a number gives its failure.
engine::Result<ConversionInputs> ReadConversionInputs(std::string_view displayText, std::string_view barsText,
                                              std::string_view beatsText, int32_t noteType);

// The value in unit `current` expressed in unit `chosen`, by the rules of a
// click; empty for the pairs that have no conversion (a unit to itself
// among the Musical ones, a linear unit to a Musical one).
engine::ValueResult ConvertUnits(int current, int chosen, const ConversionInputs& in);

// Click of OptConv(index): barsText and beatsText are the texts of
// TxtValue(0) and TxtValue(1). Every failure ends in calc.ShowError, with
// nothing after the failing step taking effect.
void OptConvClick(engine::Calculator& calc, int16_t index, std::string_view barsText, std::string_view beatsText);

// KeyPress of OptConv: the key goes to the calculator; the key code is returned unchanged.
int16_t OptConvKeyPress(engine::Calculator& calc, int16_t index, int16_t key);

}  // namespace tembrix::convert
