// A figure from a tool window put on the calculator's display as if typed.
#pragma once

#include "engine/calculator.h"
#include "engine/decimal.h"

namespace tembrix::tools {

// Types `value` key by key as a new entry, as after an operator: it replaces
// a number being typed, and a digit typed next is added to it. A negative
// value gets the sign key after its digits. Returns false, changing nothing,
// while a failure locks the keypad: typed keys would do nothing then either.
bool TypeNewEntry(engine::Calculator& calc, const engine::Decimal& value);

}  // namespace tembrix::tools
