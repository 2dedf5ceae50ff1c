// Tap tempo: the tempo of a run of taps, fed with each tap's own timestamp
// in milliseconds (the input event's time, not the time it was handled).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/calculator.h"
#include "engine/decimal.h"
#include "tools/exact_ratio.h"

namespace tembrix::tools {

class TapTempo {
public:
    static constexpr uint64_t kPauseMs = 2000;  // a longer gap ends the run

    // A tap at `ms`. It starts a new run after a pause of more than 2 s, at
    // a time before the last tap's, or when its interval is under half or
    // over twice the mean interval so far; a tap at the last tap's very
    // millisecond is the same tap again and is ignored.
    void Tap(uint64_t ms);
    // The next tap starts a new run whatever its time: for a tap timed on
    // another clock than the run so far. What is shown meanwhile stays.
    void EndRun() { m_RunEnded = true; }
    void Reset() { *this = TapTempo{}; }

    // The tempo doubled (x2) or halved (/2), for taps on every other beat
    // or on every half beat: at most 8 times either way, and kept through
    // new runs until Reset.
    static constexpr int kMaxDoublings = 8;
    void Double() { m_Doublings = m_Doublings < kMaxDoublings ? m_Doublings + 1 : m_Doublings; }
    void Halve() { m_Doublings = m_Doublings > -kMaxDoublings ? m_Doublings - 1 : m_Doublings; }
    int Doublings() const { return m_Doublings; }

    // Taps in the current run.
    int Taps() const { return m_Taps; }
    // 60 s divided by the mean interval of the run, doubled or halved as
    // asked; none before two taps.
    std::optional<engine::Decimal> Bpm() const;
    // The same tempo exactly, for the figures rounded from it.
    std::optional<ExactRatio> ExactBpm() const;

private:
    void StartRun(uint64_t firstMs, int taps);

    uint64_t m_FirstMs = 0;
    uint64_t m_LastMs = 0;
    int m_Taps = 0;
    int m_Doublings = 0;
    bool m_RunEnded = false;
};

// "120.0": the tempo with one decimal place, rounded half away from zero
// from its exact value, as the tap window shows it; "" before two taps.
std::string TempoText(const TapTempo& taps);

// Puts `bpm`, rounded half away from zero to two decimal places (78.125
// enters as 78.13), on the display as a new entry,
// typed key by key as the keypad would, and makes Bpm the current unit
// without converting. Returns false, changing nothing, while a failure
// locks the keypad: typed keys would do nothing then either. A tool that
// shows its tempo at other places enters it at those.
bool EnterTempo(engine::Calculator& calc, const engine::Decimal& bpm, int places = 2);

}  // namespace tembrix::tools
