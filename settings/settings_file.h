// The text of a settings file, in the INI layout the program has always
// stored its values in: one section (such as "[Default]"), one
// "Key%20Name=value" line per value, keys sorted by name, "\n" line ends.
// Reading accepts what such a file may hold after a hand edit (blanks,
// quotes, "\r\n", a byte-order mark).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix::settings {

// The program's own text of a stored value, when it is one the program can
// use; nullopt for anything else.
using UsableText = std::function<std::optional<std::string>(std::string_view text)>;

struct FileKey {
    std::string name;  // as the user reads it: "Round Function"
    UsableText usable;
};

// One file: its section and its keys. A store's values are indexed as the
// keys are listed here; the file lists them sorted by name.
struct FileLayout {
    std::string section;
    std::vector<FileKey> keys;
};

// One text per key of a layout, indexed as its keys.
using ValueTexts = std::vector<std::string>;

struct SettingsFileContent {
    // The stored text of each value that reads as a value the program can
    // use, rewritten as the program itself writes it; by key.
    std::vector<std::optional<std::string>> values;
    // Set when the bytes hold anything else: another section or key, a
    // comment, a line that is not a setting, a repeated key, or a value of
    // ours that cannot be used. Such a file is not the program's alone.
    bool foreign = false;
};

SettingsFileContent ParseSettingsFile(const FileLayout& layout, std::string_view bytes);

// `s` without the `blanks` around it; a stored value's blanks by default.
std::string_view TrimBlanks(std::string_view s, std::string_view blanks = " \t");

// The whole file for these values, one per key of the layout.
std::string SettingsFileText(const FileLayout& layout, const ValueTexts& values);

}  // namespace tembrix::settings
