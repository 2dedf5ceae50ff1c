// The Tap Tempo window: a modeless window with a large tap area. A tap is a
// press in the area, or Space, Enter or T while the window is active; its
// time is the input event's own timestamp. "x2" and "/2" (or * and /)
// double and halve the tempo; "Use" hands it to the calculator.
#pragma once

#include <QWidget>

#include <functional>

#include "tools/tap_tempo.h"

class QLabel;
class QPushButton;

namespace tembrix::tool_windows {

class TapTempoWindow : public QWidget {
    Q_OBJECT
public:
    // `use` puts a tempo on the calculator; it returns false when the
    // calculator cannot take it (a failure is shown there).
    explicit TapTempoWindow(std::function<bool(const engine::Decimal& bpm)> use);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Tap(uint64_t timestampMs);
    void Reset();
    void Use();
    void Double();
    void Halve();
    void ShowTempo();

    tools::TapTempo m_Taps;
    std::function<bool(const engine::Decimal&)> m_UseTempo;
    QWidget* m_TapArea = nullptr;
    QLabel* m_Tempo = nullptr;
    QLabel* m_Count = nullptr;
    QLabel* m_Message = nullptr;
    QPushButton* m_Use = nullptr;
    QPushButton* m_Reset = nullptr;
    QPushButton* m_Double = nullptr;
    QPushButton* m_Halve = nullptr;
};

}  // namespace tembrix::tool_windows
