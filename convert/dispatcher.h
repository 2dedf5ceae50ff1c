// The unit option buttons: converting the displayed value from the current
// unit (g_SumConversion) to the chosen one.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/calculator.h"

namespace tembrix {

// Click of OptConv(index): barsText and beatsText are the texts of
// TxtValue(0) and TxtValue(1). Every failure ends in calc.ShowError, with
// nothing after the failing step taking effect.
void OptConvClick(Calculator& calc, int16_t index, std::string_view barsText, std::string_view beatsText);

// KeyPress of OptConv: the key goes to the calculator; the key code is returned unchanged.
int16_t OptConvKeyPress(Calculator& calc, int16_t index, int16_t key);

}  // namespace tembrix
