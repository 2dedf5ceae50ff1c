// The text of a constant table: entries separated by ";", each a caption, a
// "," and a value text. Split exactly, nothing trimmed: " 0.001" keeps its
// blank. An entry with more commas keeps its first two parts; one with none
// gets an empty value text. No Qt here, so any tool can read a table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tembrix {

struct ConstantEntry {
    std::string caption;
    std::string tag;  // the value text
};

namespace detail {
inline std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}
}  // namespace detail

// One entry per ";"-separated piece, also the empty ones (an empty text is one
// empty entry), so entry i is always element i of its menu.
inline std::vector<ConstantEntry> SplitConstantTable(std::string_view text) {
    std::vector<ConstantEntry> entries;
    for (std::string_view entry : detail::SplitAt(text, ';')) {
        const auto parts = detail::SplitAt(entry, ',');
        entries.push_back({std::string(parts[0]), parts.size() > 1 ? std::string(parts[1]) : std::string()});
    }
    return entries;
}

}  // namespace tembrix
