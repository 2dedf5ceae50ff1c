// The three submenus of the Defaults menu: "=" (MnuDefEqu), "Rnd"
// (MnuDefRound) and "Auto update" (MnuDefAutoChk). Each array shows one check
// mark, on the element whose index is the value of its field.
#pragma once

#include <cstdint>

#include "engine/calculator.h"
#include "platform/forms/menu_array.h"
#include "settings/setting_values.h"
#include "settings/settings_store.h"

namespace tembrix::app {

// Each builder appends the elements after the designed element 0 and checks
// the element of the current value; a value without an element checks none.
void LoadRoundMenu(forms::MenuArray& mnuDefRound, int16_t roundDigits);
void LoadEqualsMenu(forms::MenuArray& mnuDefEqu, int16_t equalsMode);
void LoadAutoCheckMenu(forms::MenuArray& mnuDefAutoChk, int16_t autoCheck);

// The one Click rule of the three arrays: choosing element `index` moves the
// check mark to it and makes it the field's value; choosing the checked
// element changes nothing. Keys read the field on every use, so the new value
// holds from the next key on.
void DefaultsMenuClick(forms::MenuArray& array, int16_t& field, int index);

// The Click handler of the three arrays in the window: DefaultsMenuClick on
// the field of `key`, and the chosen value is saved to `store` at once, in
// the background, as this instance's choice even when the field held it
// already.
void ChooseDefault(forms::MenuArray& array, engine::CalculatorState& state, settings::SettingsStore& store,
                   settings::SettingKey key, int index);

}  // namespace tembrix::app
