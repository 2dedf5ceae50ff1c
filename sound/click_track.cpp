#include "sound/click_track.h"

#include <algorithm>

#include "sound/wav_file.h"

namespace tembrix::sound {
namespace {

uint32_t FileRate(uint32_t rate) { return std::clamp(rate, kMinFileRate, kMaxFileRate); }

}  // namespace

uint64_t ClickTrackSamples(const ClickTrack& track) {
    const MetronomeSettings settings = ClampedSettings(track.settings);
    const uint64_t beats = (track.bars + (track.countIn ? 1 : 0)) * static_cast<uint64_t>(settings.beatsPerBar);
    return ClickSample(beats, settings.tempo, 1, FileRate(track.rate));
}

std::string SaveClickTrack(const std::string& path, const ClickTrack& track) {
    ClickGenerator clicks(FileRate(track.rate), track.settings, track.levelDb);
    return SaveWav(path, clicks.rate(), ClickTrackSamples(track), [&clicks](std::span<float> block) { clicks.Render(block); });
}

std::string SaveTone(const std::string& path, const ToneFile& tone) {
    const uint32_t rate = FileRate(tone.rate);
    ToneGenerator generator(rate, tone.hz, tone.levelDb);
    const uint64_t fade = FadeSamples(rate);
    generator.StopAt(tone.samples > fade ? tone.samples - 1 - fade : 0);
    return SaveWav(path, rate, tone.samples, [&generator](std::span<float> block) { generator.Render(block); });
}

}  // namespace tembrix::sound
