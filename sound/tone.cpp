#include "sound/tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tembrix::sound {
namespace {

__extension__ using uint128 = unsigned __int128;

// One cycle of sine in 8192 steps, read with linear interpolation: within
// 7.4e-8 of the true sine (about one float step at full scale).
constexpr int kTableBits = 13;
constexpr int kFractionBits = 24;
using SineTable = std::array<float, (1u << kTableBits) + 1>;

const SineTable& Table() {
    static const SineTable table = [] {
        SineTable t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) / (1u << kTableBits)));
        return t;
    }();
    return table;
}

// sin(2 pi phase / 2^64).
float Sine(const SineTable& table, uint64_t phase) {
    const auto index = static_cast<size_t>(phase >> (64 - kTableBits));
    const auto fraction = static_cast<float>((phase >> (64 - kTableBits - kFractionBits)) & ((1u << kFractionBits) - 1)) *
                          (1.0f / (1u << kFractionBits));
    return table[index] + fraction * (table[index + 1] - table[index]);
}

// sin^2(pi/2 * done / fade) for done in 0..fade: 0 to 1.
float Rise(uint64_t done, uint64_t fade) {
    const float s = Sine(Table(), static_cast<uint64_t>((uint128(done) << 62) / fade));
    return std::min(s * s, 1.0f);
}

// hz / rate of a cycle a sample, as a fraction of 2^64; at most half a
// cycle, which also keeps the conversion within 64 bits.
uint64_t PhaseStep(uint32_t rate, double hz) {
    const double cycles = std::min(std::clamp(hz, kMinToneHz, kMaxToneHz) / rate, 0.5);
    return static_cast<uint64_t>(std::ldexp(cycles, 64));
}

}  // namespace

uint64_t FadeSamples(uint32_t rate) { return std::max<uint64_t>(1, (uint64_t{rate} + 50) / 100); }

ToneGenerator::ToneGenerator(uint32_t rate, double hz, double levelDb)
    : step_(PhaseStep(ClampedRate(rate), hz)),
      level_(LevelGain(levelDb)),
      fade_(FadeSamples(ClampedRate(rate))) {
    Table();  // built here, never in Render
}

void ToneGenerator::StopAt(uint64_t sample) { stopAt_ = std::min(stopAt_, std::max(sample, position_)); }

// The fade-in, then from the stop the fade-out scaled by where the
// fade-in had got to, so that a stop during the fade-in goes down from
// there at once.
float ToneGenerator::Envelope(uint64_t n) const {
    const auto in = [this](uint64_t m) { return m >= fade_ ? 1.0f : Rise(m, fade_); };
    if (n < stopAt_) return in(n);
    const uint64_t out = n - stopAt_;
    return out >= fade_ ? 0.0f : in(stopAt_) * Rise(fade_ - out, fade_);
}

void ToneGenerator::Render(std::span<float> out) {
    const SineTable& table = Table();
    for (size_t i = 0; i < out.size(); ++i) {
        const uint64_t n = position_ + i;
        const float env = n >= fade_ && n < stopAt_ ? 1.0f : Envelope(n);
        // Sine and envelope stay within 1, so the product stays within the
        // level; the clamp holds it there whatever the rounding.
        const float v = level_ * env * Sine(table, n * step_);
        out[i] = std::clamp(v, -level_, level_);
    }
    position_ += out.size();
}

}  // namespace tembrix::sound
