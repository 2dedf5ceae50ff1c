// The Pitch window: the nearest note of the display read as a frequency in
// Hz (a display in Bpm or Seconds converted with the panel's bars, beats and
// note type, as the Hz button would), kept current as the display changes;
// a note text's frequency, which "Use" enters on the calculator; and the
// interval from the display's frequency to a second one. All against a
// reference pitch for A4 that the window's owner keeps.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "engine/decimal.h"
#include "tools/display_source.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tembrix::tool_windows {

class PitchWindow : public QWidget {
    Q_OBJECT
public:
    // `readDisplay` gives the display and the panel as they stand;
    // `onReferencePitchChanged` hears every new reference pitch;
    // `useFrequency` puts a frequency on the calculator and returns false
    // when the calculator cannot take it (a failure is shown there).
    PitchWindow(std::function<tools::DisplaySource()> readDisplay, double referencePitchHz,
                std::function<void(double)> onReferencePitchChanged,
                std::function<bool(const engine::Decimal& hz)> useFrequency);

    // The display may have changed: the figures are recomputed once the
    // event that changed it is over.
    void ScheduleRefresh();
    void Refresh();

private:
    void Use();
    double ReferencePitchHz() const;
    void BuildDisplayGroup(QVBoxLayout& layout);
    void BuildNoteGroup(QVBoxLayout& layout);
    void BuildIntervalGroup(QVBoxLayout& layout);
    void ShowPitch();
    void ShowNote();
    void ShowInterval();

    std::function<tools::DisplaySource()> m_ReadDisplay;
    std::function<void(double)> m_ReferenceChanged;
    std::function<bool(const engine::Decimal&)> m_UseFrequency;
    bool m_RefreshPending = false;

    QDoubleSpinBox* m_Reference = nullptr;
    QLabel* m_Reason = nullptr;
    QLabel* m_Read = nullptr;
    QLabel* m_NoteName = nullptr;
    QLabel* m_Midi = nullptr;
    QLabel* m_Cents = nullptr;
    QLabel* m_NoteHz = nullptr;
    QLabel* m_Period = nullptr;
    QLineEdit* m_Note = nullptr;
    QLabel* m_NoteFrequency = nullptr;
    QLabel* m_NoteMessage = nullptr;
    QPushButton* m_Use = nullptr;
    QLineEdit* m_Second = nullptr;
    QLabel* m_IntervalReason = nullptr;
    QLabel* m_Ratio = nullptr;
    QLabel* m_IntervalCents = nullptr;
    QLabel* m_IntervalSemitones = nullptr;
};

}  // namespace tembrix::tool_windows
