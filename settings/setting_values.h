// The four stored values: their keys, the field each one fills, and the text
// each is stored as. Key names are spelled here once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "settings/settings_file.h"

namespace tembrix::settings {

// In the order load and save walk them.
enum class SettingKey { EqualsFunction, RoundFunction, AutoCheck, LastAutoCheck };
inline constexpr std::size_t kSettingCount = 4;
inline constexpr std::array<SettingKey, kSettingCount> kSettingKeys{
    SettingKey::EqualsFunction, SettingKey::RoundFunction, SettingKey::AutoCheck, SettingKey::LastAutoCheck};

// "Equals Function", "Round Function", "Auto Check", "Last Auto Check".
const char* SettingName(SettingKey key);

// One text per key, indexed by the key.
using SettingTexts = ValueTexts;
inline std::size_t Index(SettingKey key) { return static_cast<std::size_t>(key); }

// The settings file's section "Default" and its four keys, indexed by SettingKey.
const FileLayout& DefaultsFileLayout();

// The text `key` is stored as: decimal digits, or the date-time text.
std::string SettingText(const engine::CalculatorState& state, SettingKey key);
SettingTexts SettingTextsOf(const engine::CalculatorState& state);

// Sets the field of `key` from a stored text and returns true when the text
// is a value the program can use (a whole number with a menu element, or a
// date-time); otherwise leaves the field alone and returns false.
bool ReadSettingText(engine::CalculatorState& state, SettingKey key, std::string_view text);

// The field of one of the three whole-number keys; nullptr for "Last Auto Check".
int16_t* NumberField(engine::CalculatorState& state, SettingKey key);

// The field of `key` as its value when nothing usable is stored.
void SetSettingDefault(engine::CalculatorState& state, SettingKey key);

}  // namespace tembrix::settings
