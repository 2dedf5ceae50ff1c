// Finds the clicks in rendered samples by their shapes: a click is where a
// stretch of silence ends and the generator's shape of one kind, at its
// gain, follows sample for sample. So a click one sample early or late, of
// the wrong kind or at the wrong level is not found as the click expected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sound/clicks.h"

namespace tembrix::testing {

struct Heard {
    uint64_t sample;
    sound::ClickKind kind;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// The kind of click whose shape at `gain` is exactly what `at` holds, as
// far as `at` goes; nullopt for none.
inline std::optional<sound::ClickKind> ShapeAt(const sound::ClickGenerator& g, std::span<const float> at, float gain) {
    for (sound::ClickKind kind : {sound::ClickKind::Accent, sound::ClickKind::Beat, sound::ClickKind::Subdivision}) {
        const std::span<const float> shape = g.Shape(kind);
        bool same = true;
        for (size_t i = 0; i < shape.size() && i < at.size() && same; ++i) same = at[i] == shape[i] * gain;
        if (same) return kind;
    }
    return std::nullopt;
}

// The clicks in `samples`, the first of them the stream's sample `first`.
// A click's own first sample is 0 (it rises from nothing), so it starts
// one sample before the first sound after silence; the shape is checked
// from there. Anything else that sounds is reported with no kind: a
// "click" of sample UINT64_MAX.
inline std::vector<Heard> Listen(const sound::ClickGenerator& g, std::span<const float> samples, uint64_t first,
                                 float gain) {
    std::vector<Heard> heard;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] == 0.0f || samples[i - 1] != 0.0f) continue;
        if (!heard.empty() && first + i - 1 < heard.back().sample + g.Shape(heard.back().kind).size())
            continue;  // a zero crossing within a click
        const auto kind = ShapeAt(g, samples.subspan(i - 1), gain);
        if (!kind) return {{UINT64_MAX, sound::ClickKind::Accent}};
        heard.push_back({first + i - 1, *kind});
    }
    return heard;
}

}  // namespace tembrix::testing
