#include "keys_sound.h"

#include <charconv>
#include <cstdio>

#include "engine/decimal.h"
#include "sound/click_track.h"
#include "sound/tempo.h"

namespace tembrix::driver {
namespace {

using engine::Decimal;

constexpr uint64_t kMaxBars = 100000;
constexpr int kMaxToneSeconds = 3600;

std::vector<std::string_view> Fields(std::string_view values) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t comma = values.find(',', start);
        fields.push_back(values.substr(start, comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

std::optional<uint64_t> Whole(std::string_view text, uint64_t min, uint64_t max) {
    uint64_t v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || ptr != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return v;
}

// A decimal text from min to max (both included).
std::optional<Decimal> Within(std::string_view text, int min, int max) {
    const engine::DecimalResult d = engine::ParseDecimal(text);
    if (!d.ok() || engine::Compare(d.value, Decimal::FromInt(min)) < 0 ||
        engine::Compare(d.value, Decimal::FromInt(max)) > 0)
        return std::nullopt;
    return d.value;
}

std::string Bad(std::string_view option, std::string_view what, std::string_view got) {
    return std::string(option).append(": ").append(what).append(", got \"").append(got) + "\"";
}

std::optional<int> Subdivision(std::string_view text) {
    if (text == "none") return 1;
    const auto n = Whole(text, 1, sound::kMaxSubdivision);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

std::optional<uint32_t> Rate(std::string_view text) {
    const auto n = Whole(text, sound::kMinFileRate, sound::kMaxFileRate);
    return n ? std::optional<uint32_t>(static_cast<uint32_t>(*n)) : std::nullopt;
}

constexpr std::string_view kRateRange = "the rate must be a whole number of Hz from 44100 to 192000";

// round(seconds * rate), halves up, or nullopt when it is no sample at all.
std::optional<uint64_t> ToneSamples(const Decimal& seconds, uint32_t rate) {
    const engine::DecimalResult product = engine::Multiply(seconds, Decimal::FromInt(rate));
    if (!product.ok()) return std::nullopt;
    const engine::DecimalResult half = engine::Add(product.value, Decimal::FromParts(false, 5, 1));
    if (!half.ok()) return std::nullopt;
    const engine::Result<int32_t> samples = engine::ToInt32(engine::Floor(half.value));
    if (!samples.ok() || samples.value < 1) return std::nullopt;
    return static_cast<uint64_t>(samples.value);
}

}  // namespace

std::string ClickTrackCommand(std::string_view values, const std::string& file) {
    constexpr std::string_view kOption = "--click-track";
    const std::vector<std::string_view> f = Fields(values);
    if (f.size() != 5) return Bad(kOption, "needs BPM,BEATS,SUBDIVISION,BARS,RATE", values);
    sound::ClickTrack track;
    const auto tempo = sound::ParseTempo(f[0]);
    if (!tempo) return Bad(kOption, "the tempo must be 20 to 400 Bpm", f[0]);
    const auto beats = Whole(f[1], 1, sound::kMaxBeatsPerBar);
    if (!beats) return Bad(kOption, "the beats per bar must be 1 to 16", f[1]);
    const auto subdivision = Subdivision(f[2]);
    if (!subdivision) return Bad(kOption, "the subdivision must be none (or 1), 2, 3 or 4", f[2]);
    const auto bars = Whole(f[3], 1, kMaxBars);
    if (!bars) return Bad(kOption, "the bars must be a whole number from 1 to 100000", f[3]);
    const auto rate = Rate(f[4]);
    if (!rate) return Bad(kOption, kRateRange, f[4]);
    track.settings = {*tempo, static_cast<int>(*beats), *subdivision};
    track.bars = *bars;
    track.rate = *rate;
    return sound::SaveClickTrack(file, track);
}

std::string ToneCommand(std::string_view values, const std::string& file) {
    constexpr std::string_view kOption = "--tone";
    const std::vector<std::string_view> f = Fields(values);
    if (f.size() != 4) return Bad(kOption, "needs HZ,SECONDS,RATE,DBFS", values);
    const auto hz = Within(f[0], 20, 20000);
    if (!hz) return Bad(kOption, "the frequency must be 20 to 20000 Hz", f[0]);
    const auto seconds = Within(f[1], 0, kMaxToneSeconds);
    if (!seconds) return Bad(kOption, "the length must be 0 to 3600 seconds", f[1]);
    const auto rate = Rate(f[2]);
    if (!rate) return Bad(kOption, kRateRange, f[2]);
    const auto samples = ToneSamples(*seconds, *rate);
    if (!samples) return Bad(kOption, "the length must be at least one sample", f[1]);
    const auto level = Within(f[3], -60, 0);
    if (!level) return Bad(kOption, "the level must be -60 to 0 dBFS", f[3]);
    return sound::SaveTone(file, {engine::ToDouble(*hz), *samples, *rate, engine::ToDouble(*level)});
}

std::optional<int> RunSoundCommand(const std::vector<std::string_view>& args) {
    if (args.empty() || (args[0] != "--click-track" && args[0] != "--tone")) return std::nullopt;
    std::string error;
    if (args.size() != 3)
        error = std::string(args[0]).append(" needs its values and a FILE, and nothing after them");
    else if (args[0] == "--click-track")
        error = ClickTrackCommand(args[1], std::string(args[2]));
    else
        error = ToneCommand(args[1], std::string(args[2]));
    if (error.empty()) return 0;
    std::fprintf(stderr, "tembrix05-keys: %s\n", error.c_str());
    return 2;
}

}  // namespace tembrix::driver
