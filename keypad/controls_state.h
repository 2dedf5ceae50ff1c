// The keypad module's own write access to its state; the keypad's sources
// share it, everyone else reads through State() in controls.h.
#pragma once

#include "keypad/controls.h"

namespace tembrix::keypad::controls {

ControlsState& WritableState();

}  // namespace tembrix::keypad::controls
