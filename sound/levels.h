// What both generators share: the range of levels and rates, and the gain
// of a level.
#pragma once

#include <cstdint>

namespace tembrix::sound {

inline constexpr double kMinLevelDb = -60.0;
inline constexpr double kMaxLevelDb = 0.0;
// The sample rates a generator takes; others are held to this range, so
// that a click never lands on the sample of the one before it.
inline constexpr uint32_t kMinRate = 8000;
inline constexpr uint32_t kMaxRate = 768000;

// The largest float not above 10^(dB/20), dB clamped to -60 to 0: a gain
// that no rounding takes past the level it stands for.
float LevelGain(double levelDb);

uint32_t ClampedRate(uint32_t rate);

}  // namespace tembrix::sound
