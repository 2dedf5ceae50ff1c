// The tool windows of the Mode menu: Tap Tempo, Delay Times, Pitch,
// Varispeed, Samples and Level Sum. Each is made on first use, belongs to
// the main window (AdoptToolWindow), lives as long as it and is shown
// again, not made again, on the next choice of its item.
#include <QAction>

#include "app/delay_times_window.h"
#include "app/frm_calculator.h"
#include "app/level_sum_window.h"
#include "app/pitch_window.h"
#include "app/samples_window.h"
#include "app/tap_tempo_window.h"
#include "app/tool_window.h"
#include "app/varispeed_window.h"
#include "convert/level_sum.h"
#include "convert/pitch.h"
#include "convert/tap_tempo.h"

namespace tembrix::app {

void FrmCalculator::ConnectTools() {
    connect(m_MnuTapTempo, &QAction::triggered, this, [this] { MnuTapTempoClick(); });
    connect(m_MnuDelayTimes, &QAction::triggered, this, [this] { MnuDelayTimesClick(); });
    connect(m_MnuPitch, &QAction::triggered, this, [this] { MnuPitchClick(); });
    connect(m_MnuVarispeed, &QAction::triggered, this, [this] { MnuVarispeedClick(); });
    connect(m_MnuSamples, &QAction::triggered, this, [this] { MnuSamplesClick(); });
    connect(m_MnuLevelSum, &QAction::triggered, this, [this] { MnuLevelSumClick(); });
    // Everything the delay table reads. These run after the window's own
    // handlers, which were connected first.
    m_Display.OnChanged([this] {
        DisplayChanged();
        ToolInputsChanged();
    });
    for (forms::TextBox* box : m_TxtValue) connect(box, &QLineEdit::textChanged, this, [this] { ToolInputsChanged(); });
    connect(m_CmbConv, &QComboBox::currentIndexChanged, this, [this] { ToolInputsChanged(); });
    for (QAction* view : {m_MnuViewMusical, m_MnuViewSound})
        connect(view, &QAction::triggered, this, [this] { ToolInputsChanged(); });
}

// A closed table is not kept current: a refresh takes about half a
// millisecond and would follow every key. Opening it again refreshes it.
void FrmCalculator::ToolInputsChanged() {
    if (m_DelayTimesWindow && m_DelayTimesWindow->isVisible()) m_DelayTimesWindow->ScheduleRefresh();
    if (m_PitchWindow && m_PitchWindow->isVisible()) m_PitchWindow->ScheduleRefresh();
    if (m_VarispeedWindow && m_VarispeedWindow->isVisible()) m_VarispeedWindow->ScheduleRefresh();
}

namespace {
// A minimized window stays minimized through show(): bring it back.
void ShowTool(QWidget& tool) {
    tool.setWindowState(tool.windowState() & ~Qt::WindowMinimized);
    tool.show();
    tool.raise();
    tool.activateWindow();
}

// Makes the tool on first use, as a window of `owner`'s; a tool that
// follows the display and was closed meanwhile is brought up to date.
template <class Tool, class Make>
void OpenTool(std::unique_ptr<Tool>& tool, QWidget& owner, Make make) {
    if (!tool) {
        tool = make();
        AdoptToolWindow(*tool, owner);
    } else if constexpr (requires { tool->Refresh(); }) {
        tool->Refresh();
    }
    ShowTool(*tool);
}
}  // namespace

void FrmCalculator::MnuTapTempoClick() {
    OpenTool(m_TapTempoWindow, *this, [this] {
        return std::make_unique<TapTempoWindow>([this](const engine::Decimal& bpm) { return OnUseTempo(bpm); });
    });
}

void FrmCalculator::MnuDelayTimesClick() {
    OpenTool(m_DelayTimesWindow, *this, [this] {
        return std::make_unique<DelayTimesWindow>(
            [this] {
                const engine::CalculatorState& s = m_Calc.state();
                return convert::DelaySource{m_Display.GetDisplayText(), s.g_SumConversion, TxtValue(0)->Text(),
                                            TxtValue(1)->Text(), s.m_NoteType};
            },
            SampleRate(), [this](int32_t hz) { OnSampleRateChanged(hz); });
    });
}

void FrmCalculator::MnuPitchClick() {
    OpenTool(m_PitchWindow, *this, [this] {
        return std::make_unique<PitchWindow>(
            [this] { return m_Display.GetDisplayText(); }, ReferencePitchHz(),
            [this](double hz) { OnReferencePitchChanged(hz); },
            [this](const engine::Decimal& hz) { return OnUseFrequency(hz); });
    });
}

void FrmCalculator::MnuVarispeedClick() {
    OpenTool(m_VarispeedWindow, *this, [this] {
        return std::make_unique<VarispeedWindow>([this] { return m_Display.GetDisplayText(); },
                                                 [this](const engine::Decimal& bpm) { return OnUseTempo(bpm); });
    });
}

void FrmCalculator::MnuSamplesClick() {
    OpenTool(m_SamplesWindow, *this, [this] {
        return std::make_unique<SamplesWindow>(SampleRate(), [this](int32_t hz) { OnSampleRateChanged(hz); },
                                               [this](const engine::Decimal& bpm) { return OnUseTempo(bpm); });
    });
}

void FrmCalculator::MnuLevelSumClick() {
    OpenTool(m_LevelSumWindow, *this,
             [this] { return std::make_unique<LevelSumWindow>([this](double db) { return OnUseLevel(db); }); });
}

// The window that chose the rate shows it already; the other follows.
void FrmCalculator::OnSampleRateChanged(int32_t sampleRateHz) {
    m_ToolChoices.sampleRateHz = sampleRateHz;
    m_Services.toolChoices.Changed(m_ToolChoices, settings::ToolChoiceKey::SampleRate);
    if (m_DelayTimesWindow && m_DelayTimesWindow->SampleRate() != sampleRateHz)
        m_DelayTimesWindow->SetSampleRate(sampleRateHz);
    if (m_SamplesWindow && m_SamplesWindow->SampleRate() != sampleRateHz) m_SamplesWindow->SetSampleRate(sampleRateHz);
}

// The spin box calls on every keystroke that makes a value: each hands its
// texts to the save thread, which coalesces those that come while it writes.
void FrmCalculator::OnReferencePitchChanged(double hz) {
    m_ToolChoices.referencePitchHz = hz;
    m_Services.toolChoices.Changed(m_ToolChoices, settings::ToolChoiceKey::ReferencePitch);
}

// After a "Use" the next Enter or Space is the calculator's, not one more
// tap, and typed keys go to the calculator.
void FrmCalculator::TakeFocusBackFromTool() {
    raise();
    activateWindow();
    FocusCurrentUnit();
}

// The entry makes Bpm the current unit, and so does switching to the
// Musical panel. The Bpm button is selected without its Click, which would
// convert the new entry.
bool FrmCalculator::OnUseTempo(const engine::Decimal& bpm) {
    if (!convert::EnterTempo(m_Calc, bpm)) return false;
    MnuViewMusicalClick();
    m_OptConv.SelectQuietly(0);
    ToolInputsChanged();
    TakeFocusBackFromTool();
    return true;
}

// A level is a number in whatever dB scale the user has chosen: the unit
// and the panel stay.
bool FrmCalculator::OnUseLevel(double db) {
    if (!convert::EnterLevel(m_Calc, db)) return false;
    ToolInputsChanged();
    TakeFocusBackFromTool();
    return true;
}

// Switching to the Musical panel makes Bpm the current unit: Hz is made
// current after it, and its button selected without its Click, which would
// convert the new entry.
bool FrmCalculator::OnUseFrequency(const engine::Decimal& hz) {
    if (!convert::EnterFrequency(m_Calc, hz)) return false;
    MnuViewMusicalClick();
    m_Calc.state().g_SumConversion = 2;
    m_OptConv.SelectQuietly(2);
    ToolInputsChanged();
    TakeFocusBackFromTool();
    return true;
}

}  // namespace tembrix::app
