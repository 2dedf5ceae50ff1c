// The Constants submenus "Note length" (MnuNoteHz), "Distances" (MnudBDist)
// and "Millwatts" (MnuWatt), built from the tables stored with the program,
// and their shared Click.
#pragma once

#include "engine/calculator.h"
#include "platform/forms/menu_array.h"

namespace tembrix::app {

// Each fills element 0 (designed) and appends one element per further table
// entry, captions and tags exactly as stored.
void LoadNoteMenu(forms::MenuArray& mnuNoteHz);         // ":/CONSTS_HERTZ"
void LoadDistanceMenu(forms::MenuArray& mnudBDist);     // ":/CONSTS_DB"
void LoadPowerMenu(forms::MenuArray& mnuWatt);          // ":/CONSTS_MW"

// Click of any of the three: the element's tag, as a decimal, becomes the
// current operand and is shown. Nothing else changes, and the keypad lock is
// not consulted: an error text is replaced, the lock stays until Clear.
void ChooseConstant(engine::Calculator& calc, const forms::MenuArray& array, int index);

}  // namespace tembrix::app
