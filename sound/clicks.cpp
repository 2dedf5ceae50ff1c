#include "sound/clicks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tembrix::sound {
namespace {

constexpr double kClickSeconds = 0.020;
constexpr double kAttackSeconds = 0.0005;
// Even at 400 Bpm in fours a click has ended before the next one starts,
// so one voice is enough.
static_assert(60.0 / (kMaxTempoBpm * kMaxSubdivision) > kClickSeconds);

struct ClickTone {
    double hz;
    double peak;  // at the 0 dBFS level
};
// Accent, beat, subdivision: the accent higher and louder, the
// subdivisions lower and quieter (-4.4 and -9.1 dB against the accent).
constexpr ClickTone kShapes[3] = {{1760.0, 1.0}, {1320.0, 0.6}, {990.0, 0.35}};

// A 0.5 ms rise (sin^2) and a fall to nothing at 20 ms ((1 - t)^4).
double Envelope(size_t i, size_t attack, size_t length) {
    if (i < attack) {
        const double s = std::sin(std::numbers::pi / 2 * static_cast<double>(i) / static_cast<double>(attack));
        return s * s;
    }
    const double rest = static_cast<double>(length - i) / static_cast<double>(length - attack);
    return rest * rest * rest * rest;
}

// A sine burst under the envelope, less the envelope times its mean so
// that the click carries no DC (it still starts and ends at zero), scaled
// to its peak.
std::vector<float> MakeShape(const ClickTone& tone, uint32_t rate) {
    const auto length = static_cast<size_t>(std::lround(kClickSeconds * rate));
    const auto attack = std::max<size_t>(1, static_cast<size_t>(std::lround(kAttackSeconds * rate)));
    std::vector<double> env(length), wave(length);
    double waveSum = 0, envSum = 0;
    for (size_t i = 0; i < length; ++i) {
        env[i] = Envelope(i, attack, length);
        wave[i] = env[i] * std::sin(2 * std::numbers::pi * tone.hz * static_cast<double>(i) / rate);
        waveSum += wave[i];
        envSum += env[i];
    }
    double peak = 0;
    for (size_t i = 0; i < length; ++i) {
        wave[i] -= waveSum / envSum * env[i];
        peak = std::max(peak, std::abs(wave[i]));
    }
    std::vector<float> shape(length);
    // |wave / peak| <= 1 exactly, so no sample goes past tone.peak.
    for (size_t i = 0; i < length; ++i) shape[i] = static_cast<float>(wave[i] / peak * tone.peak);
    return shape;
}

}  // namespace

MetronomeSettings ClampedSettings(MetronomeSettings s) {
    s.tempo = ClampedTempo(s.tempo);
    s.beatsPerBar = std::clamp(s.beatsPerBar, 1, kMaxBeatsPerBar);
    s.subdivision = std::clamp(s.subdivision, 1, kMaxSubdivision);
    return s;
}

ClickGenerator::ClickGenerator(uint32_t rate, const MetronomeSettings& settings, double levelDb)
    : rate_(ClampedRate(rate)), level_(LevelGain(levelDb)) {
    for (int k = 0; k < 3; ++k) shapes_[k] = MakeShape(kShapes[k], rate_);
    Anchor(ClampedSettings(settings), 0, 0);
}

void ClickGenerator::Anchor(const MetronomeSettings& settings, uint64_t sample, int beat) {
    settings_ = settings;
    pending_.reset();
    anchorSample_ = sample;
    // A beat past the end of a shorter bar starts the next bar.
    anchorBeat_ = beat < settings.beatsPerBar ? beat : 0;
    anchorIndex_ = next_.index;
    runIndex_ = 0;
    next_ = ClickAt(0);
}

Click ClickGenerator::ClickAt(uint64_t runIndex) const {
    const auto sub = static_cast<uint64_t>(settings_.subdivision);
    Click c;
    c.index = anchorIndex_ + runIndex;
    c.sample = anchorSample_ + ClickSample(runIndex, settings_.tempo, settings_.subdivision, rate_);
    c.beat = static_cast<int>((anchorBeat_ + runIndex / sub) % static_cast<uint64_t>(settings_.beatsPerBar));
    c.part = static_cast<int>(runIndex % sub);
    c.kind = c.part != 0 ? ClickKind::Subdivision : c.beat == 0 ? ClickKind::Accent : ClickKind::Beat;
    return c;
}

void ClickGenerator::Change(const MetronomeSettings& settings) {
    // A beat that has not sounded yet is where the new run starts.
    if (next_.part == 0)
        Anchor(ClampedSettings(settings), next_.sample, next_.beat);
    else
        pending_ = ClampedSettings(settings);
}

void ClickGenerator::SetLevel(double levelDb) { level_ = LevelGain(levelDb); }

void ClickGenerator::Advance() {
    ++runIndex_;
    next_ = ClickAt(runIndex_);
    if (pending_ && next_.part == 0) Anchor(*pending_, next_.sample, next_.beat);
}

void ClickGenerator::Start() {
    voice_ = shapes_[static_cast<int>(next_.kind)];
    voiceStart_ = next_.sample;
    voiceGain_ = level_;
    Advance();
}

void ClickGenerator::Play(std::span<float> out, uint64_t first) const {
    if (first < voiceStart_ || first - voiceStart_ >= voice_.size()) return;
    const std::span<const float> rest = voice_.subspan(static_cast<size_t>(first - voiceStart_));
    const size_t n = std::min(rest.size(), out.size());
    // Shapes stay within 1, so rounding keeps every product within the gain.
    for (size_t i = 0; i < n; ++i) out[i] = rest[i] * voiceGain_;
}

void ClickGenerator::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    size_t i = 0;
    while (i < out.size()) {
        if (position_ + i == next_.sample) Start();
        const size_t end = static_cast<size_t>(std::min<uint64_t>(next_.sample - position_, out.size()));
        Play(out.subspan(i, end - i), position_ + i);
        i = end;
    }
    position_ += out.size();
}

}  // namespace tembrix::sound
