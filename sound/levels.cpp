#include "sound/levels.h"

#include <algorithm>
#include <cmath>

namespace tembrix::sound {

float LevelGain(double levelDb) {
    const double gain = std::pow(10.0, std::clamp(levelDb, kMinLevelDb, kMaxLevelDb) / 20.0);
    float f = static_cast<float>(gain);
    if (static_cast<double>(f) > gain) f = std::nextafter(f, 0.0f);
    return f;
}

uint32_t ClampedRate(uint32_t rate) { return std::clamp(rate, kMinRate, kMaxRate); }

}  // namespace tembrix::sound
