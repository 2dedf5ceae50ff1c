// A run of taps keeps only its first and last time and its count: the mean
// interval is the span divided by the number of intervals.
#include "tools/tap_tempo.h"

#include "tools/exact_ratio.h"
#include "tools/typed_entry.h"

namespace tembrix::tools {

namespace {
constexpr int64_t kMsPerMinute = 60000;
}  // namespace

void TapTempo::StartRun(uint64_t firstMs, int taps) {
    m_FirstMs = firstMs;
    m_Taps = taps;
}

void TapTempo::Tap(uint64_t ms) {
    if (m_Taps > 0 && ms == m_LastMs && !m_RunEnded) return;
    if (m_Taps == 0 || m_RunEnded || ms < m_LastMs || ms - m_LastMs > kPauseMs) {
        m_RunEnded = false;
        StartRun(ms, 1);
    } else {
        const uint64_t interval = ms - m_LastMs;
        const uint64_t intervals = static_cast<uint64_t>(m_Taps - 1);
        const uint64_t span = m_LastMs - m_FirstMs;
        // interval < mean / 2 or interval > 2 * mean, in whole numbers. The
        // odd interval is the first of the new run: a changed tempo shows
        // from its first interval on.
        if (intervals > 0 && (2 * interval * intervals < span || interval * intervals > 2 * span))
            StartRun(m_LastMs, 2);
        else
            ++m_Taps;
    }
    m_LastMs = ms;
}

std::optional<engine::Decimal> TapTempo::Bpm() const {
    if (m_Taps < 2) return std::nullopt;
    const engine::Decimal minutes = engine::Decimal::FromInt(kMsPerMinute * (m_Taps - 1));
    engine::DecimalResult bpm = Divide(minutes, engine::Decimal::FromInt(static_cast<int64_t>(m_LastMs - m_FirstMs)));
    if (bpm.ok() && m_Doublings != 0) {
        const engine::Decimal factor = engine::Decimal::FromInt(int64_t{1} << (m_Doublings > 0 ? m_Doublings : -m_Doublings));
        bpm = m_Doublings > 0 ? Multiply(bpm.value, factor) : Divide(bpm.value, factor);
    }
    if (!bpm.ok()) return std::nullopt;
    return bpm.value;
}

std::optional<ExactRatio> TapTempo::ExactBpm() const {
    if (m_Taps < 2 || m_LastMs == m_FirstMs) return std::nullopt;
    const int shift = m_Doublings > 0 ? m_Doublings : -m_Doublings;
    const ExactRatio factor = ExactRatio::Whole(int64_t{1} << shift);
    const ExactRatio minutes = ExactRatio::Whole(kMsPerMinute * (m_Taps - 1));
    const ExactRatio span = ExactRatio::Whole(static_cast<int64_t>(m_LastMs - m_FirstMs));
    const ExactRatio bpm = minutes.Over(span);
    return m_Doublings >= 0 ? bpm.Times(factor) : bpm.Over(factor);
}

std::string TempoText(const TapTempo& taps) {
    const std::optional<ExactRatio> bpm = taps.ExactBpm();
    return bpm ? HalfAwayText(*bpm, 1) : "";
}

// The tempo of taps is a quotient of whole milliseconds: its 28 digits are
// never a tie at two places that the exact quotient is not, so rounding
// them is rounding the exact value.
bool EnterTempo(engine::Calculator& calc, const engine::Decimal& bpm, int places) {
    const std::optional<engine::Decimal> rounded = HalfAwayDecimal(ExactRatio::Of(bpm), places);
    if (!rounded || !TypeNewEntry(calc, *rounded)) return false;
    calc.state().g_SumConversion = 0;
    return true;
}

}  // namespace tembrix::tools
