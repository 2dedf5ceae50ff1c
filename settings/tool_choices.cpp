#include "settings/tool_choices.h"

#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "constants/app_title.h"
#include "constants/tool_ranges.h"
#include "settings/settings_file.h"

namespace tembrix::settings {
namespace {

constexpr int32_t Tenths(double hz) { return static_cast<int32_t>(hz * 10 + 0.5); }
constexpr int32_t kLowestPitchTenths = Tenths(constants::kMinReferencePitchHz);
constexpr int32_t kHighestPitchTenths = Tenths(constants::kMaxReferencePitchHz);

std::size_t Index(ToolChoiceKey key) { return static_cast<std::size_t>(key); }

// Twelve characters hold the longest int32_t, "-2147483648" with eleven, so to_chars cannot run
// out of room. It writes no terminator, hence the string is built up to `end`.
std::string Digits(int32_t value) {
    std::array<char, 12> buffer{};
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

// Unsigned decimal digits and nothing else, at most nine of them.
std::optional<int32_t> WholeNumber(std::string_view digits) {
    // Nine digits reach at most 999999999, which fits 32 bits.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops without an error at the first character it cannot use, so "48k" is caught
    // only by comparing `end`.
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
    return value;
}

template <typename Value, typename Read, typename Write>
UsableText Usable(Read read, Write write) {
    // Reads and writes again, so a usable text comes back in one spelling: "440" and "440.00" both
    // become "440.0". The two functions are captured by value because the result outlives this
    // call.
    return [read, write](std::string_view text) -> std::optional<std::string> {
        const std::optional<Value> value = read(text);
        if (!value) return std::nullopt;
        return write(*value);
    };
}

// A reader of whole numbers within a range, as Usable takes it.
template <int32_t Lowest, int32_t Highest>
std::optional<int32_t> WholeWithin(std::string_view text) {
    return WholeFromText(text, Lowest, Highest);
}

const FileLayout& ToolsFileLayout() {
    // Indexed by ToolChoiceKey.
    static const FileLayout layout{
        "Tools",
        {{"Reference Pitch", Usable<double>(ReferencePitchFromText, ReferencePitchText)},
         {"Sample Rate", Usable<int32_t>(SampleRateFromText, SampleRateText)},
         {"Metronome Beats", Usable<int32_t>(WholeWithin<1, 16>, WholeText)},
         {"Metronome Subdivision", Usable<int32_t>(WholeWithin<1, 4>, WholeText)},
         {"Metronome Level", Usable<int32_t>(WholeWithin<-60, 0>, WholeText)},
         {"Tone Level", Usable<int32_t>(WholeWithin<-60, 0>, WholeText)}}};
    return layout;
}

ValueTexts TextsOf(const ToolChoices& choices) {
    return {ReferencePitchText(choices.referencePitchHz), SampleRateText(choices.sampleRateHz),
            WholeText(choices.metronomeBeats), WholeText(choices.metronomeSubdivision),
            WholeText(choices.metronomeLevelDb), WholeText(choices.toneLevelDb)};
}

}  // namespace

std::string ReferencePitchText(double hz) {
    // NaN and infinity become the default here, and the clamp comes before the cast, because
    // converting a double outside the integer's range is undefined. 440.04 rounds to 4400 tenths
    // and gives "440.0"; 1000 is clamped to "480.0".
    const double tenths = std::isfinite(hz) ? std::round(hz * 10) : ToolChoices{}.referencePitchHz * 10;
    const auto clamped = static_cast<int32_t>(std::clamp(tenths, double(kLowestPitchTenths), double(kHighestPitchTenths)));
    return Digits(clamped / 10) + "." + Digits(clamped % 10);
}

// Digits with at most one place that counts: "440", "440.5", "440.50"; no
// sign, no exponent, nothing between the tenths.
std::optional<double> ReferencePitchFromText(std::string_view text) {
    text = TrimBlanks(text);
    const auto point = text.find('.');
    // With no point, `point` is npos and substr takes the whole text. ".5" fails here, its whole
    // part being empty.
    const std::optional<int32_t> whole = WholeNumber(text.substr(0, point));
    // Checked before it counts tenths: nine digits times ten overflow 32 bits.
    if (!whole || *whole > kHighestPitchTenths / 10) return std::nullopt;
    int32_t tenths = *whole * 10;
    if (point != std::string_view::npos) {
        const std::string_view places = text.substr(point + 1);
        if (places.empty() || places.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        // Looks from the second place on: "440.50" passes, "440.55" does not.
        if (places.find_first_not_of('0', 1) != std::string_view::npos) return std::nullopt;
        tenths += places[0] - '0';
    }
    // The lower limit is tested only here, and the upper one again because "480.1" passes the
    // check on whole hertz but makes 4801 tenths.
    if (tenths < kLowestPitchTenths || tenths > kHighestPitchTenths) return std::nullopt;
    return tenths / 10.0;
}

std::string SampleRateText(int32_t hz) { return Digits(hz); }

std::optional<int32_t> SampleRateFromText(std::string_view text) {
    const std::optional<int32_t> hz = WholeNumber(TrimBlanks(text));
    if (!hz || std::ranges::find(constants::kSampleRates, *hz) == constants::kSampleRates.end()) return std::nullopt;
    return hz;
}

std::string WholeText(int32_t value) { return value < 0 ? "-" + Digits(-value) : Digits(value); }

std::optional<int32_t> WholeFromText(std::string_view text, int32_t lowest, int32_t highest) {
    text = TrimBlanks(text);
    const bool negative = !text.empty() && text[0] == '-';
    const std::optional<int32_t> magnitude = WholeNumber(negative ? text.substr(1) : text);
    if (!magnitude) return std::nullopt;
    const int32_t value = negative ? -*magnitude : *magnitude;
    if ((negative && value == 0) || value < lowest || value > highest) return std::nullopt;
    return value;
}

ToolChoicesStore::ToolChoicesStore(QString path) : QueuedStore(ToolsFileLayout(), std::move(path)) {}

ToolChoices ToolChoicesStore::Load() {
    const auto values = LoadTexts();
    ToolChoices choices;
    if (const auto& pitch = values[Index(ToolChoiceKey::ReferencePitch)])
        choices.referencePitchHz = ReferencePitchFromText(*pitch).value_or(choices.referencePitchHz);
    if (const auto& rate = values[Index(ToolChoiceKey::SampleRate)])
        choices.sampleRateHz = SampleRateFromText(*rate).value_or(choices.sampleRateHz);
    const auto whole = [&values](ToolChoiceKey key, int32_t lowest, int32_t highest, int32_t& into) {
        if (const auto& text = values[Index(key)]) into = WholeFromText(*text, lowest, highest).value_or(into);
    };
    whole(ToolChoiceKey::MetronomeBeats, 1, 16, choices.metronomeBeats);
    whole(ToolChoiceKey::MetronomeSubdivision, 1, 4, choices.metronomeSubdivision);
    whole(ToolChoiceKey::MetronomeLevel, -60, 0, choices.metronomeLevelDb);
    whole(ToolChoiceKey::ToneLevel, -60, 0, choices.toneLevelDb);
    SetStartingPoint(TextsOf(choices));
    return choices;
}

void ToolChoicesStore::Changed(const ToolChoices& choices, ToolChoiceKey key) { SaveChanged(TextsOf(choices), Index(key)); }

bool ToolChoicesStore::Save(const ToolChoices& choices, std::chrono::milliseconds wait) {
    return SaveAndWait(TextsOf(choices), wait);
}

QString UserToolChoicesPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QString::fromLatin1(constants::kAppTitle) + QStringLiteral(" Tools.conf");
}

}  // namespace tembrix::settings
