// Bars of a time signature at a tempo: how long n bars (and some extra
// beats) last, the tempo at which a loop of n bars lasts a given length,
// and how many bars and beats a length holds.
//
// A tempo counts one beat per minute, and what a beat is can be chosen: a
// quarter note (as everywhere else in the calculator), the signature's own
// note value (an eighth in 6/8), or in 6/8, 9/8 and 12/8 a dotted quarter.
// A bar of a/b holds a x 4 / b quarters, an exact decimal for every lower
// number, so a length is one quotient of exact decimals: 60 x beats / tempo.
// Each figure is that one quotient, shown rounded half away from zero.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "engine/decimal.h"
#include "tools/samples.h"

namespace tembrix::tools {

// a/b: `beats` from 1 to 32, `noteValue` one of 1, 2, 4, 8, 16, 32.
struct TimeSignature {
    int32_t beats = 4;
    int32_t noteValue = 4;
    friend bool operator==(const TimeSignature&, const TimeSignature&) = default;
};
inline constexpr int32_t kMaxSignatureBeats = 32;
inline constexpr std::array<int32_t, 6> kSignatureNoteValues{1, 2, 4, 8, 16, 32};
// The ones offered in a list; any other may be typed.
inline constexpr std::array<TimeSignature, 9> kCommonSignatures{
    {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 8}, {7, 8}, {9, 8}, {12, 8}, {2, 2}}};

bool IsTimeSignature(TimeSignature signature);
std::string SignatureText(TimeSignature signature);  // "6/8"

// "6/8", "12 / 8", with spaces around; either the signature or the reason.
struct SignatureRead {
    std::optional<TimeSignature> signature;
    std::string reason;
};
SignatureRead ReadSignature(std::string_view text);

// What one count of the tempo is.
enum class BeatUnit { Quarter, BarNote, DottedQuarter };

// A dotted quarter fits 6/8, 9/8 and 12/8 only; the other two fit every
// signature.
bool BeatFits(BeatUnit beat, TimeSignature signature);
// What the figures say the tempo counts: "quarter notes", "eighth notes",
// "dotted quarters".
std::string BeatCaption(BeatUnit beat, TimeSignature signature);
// Beats in one bar: 4 for 4/4 in quarters, 3 for 6/8 in quarters, 6 in
// eighths, 2 in dotted quarters. None when the beat does not fit.
std::optional<engine::Decimal> BeatsPerBar(TimeSignature signature, BeatUnit beat);

// Places shown, each rounded half away from zero.
// Ms and samples as the Samples and Delay Times windows show them.
inline constexpr int kBarsSecondsPlaces = 6, kBarsMsPlaces = kMsPlaces, kBarsSamplePlaces = kSamplePlaces;
inline constexpr int kLoopTempoPlaces = 3, kBarsBeatPlaces = 3;

// A whole number of ms (rounded half away from zero) as minutes, seconds
// and milliseconds: 65250 ms is "1:05.250"; the minutes are not wrapped.
std::string ClockText(const engine::Decimal& ms);

// n bars of a signature and some extra beats (counted in the chosen beat).
struct BarsCount {
    engine::Decimal bars{}, extraBeats{};
    TimeSignature signature{};
    BeatUnit beat = BeatUnit::Quarter;
};

// The texts of the boxes: a number of bars ("4", "2.5"), extra beats (blank
// is none), a signature text. Either the count or the reason.
struct BarsCountRead {
    std::optional<BarsCount> count;
    std::string reason;
};
BarsCountRead ReadBarsCount(std::string_view barsText, std::string_view extraBeatsText,
                            std::string_view signatureText, BeatUnit beat);

// The length of a count at a tempo; the exact values are each one quotient
// and the texts are those rounded. Samples only at a sample rate above 0.
struct BarsLength {
    std::string reason;  // non-empty: nothing else is set
    engine::Decimal seconds{}, ms{}, samples{};
    std::string secondsText, msText, clockText, samplesText;
};
BarsLength LengthOfBars(const BarsCount& count, const engine::Decimal& bpm, int32_t sampleRateHz = 0);

// A length typed in one of three units; samples at a sample rate.
enum class LengthUnit { Seconds, Ms, Samples };
struct LoopLength {
    engine::Decimal amount{};
    LengthUnit unit = LengthUnit::Seconds;
    int32_t sampleRateHz = 0;  // for samples
};
// A length text that is a number above 0, or the reason.
struct LoopLengthRead {
    std::optional<LoopLength> length;
    std::string reason;
};
LoopLengthRead ReadLoopLength(std::string_view text, LengthUnit unit, int32_t sampleRateHz = 0);

// The tempo at which a count lasts a loop's length: the exact value, the
// value as shown (three places) and its text. A tempo that rounds to 0 is
// refused.
struct LoopBpm {
    std::string reason;
    engine::Decimal bpm{}, shownBpm{};
    std::string text;
};
LoopBpm TempoOfLoop(const LoopLength& length, const BarsCount& count);

// How many bars of a signature a length is at a tempo: the bars as a
// decimal, and as whole bars and the beats left over (in the chosen beat),
// both taken from the total beats rounded once to three places, so the
// beats left never show a whole bar.
struct BarsInLength {
    std::string reason;
    engine::Decimal bars{}, wholeBars{}, beats{};
    std::string barsText, wholeBarsText, beatsText;
};
BarsInLength BarsOfLength(const LoopLength& length, const engine::Decimal& bpm, TimeSignature signature,
                          BeatUnit beat);

// Puts a length in seconds, rounded half away from zero to the places the
// figures show, on the display as a new entry typed key by key, and makes
// Seconds the current unit without converting. Returns false, changing
// nothing, while a failure locks the keypad.
bool EnterSeconds(engine::Calculator& calc, const engine::Decimal& seconds);

}  // namespace tembrix::tools
