// The metronome's clicks: an accented click on the first beat of a bar, a
// normal one on the other beats and a quieter one on each subdivision,
// rendered into blocks of samples that the caller owns.
//
// Every click's first sample comes from its index in exact arithmetic
// (tempo.h). A change of tempo, beats or subdivision takes effect from the
// next beat: that beat still falls where the old tempo put it, and the
// clicks after it are counted from there at the new tempo, so there is
// neither a gap nor a click twice.
//
// Render never allocates, locks or does I/O: it may run in an audio
// callback. Change, SetLevel and Render are called on the same thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sound/levels.h"
#include "sound/tempo.h"

namespace tembrix::sound {

enum class ClickKind { Accent, Beat, Subdivision };

inline constexpr int kMaxBeatsPerBar = 16;
inline constexpr int kMaxSubdivision = 4;
inline constexpr double kDefaultClickLevelDb = -12.0;

struct MetronomeSettings {
    Tempo tempo;
    int beatsPerBar = 4;  // 1 to 16
    int subdivision = 1;  // clicks a beat: 1 (none), 2, 3 or 4
};

struct Click {
    uint64_t index = 0;   // counted from 0 at the start, subdivisions included
    uint64_t sample = 0;  // its first sample
    int beat = 0;         // the beat of the bar, from 0
    int part = 0;         // 0 on the beat, 1 to subdivision - 1 after it
    ClickKind kind = ClickKind::Accent;
};

// The settings held to their ranges: the tempo to 20 to 400 Bpm, the beats
// to 1 to 16, the subdivision to 1 to 4.
MetronomeSettings ClampedSettings(MetronomeSettings settings);

class ClickGenerator {
public:
    // Out-of-range settings and rates (levels.h) are held to their ranges.
    ClickGenerator(uint32_t rate, const MetronomeSettings& settings, double levelDb = kDefaultClickLevelDb);

    // From the next beat on (at once, when no click has sounded yet).
    void Change(const MetronomeSettings& settings);
    // From the next click on; a click that sounds keeps its level.
    void SetLevel(double levelDb);

    // The next out.size() samples of the stream.
    void Render(std::span<float> out);

    uint64_t position() const { return position_; }  // samples rendered so far
    const Click& next() const { return next_; }      // the next click to start
    uint32_t rate() const { return rate_; }
    // The first 20 ms of a click of this kind at full scale: what it sounds like.
    std::span<const float> Shape(ClickKind kind) const { return shapes_[static_cast<int>(kind)]; }

private:
    void Start();
    void Advance();
    void Anchor(const MetronomeSettings& settings, uint64_t sample, int beat);
    Click ClickAt(uint64_t segmentIndex) const;
    void Play(std::span<float> out, uint64_t first) const;

    uint32_t rate_;
    std::vector<float> shapes_[3];
    float level_;
    MetronomeSettings settings_;
    std::optional<MetronomeSettings> pending_;
    // The clicks since the last change are counted from its beat: click j
    // of this run starts at anchorSample_ + ClickSample(j, ...).
    uint64_t anchorSample_ = 0;
    int anchorBeat_ = 0;
    uint64_t anchorIndex_ = 0;  // the stream's index of the run's click 0
    uint64_t runIndex_ = 0;     // next_'s index within the run
    Click next_;
    uint64_t position_ = 0;
    // The click that sounds: its shape, first sample and gain.
    std::span<const float> voice_;
    uint64_t voiceStart_ = 0;
    float voiceGain_ = 0;
};

}  // namespace tembrix::sound
