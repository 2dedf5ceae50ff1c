// The key driver's tokens for bars of a time signature.
#pragma once

#include <string_view>

#include "keys_tokens.h"

namespace tembrix::driver {

// {BARS n a/b}: how long n bars of a/b last at the display's tempo, read in
// its unit, in quarter-note beats: seconds and ms.
PrintToken BarsToken(std::string_view arg);
// {LOOPTEMPO s n a/b}: the tempo in Bpm, in quarter-note beats, at which n
// bars of a/b last s seconds.
PrintToken LoopTempoToken(std::string_view arg);

}  // namespace tembrix::driver
