// The choices of the Mode tools that outlive a run, in a file of their
// own beside the settings file: $XDG_CONFIG_HOME/Tembrix 2005 Tools.conf,
// section "Tools", keys "Reference Pitch" (tenths of a hertz as a decimal
// text, "440.0"), "Sample Rate" (whole hertz), "Metronome Beats" (1 to 16),
// "Metronome Subdivision" (1 to 4), "Metronome Level" and "Tone Level"
// (whole dBFS, -60 to 0). The settings file keeps its
// four values alone. Saved as the settings are: locked, atomic, only this
// instance's changes, a damaged or foreign file kept aside.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "constants/tool_ranges.h"
#include "settings/queued_store.h"

namespace tembrix::settings {

// The ranges and defaults are the tools' own (constants/tool_ranges.h).
struct ToolChoices {
    double referencePitchHz = constants::kDefaultReferencePitchHz;  // A4, in steps of 0.1
    int32_t sampleRateHz = constants::kDefaultSampleRate;          // one of constants::kSampleRates
    int32_t metronomeBeats = 4;                                     // 1 to 16
    int32_t metronomeSubdivision = 1;                               // clicks a beat, 1 to 4
    int32_t metronomeLevelDb = -12;                                 // -60 to 0
    int32_t toneLevelDb = -18;                                      // -60 to 0
};

enum class ToolChoiceKey {
    ReferencePitch,
    SampleRate,
    MetronomeBeats,
    MetronomeSubdivision,
    MetronomeLevel,
    ToneLevel,
};

class ToolChoicesStore : public QueuedStore {
public:
    explicit ToolChoicesStore(QString path);

    // A missing, malformed or out-of-range value gives its default. What it
    // reads is this instance's starting point.
    ToolChoices Load();
    // This instance chose `key`'s value in `choices`: saved now, in the
    // background, even if it equals the starting point.
    void Changed(const ToolChoices& choices, ToolChoiceKey key);
    // At unload: saves this instance's changes and waits at most `wait`
    // (zero: not at all; FinishPendingSaves waits at the program's end).
    // True when the file holds them.
    bool Save(const ToolChoices& choices, std::chrono::milliseconds wait);
};

// $XDG_CONFIG_HOME/Tembrix 2005 Tools.conf.
QString UserToolChoicesPath();

// The stored texts of the two values, locale-free; nullopt for a text that is
// not a value the tools offer. A pitch is stored to the nearest tenth within
// its range.
std::string ReferencePitchText(double hz);
std::optional<double> ReferencePitchFromText(std::string_view text);
std::string SampleRateText(int32_t hz);
std::optional<int32_t> SampleRateFromText(std::string_view text);
// A whole number from `lowest` to `highest`, "-12"; a sign only before a
// negative one.
std::string WholeText(int32_t value);
std::optional<int32_t> WholeFromText(std::string_view text, int32_t lowest, int32_t highest);

}  // namespace tembrix::settings
