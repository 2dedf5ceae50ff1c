// The key driver's tokens for samples and level sums.
#pragma once

#include <string_view>

#include "keys_tokens.h"

namespace tembrix::driver {

// {DELAYS} and {DELAYS RATE}: the delay table, with the sample columns at RATE Hz.
PrintToken DelaysToken(std::string_view arg);
// {LATENCY samples RATE}: one way and round trip in ms.
PrintToken LatencyToken(std::string_view arg);
// {LEVELSUM l1,l2,...}: the uncorrelated and the in-phase sum in dB.
PrintToken LevelSumToken(std::string_view arg);
// {LEVELDIFF total,background}: the source's level with the background taken away.
PrintToken LevelDiffToken(std::string_view arg);

}  // namespace tembrix::driver
