// The text of a constant table: entries separated by ";", each a caption, a
// "," and a value text. Split exactly, nothing trimmed: " 0.001" keeps its
// blank. An entry with more commas keeps its first two parts; one with none
// gets an empty value text. No Qt here, so any tool can read a table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tembrix::constants {

struct ConstantEntry {
    std::string caption;
    std::string tag;  // the value text
};

// One entry per ";"-separated piece, also the empty ones (an empty text is one
// empty entry), so entry i is always element i of its menu.
std::vector<ConstantEntry> SplitConstantTable(std::string_view text);

}  // namespace tembrix::constants
