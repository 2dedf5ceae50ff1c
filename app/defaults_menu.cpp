#include "app/defaults_menu.h"

#include <array>
#include <string>

namespace tembrix::app {
namespace {

bool HasElement(const forms::MenuArray& array, int index) { return index >= 0 && index < array.Count(); }

void CheckCurrent(forms::MenuArray& array, int16_t field) {
    if (HasElement(array, field)) array.SetChecked(field, true);
}

}  // namespace

void LoadRoundMenu(forms::MenuArray& mnuDefRound, int16_t roundDigits) {
    for (int i = 1; i <= 6; ++i) {
        mnuDefRound.Load(i);
        mnuDefRound.SetCaption(i, std::string(1, static_cast<char>('0' + i)));
    }
    CheckCurrent(mnuDefRound, roundDigits);
}

void LoadEqualsMenu(forms::MenuArray& mnuDefEqu, int16_t equalsMode) {
    mnuDefEqu.Load(1);
    mnuDefEqu.SetCaption(1, "Auto Round");
    CheckCurrent(mnuDefEqu, equalsMode);
}

void LoadAutoCheckMenu(forms::MenuArray& mnuDefAutoChk, int16_t autoCheck) {
    static constexpr std::array<const char*, 3> kCaptions{"Daily", "Weekly", "Monthly"};
    for (int i = 1; i <= 3; ++i) mnuDefAutoChk.Load(i);
    for (int i = 1; i <= 3; ++i) mnuDefAutoChk.SetCaption(i, kCaptions[i - 1]);
    CheckCurrent(mnuDefAutoChk, autoCheck);
}

void DefaultsMenuClick(forms::MenuArray& array, int16_t& field, int index) {
    if (index == field || !HasElement(array, index)) return;
    // A field with no element (possible only if set from outside) has no
    // mark to take away.
    if (HasElement(array, field)) array.SetChecked(field, false);
    field = static_cast<int16_t>(index);
    array.SetChecked(index, true);
}

// Choosing the value this instance already holds is still a choice: another
// instance may have stored a different one since, and the last choice made
// in any instance is the one the file keeps.
void ChooseDefault(forms::MenuArray& array, engine::CalculatorState& state, settings::SettingsStore& store,
                   settings::SettingKey key, int index) {
    int16_t* field = settings::NumberField(state, key);
    if (!field || !HasElement(array, index)) return;
    DefaultsMenuClick(array, *field, index);
    store.Changed(state, key);
}

}  // namespace tembrix::app
