// The metronome's clicks as an audio stream. The window's thread chooses
// the settings; the sound system's thread renders them. Between the two
// nothing waits: a new choice travels through a triple buffer of atomics,
// and the clicks that started go back through a ring of atomics, so that
// the window can light the beat being heard.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/audio/output.h"
#include "sound/clicks.h"

namespace tembrix::tool_windows {

struct MetronomeChoice {
    sound::MetronomeSettings settings;
    double levelDb = sound::kDefaultClickLevelDb;
};

// One writer, one reader, neither ever waits: the writer fills its own
// slot and swaps it in; the reader swaps in the newest slot when there is
// one it has not read.
class ChoiceHandoff {
public:
    explicit ChoiceHandoff(const MetronomeChoice& first);
    void Publish(const MetronomeChoice& choice);  // the writer's thread
    // The reader's thread: the newest choice, when one came since the last call.
    std::optional<MetronomeChoice> Take();

private:
    static constexpr unsigned kFresh = 4;  // beside the slot's index, in middle_
    std::array<MetronomeChoice, 3> slots_;
    unsigned back_ = 0;  // the writer's
    unsigned front_ = 1;  // the reader's
    std::atomic<unsigned> middle_{2};
};

// A click that started, as the window reads it back.
struct HeardClick {
    int64_t frame = 0;  // its first frame
    int beat = 0;       // of the bar, from 0
    bool onBeat = true; // not a subdivision
};

class MetronomeSource : public audio::Source {
public:
    MetronomeSource(unsigned rate, const MetronomeChoice& choice);

    // The window's thread: from the next beat (the level from the next click).
    void Choose(const MetronomeChoice& choice) { handoff_.Publish(choice); }
    // The window's thread: the last beat (not subdivision) that started at
    // or before `frame`, or nothing before the first.
    std::optional<HeardClick> BeatAt(int64_t frame) const;

    void Render(std::span<float> out) noexcept override;

private:
    static constexpr size_t kLog = 64;
    void Apply(const MetronomeChoice& choice);
    void Log(const sound::Click& click);

    sound::ClickGenerator clicks_;
    MetronomeChoice current_;
    ChoiceHandoff handoff_;
    // Each entry packs a click's frame, beat and whether it is on the beat;
    // logged_ counts the entries written, the newest at (logged_ - 1) % kLog.
    std::array<std::atomic<uint64_t>, kLog> log_{};
    std::atomic<uint64_t> logged_{0};
};

}  // namespace tembrix::tool_windows
