// The metronome's clicks and the reference tone saved as WAV files, for a
// DAW: the click track starts on its first beat at sample 0.
#pragma once

#include <cstdint>
#include <string>

#include "sound/clicks.h"
#include "sound/tone.h"

namespace tembrix::sound {

inline constexpr uint32_t kMinFileRate = 44100;
inline constexpr uint32_t kMaxFileRate = 192000;

// Both files hold their rate to 44.1 to 192 kHz, and the click track its
// settings to their ranges (clicks.h), as the metronome would play them.

struct ClickTrack {
    MetronomeSettings settings;
    uint64_t bars = 1;
    bool countIn = false;  // one bar more, before the bars
    uint32_t rate = 48000;
    double levelDb = kDefaultClickLevelDb;
};

// Exactly the track's beats long: round(beats * 60 * rate / tempo).
uint64_t ClickTrackSamples(const ClickTrack& track);
// "" or why the file could not be written.
std::string SaveClickTrack(const std::string& path, const ClickTrack& track);

struct ToneFile {
    double hz = 440.0;
    uint64_t samples = 0;  // its fades included
    uint32_t rate = 48000;
    double levelDb = kDefaultToneLevelDb;
};

// The tone faded in from its first sample and out to its last, which is silent.
std::string SaveTone(const std::string& path, const ToneFile& tone);

}  // namespace tembrix::sound
