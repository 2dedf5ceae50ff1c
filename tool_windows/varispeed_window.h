// The Varispeed window: a tape-style speed change from the display read as
// a tempo in Bpm (a display in Seconds or Hz converted with the panel's bars,
// beats and note type, as the Bpm button would), kept current as the display
// changes; it says what it read ("120 Bpm, from 0.5 Seconds"). To a target
// tempo it gives the speed ratio, the change in percent and the pitch
// change; from a pitch change in semitones it gives the new tempo, which
// "Use" enters on the calculator.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "engine/decimal.h"
#include "tools/display_source.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tembrix::tool_windows {

class VarispeedWindow : public QWidget {
    Q_OBJECT
public:
    // `readDisplay` gives the display and the panel as they stand;
    // `useTempo` puts a tempo on the calculator and returns false when the
    // calculator cannot take it (a failure is shown there).
    VarispeedWindow(std::function<tools::DisplaySource()> readDisplay,
                    std::function<bool(const engine::Decimal& bpm)> useTempo);

    // The display may have changed: the figures are recomputed once the
    // event that changed it is over.
    void ScheduleRefresh();
    void Refresh();

private:
    void Use();
    void BuildTargetGroup(QVBoxLayout& layout);
    void BuildShiftGroup(QVBoxLayout& layout);
    void ShowTarget();
    void ShowShift();

    std::function<tools::DisplaySource()> m_ReadDisplay;
    std::function<bool(const engine::Decimal&)> m_UseTempo;
    bool m_RefreshPending = false;

    QLabel* m_Tempo = nullptr;
    QLineEdit* m_Target = nullptr;
    QLabel* m_TargetReason = nullptr;
    QLabel* m_Ratio = nullptr;
    QLabel* m_Percent = nullptr;
    QLabel* m_PitchSemitones = nullptr;
    QLabel* m_PitchCents = nullptr;
    QLineEdit* m_Semitones = nullptr;
    QLabel* m_NewTempo = nullptr;
    QLabel* m_ShiftMessage = nullptr;
    QPushButton* m_Use = nullptr;
};

}  // namespace tembrix::tool_windows
