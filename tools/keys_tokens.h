// What the key driver's printing tokens share. Each reads its argument when
// the events are read (a malformed one gives the message instead) and, when
// its event runs, gives the text it prints for the display, the panel inputs
// and the reference pitch as they stand then.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "constants/tool_ranges.h"
#include "convert/delay_table.h"

namespace tembrix::driver {

struct TokenInputs {
    convert::DelaySource at;  // the display and the Musical panel inputs
    double referenceHz = constants::kDefaultReferencePitchHz;  // A4, from --a4
};

using Printout = std::function<std::string(const TokenInputs& in)>;

struct PrintToken {
    Printout print;     // empty when the argument is malformed
    std::string error;
};

// Tab-separated figures on one line, with its newline.
// An empty figure keeps its place: "", "x" is "\tx".
inline std::string TabLine(std::initializer_list<std::string_view> figures) {
    std::string line;
    bool first = true;
    for (std::string_view figure : figures) {
        if (!first) line += '\t';
        line.append(figure);
        first = false;
    }
    return line + '\n';
}

}  // namespace tembrix::driver
