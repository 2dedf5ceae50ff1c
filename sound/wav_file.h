// Mono 16-bit PCM WAV files, written atomically: the samples go to a new
// file beside the target, which is flushed to the disk and only then
// renamed over the target, so the target's name never holds half a file.
// On any failure the new file is removed and the message says why.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tembrix::sound {

// The most samples a WAV file's 32-bit sizes can hold at 16 bits.
inline constexpr uint64_t kMaxWavSamples = (0xFFFFFFFFull - 36) / 2;
inline constexpr size_t kWavHeaderBytes = 44;

// Fills the next block of samples (within -1 to 1), in order.
using RenderBlock = std::function<void(std::span<float> block)>;

// The 16-bit sample of x: x * 32767 toward zero (and clamped to +-1 first),
// so that a sample never goes past the level its float had.
int16_t PcmSample(float x);

// The 44-byte header of `samples` samples at `rate`.
std::string WavHeader(uint32_t rate, uint64_t samples);

// Writes `samples` samples at `rate` Hz, as `render` makes them, to `path`.
// Returns "" on success, else the reason (and `path` is as it was).
std::string SaveWav(const std::string& path, uint32_t rate, uint64_t samples, const RenderBlock& render);

}  // namespace tembrix::sound
