// The Bars window: how long some bars of a time signature last at the tempo
// on the display (read in its unit, as Delay Times reads it), in seconds,
// ms, minutes:seconds and samples; and the other way, the tempo at which a
// loop's length holds its bars, and how many bars and beats that length is
// at the display's tempo. What a beat is can be chosen: a quarter note, the
// bar's own note value, or a dotted quarter in 6/8, 9/8 and 12/8. "Use"
// enters the length in Seconds, or the loop's tempo in Bpm.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/decimal.h"
#include "tools/bars.h"
#include "tools/display_source.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tembrix::tool_windows {

class BarsWindow : public QWidget {
    Q_OBJECT
public:
    // `readDisplay` gives the display and the panel as they stand;
    // `rateChosen` hears of a sample rate chosen here; `useSeconds` and
    // `useTempo` put a length or a tempo on the calculator and return false
    // when it cannot take it (a failure is shown there).
    struct Calls {
        std::function<tools::DisplaySource()> readDisplay;
        std::function<void(int32_t)> rateChosen;
        std::function<bool(const engine::Decimal& seconds)> useSeconds;
        std::function<bool(const engine::Decimal& bpm)> useTempo;
    };
    BarsWindow(Calls calls, int32_t sampleRateHz);

    // A rate chosen elsewhere: shown and used, without calling back.
    void SetSampleRate(int32_t sampleRateHz);
    int32_t SampleRate() const { return m_SampleRateHz; }

    // The display may have changed: the figures are worked out again once
    // the event that changed it is over.
    void ScheduleRefresh();
    void Refresh();


private:
    void BuildChoices(QGridLayout& grid);
    void BuildLength(QGridLayout& grid);
    void BuildLoop(QGridLayout& grid);
    void BuildOrder();
    void ShowBeatChoices();
    void ShowLength(const tools::DisplayReading& tempo);
    void ShowLoop(const tools::DisplayReading& tempo);
    void UseLength();
    void UseTempo();
    void FocusMoved(QWidget* now);

    Calls m_Calls;
    int32_t m_SampleRateHz;
    bool m_RefreshPending = false;
    bool m_ChoicesRead = false;                       // the signature reads and the beat fits it
    std::optional<tools::TimeSignature> m_Signature;  // the one typed, when it reads
    std::optional<engine::Decimal> m_Seconds;         // what each "Use" enters
    std::optional<engine::Decimal> m_LoopBpm;

    QComboBox* m_Rate = nullptr;
    QComboBox* m_SignatureBox = nullptr;
    QComboBox* m_Beat = nullptr;
    QLabel* m_Tempo = nullptr;
    QLabel* m_ReadFrom = nullptr;
    QLabel* m_ChoiceReason = nullptr;
    QLineEdit* m_Bars = nullptr;
    QLineEdit* m_ExtraBeats = nullptr;
    QLabel* m_LengthReason = nullptr;
    QLabel* m_LengthSeconds = nullptr;
    QLabel* m_LengthMs = nullptr;
    QLabel* m_LengthClock = nullptr;
    QLabel* m_LengthSamples = nullptr;
    QPushButton* m_UseLength = nullptr;
    QLineEdit* m_Loop = nullptr;
    QComboBox* m_LoopUnit = nullptr;
    QLineEdit* m_LoopBars = nullptr;
    QLabel* m_LoopReason = nullptr;
    QLabel* m_LoopTempo = nullptr;
    QLabel* m_LoopBarsAtTempo = nullptr;
    QLabel* m_LoopWholeBars = nullptr;
    QPushButton* m_UseTempo = nullptr;
    std::vector<QWidget*> m_LoopControls;  // where Enter uses the loop's tempo
};

}  // namespace tembrix::tool_windows
