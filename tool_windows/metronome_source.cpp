#include "tool_windows/metronome_source.h"

namespace tembrix::tool_windows {

ChoiceHandoff::ChoiceHandoff(const MetronomeChoice& first) { slots_.fill(first); }

void ChoiceHandoff::Publish(const MetronomeChoice& choice) {
    slots_[back_] = choice;
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & ~kFresh;
}

std::optional<MetronomeChoice> ChoiceHandoff::Take() {
    if (!(middle_.load(std::memory_order_relaxed) & kFresh)) return std::nullopt;
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & ~kFresh;
    return slots_[front_];
}

namespace {

// frame << 6 | beat << 1 | on the beat: 57 bits of frames are millennia.
uint64_t Pack(const sound::Click& click) {
    return click.sample << 6 | static_cast<uint64_t>(click.beat) << 1 | (click.part == 0 ? 1u : 0u);
}

HeardClick Unpack(uint64_t packed) {
    return {static_cast<int64_t>(packed >> 6), static_cast<int>((packed >> 1) & 31), (packed & 1) != 0};
}

}  // namespace

MetronomeSource::MetronomeSource(unsigned rate, const MetronomeChoice& choice)
    : clicks_(rate, choice.settings, choice.levelDb), current_(choice), handoff_(choice) {}

void MetronomeSource::Apply(const MetronomeChoice& choice) {
    const sound::MetronomeSettings& now = current_.settings;
    const sound::MetronomeSettings& next = choice.settings;
    if (next.tempo != now.tempo || next.beatsPerBar != now.beatsPerBar || next.subdivision != now.subdivision)
        clicks_.Change(next);
    if (choice.levelDb != current_.levelDb) clicks_.SetLevel(choice.levelDb);
    current_ = choice;
}

void MetronomeSource::Log(const sound::Click& click) {
    const uint64_t n = logged_.load(std::memory_order_relaxed);
    log_[n % kLog].store(Pack(click), std::memory_order_relaxed);
    logged_.store(n + 1, std::memory_order_release);
}

// Rendered up to each click's first sample and on from there, so that every
// click that starts in the block is logged before it sounds.
void MetronomeSource::Render(std::span<float> out) noexcept {
    if (const std::optional<MetronomeChoice> choice = handoff_.Take()) Apply(*choice);
    while (!out.empty()) {
        const sound::Click& next = clicks_.next();
        const uint64_t end = clicks_.position() + out.size();
        if (next.sample >= end) {
            clicks_.Render(out);
            return;
        }
        const size_t before = static_cast<size_t>(next.sample - clicks_.position());
        clicks_.Render(out.first(before));
        Log(next);
        const size_t upTo = before + 1;
        clicks_.Render(out.subspan(before, 1));
        out = out.subspan(upTo);
    }
}

// The newest entries first; an entry the renderer overwrote meanwhile is
// newer than `frame` or was read whole (each entry is one atomic).
std::optional<HeardClick> MetronomeSource::BeatAt(int64_t frame) const {
    const uint64_t n = logged_.load(std::memory_order_acquire);
    const uint64_t oldest = n > kLog ? n - kLog : 0;
    for (uint64_t i = n; i > oldest; --i) {
        const HeardClick click = Unpack(log_[(i - 1) % kLog].load(std::memory_order_relaxed));
        if (click.frame <= frame && click.onBeat) return click;
    }
    return std::nullopt;
}

}  // namespace tembrix::tool_windows
