// The key driver's tokens for samples and level sums. Each reads its
// argument when the events are read (a malformed one gives the message
// instead) and, when its event runs, gives the text it prints for the
// display and the panel inputs as they stand then.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "convert/delay_table.h"

namespace tembrix::driver {

using Printout = std::function<std::string(const convert::DelaySource& at)>;

struct PrintToken {
    Printout print;     // empty when the argument is malformed
    std::string error;
};

// {DELAYS} and {DELAYS RATE}: the delay table, with the sample columns at RATE Hz.
PrintToken DelaysToken(std::string_view arg);
// {LATENCY samples RATE}: one way and round trip in ms.
PrintToken LatencyToken(std::string_view arg);
// {LEVELSUM l1,l2,...}: the uncorrelated and the in-phase sum in dB.
PrintToken LevelSumToken(std::string_view arg);

}  // namespace tembrix::driver
