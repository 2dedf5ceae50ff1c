#include <gtest/gtest.h>

#include <string>

#include "convert/wavelength.h"

namespace tembrix {
namespace {

struct AirCase {
    const char* name;
    const char* celsius;
    const char* speed;
    const char* at440;   // wavelength of 440 Hz, m
    const char* at27_5;  // of 27.5 Hz (A0), m
};

class InAir : public ::testing::TestWithParam<AirCase> {};

TEST_P(InAir, SpeedGrowsWithTheRootOfTheAbsoluteTemperature) {
    const AirCase& c = GetParam();
    const convert::Wavelength a4 = convert::WavelengthFor(engine::ParseDecimal("440").value, c.celsius);
    ASSERT_EQ(a4.reason, "");
    EXPECT_EQ(a4.speedText, c.speed);
    EXPECT_EQ(a4.metresText, c.at440);
    EXPECT_EQ(convert::WavelengthForDisplay("27.5", c.celsius).metresText, c.at27_5);
    EXPECT_EQ(convert::SpeedOfSoundText(c.celsius).text, c.speed);
}

// 331.3 sqrt((273.15 + t) / 273.15), worked out at 50 digits.
INSTANTIATE_TEST_SUITE_P(
    Temperatures, InAir,
    ::testing::Values(
        AirCase{"MinusTwenty", "-20", "318.94", "0.7249", "11.5978"},  // 318.940594
        AirCase{"MinusTen", "-10", "325.18", "0.7390", "11.8247"},     // 325.179022
        AirCase{"Freezing", "0", "331.30", "0.7530", "12.0473"},       // 331.3 / 440 = 0.752954...
        AirCase{"Ten", "10", "337.31", "0.7666", "12.2658"},           // 337.309922
        AirCase{"Fifteen", "15", "340.28", "0.7734", "12.3736"},       // 340.275081
        AirCase{"Room", "20", "343.21", "0.7800", "12.4805"},          // 343.214623
        AirCase{"DefaultIsRoom", " ", "343.21", "0.7800", "12.4805"},
        AirCase{"TwentyFive", "25", "346.13", "0.7867", "12.5865"},    // 346.129201
        AirCase{"Thirty", "30", "349.02", "0.7932", "12.6916"},        // 349.019442
        AirCase{"Body", "37", "353.03", "0.8023", "12.8373"},          // 353.026028
        AirCase{"FortyFive", "45", "357.55", "0.8126", "13.0018"},     // 357.550012
        AirCase{"AbsoluteZero", "-273.15", "0.00", "0.0000", "0.0000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wavelength, UnreadableInputsGiveTheReason) {
    struct Row { const char* hz; const char* celsius; const char* reason; };
    for (const Row& row : {Row{"440", "-273.16", "A temperature must not be below -273.15 °C."},
                           Row{"440", "-300", "A temperature must not be below -273.15 °C."},
                           Row{"440", "warm", "The temperature is not a number of °C."},
                           Row{"0", "20", "A frequency must be greater than 0 Hz."},
                           Row{"-440", "20", "A frequency must be greater than 0 Hz."},
                           Row{"abc", "20", "The display does not show a number."},
                           Row{"0.0000000000000000000000000001", "20", "The wavelength is out of range."}}) {
        const convert::Wavelength w = convert::WavelengthForDisplay(row.hz, row.celsius);
        EXPECT_EQ(w.reason, row.reason) << row.hz << " at " << row.celsius;
        EXPECT_EQ(w.speedText + w.metresText, "");
    }
    EXPECT_EQ(convert::SpeedOfSoundText("-273.16").reason, "A temperature must not be below -273.15 °C.");
    EXPECT_EQ(convert::SpeedOfSoundText("79228162514264337593543950335").reason, "The temperature is out of range.");
}

}  // namespace
}  // namespace tembrix
