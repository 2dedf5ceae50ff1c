// The Tap Tempo window: a modeless window with a large tap area. A tap is a
// press in the area, or Space, Enter or T while the window is active; its
// time is the input event's own timestamp, or a monotonic clock's where the
// event has none (Qt gives key events none while a screen reader runs).
// "x2" and "/2" (or * and /) double and halve the tempo; "Use" hands it to
// the calculator, and "To Metronome" to the Metronome window. A screen reader hears the tempo and the count as they
// change.
#pragma once

#include <QWidget>

#include <functional>

#include "platform/forms/announcer.h"
#include "tools/tap_tempo.h"

class QLabel;
class QPushButton;

namespace tembrix::tool_windows {

class TapTempoWindow : public QWidget {
    Q_OBJECT
public:
    // `use` puts a tempo on the calculator; it returns false when the
    // calculator cannot take it (a failure is shown there).
    // `toMetronome` opens the metronome at a tempo; without it there is no
    // such button. `clockMs` is the monotonic clock, in milliseconds, for the
    // events without a timestamp.
    using Clock = std::function<uint64_t()>;
    explicit TapTempoWindow(std::function<bool(const engine::Decimal& bpm)> use,
                            std::function<void(const engine::Decimal& bpm)> toMetronome = {},
                            Clock clockMs = SteadyClockMs);
    static uint64_t SteadyClockMs();

    // The tempo of the taps so far, doubled or halved; none before two taps.
    std::optional<engine::Decimal> Tempo() const { return m_Taps.Bpm(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Tap(uint64_t timestampMs);
    void Reset();
    void Use();
    void Double();
    void Halve();
    void ShowTempo();
    void SayTempo();

    tools::TapTempo m_Taps;
    std::function<bool(const engine::Decimal&)> m_UseTempo;
    Clock m_Clock;
    bool m_LastTapOnClock = false;
    forms::Announcer* m_Announcer = nullptr;
    QWidget* m_TapArea = nullptr;
    QLabel* m_Tempo = nullptr;
    QLabel* m_Count = nullptr;
    QLabel* m_Message = nullptr;
    QPushButton* m_Use = nullptr;
    QPushButton* m_Reset = nullptr;
    QPushButton* m_Double = nullptr;
    QPushButton* m_Halve = nullptr;
    QPushButton* m_ToMetronome = nullptr;
};

}  // namespace tembrix::tool_windows
