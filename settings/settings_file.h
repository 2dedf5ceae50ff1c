// The text of the settings file, in the INI layout the program has always
// stored its values in: one section "[Default]", one "Key%20Name=value" line
// per value, keys sorted by name, "\n" line ends. Reading accepts what such
// a file may hold after a hand edit (blanks, quotes, "\r\n", a byte-order mark).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/setting_values.h"

namespace tembrix::settings {

struct SettingsFileContent {
    // The stored text of each value that reads as a value the program can
    // use, rewritten as the program itself writes it; by key.
    std::array<std::optional<std::string>, kSettingCount> values;
    // Set when the bytes hold anything else: another section or key, a
    // comment, a line that is not a setting, a repeated key, or a value of
    // ours that cannot be used. Such a file is not the program's alone.
    bool foreign = false;
};

SettingsFileContent ParseSettingsFile(std::string_view bytes);

// The whole file for these values.
std::string SettingsFileText(const SettingTexts& values);

}  // namespace tembrix::settings
