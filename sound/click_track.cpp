#include "sound/click_track.h"

#include "sound/wav_file.h"

namespace tembrix::sound {

uint64_t ClickTrackSamples(const ClickTrack& track) {
    const uint64_t beats = (track.bars + (track.countIn ? 1 : 0)) * static_cast<uint64_t>(track.settings.beatsPerBar);
    return ClickSample(beats, track.settings.tempo, 1, track.rate);
}

std::string SaveClickTrack(const std::string& path, const ClickTrack& track) {
    ClickGenerator clicks(track.rate, track.settings, track.levelDb);
    return SaveWav(path, track.rate, ClickTrackSamples(track), [&clicks](std::span<float> block) { clicks.Render(block); });
}

std::string SaveTone(const std::string& path, const ToneFile& tone) {
    ToneGenerator generator(tone.rate, tone.hz, tone.levelDb);
    const uint64_t fade = FadeSamples(tone.rate);
    generator.StopAt(tone.samples > fade ? tone.samples - 1 - fade : 0);
    return SaveWav(path, tone.rate, tone.samples, [&generator](std::span<float> block) { generator.Render(block); });
}

}  // namespace tembrix::sound
