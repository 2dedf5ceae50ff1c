// The Samples window: a length in ms and in samples, both ways, at the
// sample rate the Delay Times window shares; a buffer's latency one way and
// for a round trip; and the tempo of a loop, which "Use" hands to the
// calculator as Tap Tempo's does.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/decimal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tembrix::tool_windows {

class SamplesWindow : public QWidget {
    Q_OBJECT
public:
    // `rateChosen` hears of a rate chosen here; `useTempo` puts a tempo on
    // the calculator and returns false when it cannot take it.
    SamplesWindow(int32_t sampleRateHz, std::function<void(int32_t)> rateChosen,
                  std::function<bool(const engine::Decimal& bpm)> useTempo);

    // A rate chosen elsewhere: shown and used, without calling back.
    void SetSampleRate(int32_t sampleRateHz);
    int32_t SampleRate() const { return m_SampleRateHz; }

private:
    void Use();
    void BuildLength(QVBoxLayout& into);
    void BuildBuffer(QVBoxLayout& into);
    void BuildLoop(QVBoxLayout& into);
    void ShowLength();
    void ShowLatency();
    void ShowTempo();

    std::function<void(int32_t)> m_RateChosen;
    std::function<bool(const engine::Decimal&)> m_UseTempo;
    int32_t m_SampleRateHz;
    bool m_MsTyped = true;  // which length box the other one follows
    std::optional<engine::Decimal> m_Bpm;
    QComboBox* m_Rate = nullptr;
    QLineEdit* m_Ms = nullptr;
    QLineEdit* m_Samples = nullptr;
    QLabel* m_LengthMessage = nullptr;
    QComboBox* m_Buffer = nullptr;
    QLabel* m_Latency = nullptr;
    QLineEdit* m_Loop = nullptr;
    QLineEdit* m_Beats = nullptr;
    QLabel* m_Tempo = nullptr;
    QPushButton* m_Use = nullptr;
};

}  // namespace tembrix::tool_windows
