#include "convert/wavelength.h"

#include <cmath>
#include <optional>

#include "convert/fixed_places.h"
#include "convert/pitch.h"

namespace tembrix::convert {

namespace {

// 273.15 as a decimal: 27315 hundredths.
const engine::Decimal kZeroCelsiusInKelvin = engine::Decimal::FromParts(false, 27315, 2);
constexpr double kSpeedAtZeroCelsius = 331.3;

bool Blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

SoundSpeed SpeedOfSound(const engine::Decimal& celsius) {
    // 1 + t / 273.15 is (273.15 + t) / 273.15: the sum is exact, so the
    // sign test of the kelvins is too. The quotient cannot overflow, and the
    // speed stays below 10^16 m/s for any temperature the decimal holds.
    const engine::DecimalResult kelvin = Add(kZeroCelsiusInKelvin, celsius);
    if (!kelvin.ok()) return Unreadable<SoundSpeed>("The temperature is out of range.");
    if (Compare(kelvin.value, engine::Decimal{}) < 0)
        return Unreadable<SoundSpeed>("A temperature must not be below -273.15 °C.");
    const engine::DecimalResult ratio = Divide(kelvin.value, kZeroCelsiusInKelvin);
    const double speed = kSpeedAtZeroCelsius * std::sqrt(ToDouble(ratio.value));
    return {"", speed, HalfAwayText(speed, kSoundSpeedPlaces).value_or("")};
}

SoundSpeed SpeedOfSoundText(std::string_view celsiusText) {
    if (Blank(celsiusText)) return SpeedOfSound(engine::FromDouble(kDefaultTemperatureC).value);
    const engine::DecimalResult celsius = engine::ParseDecimal(celsiusText);
    if (!celsius.ok()) return Unreadable<SoundSpeed>("The temperature is not a number of °C.");
    return SpeedOfSound(celsius.value);
}

Wavelength WavelengthFor(const engine::Decimal& hz, std::string_view celsiusText) {
    if (Compare(hz, engine::Decimal{}) <= 0) return Unreadable<Wavelength>("A frequency must be greater than 0 Hz.");
    const SoundSpeed speed = SpeedOfSoundText(celsiusText);
    if (!speed.reason.empty()) return Unreadable<Wavelength>(speed.reason);
    const double metres = speed.metresPerSecond / ToDouble(hz);
    const std::optional<std::string> text = HalfAwayText(metres, kWavelengthPlaces);
    if (!text) return Unreadable<Wavelength>("The wavelength is out of range.");
    return {"", speed.metresPerSecond, metres, speed.text, *text};
}

Wavelength WavelengthForDisplay(std::string_view displayText, std::string_view celsiusText) {
    const PositiveNumber hz =
        ReadPositive(displayText, "The display does not show a number.", "A frequency must be greater than 0 Hz.");
    if (!hz.reason.empty()) return Unreadable<Wavelength>(hz.reason);
    return WavelengthFor(hz.value, celsiusText);
}

}  // namespace tembrix::convert
