// The speed of sound in air at a temperature, c = 331.3 sqrt(1 + t / 273.15)
// m/s with t in degrees Celsius, and the wavelength c / f of a frequency.
// The ratio under the root is exact in the decimal; the root and the
// quotient are taken in double and shown half away from zero.
#pragma once

#include <string>
#include <string_view>

#include "engine/decimal.h"

namespace tembrix::convert {

inline constexpr double kDefaultTemperatureC = 20.0;
inline constexpr int kSoundSpeedPlaces = 2, kWavelengthPlaces = 4;

struct SoundSpeed {
    std::string reason;  // non-empty: nothing else is set
    double metresPerSecond = 0;
    std::string text;
};
// A temperature below absolute zero (-273.15 °C) is refused.
SoundSpeed SpeedOfSound(const engine::Decimal& celsius);
// A temperature text; a blank one is the default, 20 °C.
SoundSpeed SpeedOfSoundText(std::string_view celsiusText);

struct Wavelength {
    std::string reason;
    double metresPerSecond = 0, metres = 0;
    std::string speedText, metresText;
};
// A frequency above 0 Hz at a temperature text (blank: 20 °C).
Wavelength WavelengthFor(const engine::Decimal& hz, std::string_view celsiusText);
// The display's number read as a frequency in Hz.
Wavelength WavelengthForDisplay(std::string_view displayText, std::string_view celsiusText);

}  // namespace tembrix::convert
