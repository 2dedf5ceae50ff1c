/*
 * Cuts a text at ";" into entries and each entry at "," into caption and value, with one splitter
 * serving both levels.
 */
#include "constants/constant_table.h"

namespace tembrix::constants {
namespace {

// Returns at least one part, even for an empty text, so parts[0] below exists without a check.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::vector<ConstantEntry> SplitConstantTable(std::string_view text) {
    std::vector<ConstantEntry> entries;
    for (std::string_view entry : SplitAt(text, ';')) {
        const auto parts = SplitAt(entry, ',');
        entries.push_back({std::string(parts[0]), parts.size() > 1 ? std::string(parts[1]) : std::string()});
    }
    return entries;
}

}  // namespace tembrix::constants
