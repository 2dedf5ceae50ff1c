// The Metronome window: clicks at a tempo, with beats per bar, a
// subdivision and a level, played through the audio layer; a light for the
// beat being heard; and the same clicks saved as a click track.
//
// Nothing here waits for the sound system: Start and Stop return at once,
// the layer's news comes back as a queued call, and the click track is
// written on a thread of its own.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/decimal.h"
#include "platform/audio/output.h"
#include "tool_windows/metronome_source.h"
#include "tools/display_source.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tembrix::tool_windows {

class BeatLight;

// The choices that outlive a run.
struct MetronomeChoices {
    int beatsPerBar = 4;
    int subdivision = 1;
    int levelDb = -12;
};

struct MetronomeInputs {
    std::function<tools::DisplaySource()> display;  // the main window's display
    std::optional<engine::Decimal> tappedTempo;     // Tap Tempo's last, if any
    MetronomeChoices choices;
    std::function<void(const MetronomeChoices&)> chosen;  // a choice changed
    std::function<int32_t()> sampleRateHz;  // the click track's starting rate
};

class MetronomeWindow : public QWidget {
    Q_OBJECT
public:
    explicit MetronomeWindow(MetronomeInputs inputs);
    ~MetronomeWindow() override;

    // A tempo handed over (from Tap Tempo): shown, and played from the next beat.
    void SetTempo(const engine::Decimal& bpm);
    // While "Follow the display" is checked, the display's tempo is taken.
    void ScheduleRefresh();
    void Refresh();

    void Start();
    void Stop();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPlaying();
    void BuildClickTrack();
    void ChoiceChanged();
    MetronomeChoice Choice() const;
    bool IsPlaying() const;
    void SoundNews();
    void ShowBeat();
    void ShowPlaying(bool playing);
    void SetSoundMessage(const QString& message);
    void SaveClickTrack();
    void Saved(const QString& path, const std::string& failure);

    MetronomeInputs m_Inputs;
    sound::Tempo m_Tempo;
    QLineEdit* m_TempoBox = nullptr;
    QSpinBox* m_Beats = nullptr;
    QComboBox* m_Subdivision = nullptr;
    QSpinBox* m_Level = nullptr;
    QCheckBox* m_Follow = nullptr;
    QPushButton* m_StartStop = nullptr;
    BeatLight* m_Light = nullptr;
    QLabel* m_TempoMessage = nullptr;
    QLabel* m_SoundMessage = nullptr;
    QSpinBox* m_Bars = nullptr;
    QCheckBox* m_CountIn = nullptr;
    QComboBox* m_Rate = nullptr;
    QPushButton* m_Save = nullptr;
    QLabel* m_SaveMessage = nullptr;
    QTimer* m_LightTimer = nullptr;
    bool m_RefreshPending = false;
    std::shared_ptr<MetronomeSource> m_Source;
    // Last: destroyed first, which ends the sound and the layer's threads
    // before anything its notifier reaches goes.
    std::unique_ptr<audio::Output> m_Output;
};

}  // namespace tembrix::tool_windows
