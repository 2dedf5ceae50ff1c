// The tool windows of the Mode menu: Tap Tempo, Metronome, Delay Times, Bars, Pitch,
// Varispeed, Samples and Level Sum. Each is made on first use, belongs to
// the main window (AdoptToolWindow), lives as long as it and is shown
// again, not made again, on the next choice of its item.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "app/frm_calculator.h"
#include "convert/units.h"
#include "tool_windows/bars_window.h"
#include "tool_windows/delay_times_window.h"
#include "tool_windows/level_sum_window.h"
#include "tool_windows/metronome_window.h"
#include "tool_windows/pitch_window.h"
#include "tool_windows/samples_window.h"
#include "tool_windows/tap_tempo_window.h"
#include "tool_windows/tool_window.h"
#include "tool_windows/varispeed_window.h"
#include "tools/bars.h"
#include "tools/level_sum.h"
#include "tools/pitch.h"
#include "tools/tap_tempo.h"

namespace tembrix::app {

namespace {

// The unit a level from Level Sum comes in when no dB unit is current.
constexpr int kDbsplUnit = 3;
static_assert(convert::kUnits[kDbsplUnit].caption == "dBspl");

bool IsDecibelUnit(int unit) {
    return unit >= 0 && static_cast<size_t>(unit) < convert::kUnits.size() &&
           convert::kUnits[static_cast<size_t>(unit)].kind == convert::UnitKind::Decibel;
}

}  // namespace

void FrmCalculator::ConnectTools() {
    connect(m_MnuTapTempo, &QAction::triggered, this, [this] { MnuTapTempoClick(); });
    connect(m_MnuMetronome, &QAction::triggered, this, [this] { MnuMetronomeClick(); });
    connect(m_MnuDelayTimes, &QAction::triggered, this, [this] { MnuDelayTimesClick(); });
    connect(m_MnuBars, &QAction::triggered, this, [this] { MnuBarsClick(); });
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
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) { ToolTookTheKeyboard(focus); });
}

// A closed table is not kept current: a refresh takes about half a
// millisecond and would follow every key. Opening it again refreshes it.
void FrmCalculator::ToolInputsChanged() {
    if (m_DelayTimesWindow && m_DelayTimesWindow->isVisible()) m_DelayTimesWindow->ScheduleRefresh();
    if (m_BarsWindow && m_BarsWindow->isVisible()) m_BarsWindow->ScheduleRefresh();
    if (m_PitchWindow && m_PitchWindow->isVisible()) m_PitchWindow->ScheduleRefresh();
    if (m_VarispeedWindow && m_VarispeedWindow->isVisible()) m_VarispeedWindow->ScheduleRefresh();
    if (m_MetronomeWindow && m_MetronomeWindow->isVisible()) m_MetronomeWindow->ScheduleRefresh();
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
        tool_windows::AdoptToolWindow(*tool, owner);
    } else if constexpr (requires { tool->Refresh(); }) {
        tool->Refresh();
    }
    ShowTool(*tool);
}
}  // namespace

tools::DisplaySource FrmCalculator::ToolSource() const {
    const engine::CalculatorState& s = m_Calc.state();
    return {m_Display.GetDisplayText(), s.g_SumConversion, TxtValue(0)->Text(), TxtValue(1)->Text(), s.m_NoteType};
}

void FrmCalculator::MnuTapTempoClick() {
    OpenTool(m_TapTempoWindow, *this, [this] {
        return std::make_unique<tool_windows::TapTempoWindow>(
            [this](const engine::Decimal& bpm) { return OnUseTempo(bpm); },
            [this](const engine::Decimal& bpm) { MetronomeAt(bpm); });
    });
}

// The metronome starts from the display's tempo when it is in Bpm, else
// from Tap Tempo's, else at 120; its choices are saved at once on a change.
void FrmCalculator::MnuMetronomeClick() {
    OpenTool(m_MetronomeWindow, *this, [this] {
        tool_windows::MetronomeInputs inputs;
        inputs.display = [this] { return ToolSource(); };
        if (m_TapTempoWindow) inputs.tappedTempo = m_TapTempoWindow->Tempo();
        inputs.choices = {m_ToolChoices.metronomeBeats, m_ToolChoices.metronomeSubdivision,
                          m_ToolChoices.metronomeLevelDb};
        inputs.chosen = [this](const tool_windows::MetronomeChoices& chosen) { OnMetronomeChosen(chosen); };
        inputs.sampleRateHz = [this] { return SampleRate(); };
        return std::make_unique<tool_windows::MetronomeWindow>(std::move(inputs));
    });
}

void FrmCalculator::MetronomeAt(const engine::Decimal& bpm) {
    MnuMetronomeClick();
    m_MetronomeWindow->SetTempo(bpm);
}

// Only the choice that changed counts as this instance's.
void FrmCalculator::OnMetronomeChosen(const tool_windows::MetronomeChoices& chosen) {
    settings::ToolChoices& c = m_ToolChoices;
    const auto changed = [&](int32_t& held, int32_t now, settings::ToolChoiceKey key) {
        if (held == now) return;
        held = now;
        m_Services.toolChoices.Changed(c, key);
    };
    changed(c.metronomeBeats, chosen.beatsPerBar, settings::ToolChoiceKey::MetronomeBeats);
    changed(c.metronomeSubdivision, chosen.subdivision, settings::ToolChoiceKey::MetronomeSubdivision);
    changed(c.metronomeLevelDb, chosen.levelDb, settings::ToolChoiceKey::MetronomeLevel);
}

void FrmCalculator::MnuDelayTimesClick() {
    OpenTool(m_DelayTimesWindow, *this, [this] {
        return std::make_unique<tool_windows::DelayTimesWindow>([this] { return ToolSource(); }, SampleRate(),
                                                                [this](int32_t hz) { OnSampleRateChanged(hz); });
    });
}

void FrmCalculator::MnuBarsClick() {
    OpenTool(m_BarsWindow, *this, [this] {
        return std::make_unique<tool_windows::BarsWindow>(
            tool_windows::BarsWindow::Calls{
                [this] { return ToolSource(); }, [this](int32_t hz) { OnSampleRateChanged(hz); },
                [this](const engine::Decimal& seconds) { return OnUseSeconds(seconds); },
                [this](const engine::Decimal& bpm) { return OnUseTempo(bpm, tools::kLoopTempoPlaces); }},
            SampleRate());
    });
}

void FrmCalculator::MnuPitchClick() {
    OpenTool(m_PitchWindow, *this, [this] {
        return std::make_unique<tool_windows::PitchWindow>(
            [this] { return ToolSource(); }, ReferencePitchHz(),
            [this](double hz) { OnReferencePitchChanged(hz); },
            [this](const engine::Decimal& hz) { return OnUseFrequency(hz); });
    });
}

void FrmCalculator::MnuVarispeedClick() {
    OpenTool(m_VarispeedWindow, *this, [this] {
        return std::make_unique<tool_windows::VarispeedWindow>(
            [this] { return ToolSource(); }, [this](const engine::Decimal& bpm) { return OnUseTempo(bpm); });
    });
}

void FrmCalculator::MnuSamplesClick() {
    OpenTool(m_SamplesWindow, *this, [this] {
        return std::make_unique<tool_windows::SamplesWindow>(
            SampleRate(), [this](int32_t hz) { OnSampleRateChanged(hz); },
            [this](const engine::Decimal& bpm) { return OnUseTempo(bpm); });
    });
}

void FrmCalculator::MnuLevelSumClick() {
    OpenTool(m_LevelSumWindow, *this, [this] {
        return std::make_unique<tool_windows::LevelSumWindow>([this](double db) { return OnUseLevel(db); });
    });
}

// The window that chose the rate shows it already; the other follows.
void FrmCalculator::OnSampleRateChanged(int32_t sampleRateHz) {
    m_ToolChoices.sampleRateHz = sampleRateHz;
    m_Services.toolChoices.Changed(m_ToolChoices, settings::ToolChoiceKey::SampleRate);
    if (m_DelayTimesWindow && m_DelayTimesWindow->SampleRate() != sampleRateHz)
        m_DelayTimesWindow->SetSampleRate(sampleRateHz);
    if (m_SamplesWindow && m_SamplesWindow->SampleRate() != sampleRateHz) m_SamplesWindow->SetSampleRate(sampleRateHz);
    if (m_BarsWindow && m_BarsWindow->SampleRate() != sampleRateHz) m_BarsWindow->SetSampleRate(sampleRateHz);
}

// The spin box calls on every keystroke that makes a value: each hands its
// texts to the save thread, which coalesces those that come while it writes.
void FrmCalculator::OnReferencePitchChanged(double hz) {
    m_ToolChoices.referencePitchHz = hz;
    m_Services.toolChoices.Changed(m_ToolChoices, settings::ToolChoiceKey::ReferencePitch);
}

// After a "Use" the next Enter or Space is the calculator's, not one more
// tap, and typed keys go to the calculator, whichever window was active.
// A window manager may refuse the request while it is still activating the
// tool for the click on "Use", so it is made again, a few times in the
// first second, while a tool still holds the keyboard.
void FrmCalculator::TakeFocusBackFromTool() {
    raise();
    activateWindow();
    FocusCurrentUnit();
    m_KeyboardHandedBack.start();
    for (int ms : {100, 300, 700}) QTimer::singleShot(ms, this, [this] { KeyboardStillWithTool(); });
}

void FrmCalculator::KeyboardStillWithTool() {
    if (!m_KeyboardHandedBack.isValid() || m_KeyboardHandedBack.hasExpired(kLateActivationMs)) return;
    if (HandsKeyboardBackFrom(QGuiApplication::focusWindow())) activateWindow();
}

// A tool window of this one holding the keyboard, with no dialog or menu
// of the program open.
bool FrmCalculator::HandsKeyboardBackFrom(QWindow* focus) const {
    if (!focus || focus == windowHandle() || focus->transientParent() != windowHandle()) return false;
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

// A click on "Use" in an inactive tool also asks the window manager to
// activate the tool: Qt asks at the press, and the window manager may
// grant it after it gave this window the keyboard at the release. A tool
// that becomes active by itself this soon after a "Use" hands the keyboard
// back once more.
void FrmCalculator::ToolTookTheKeyboard(QWindow* focus) {
    if (!m_KeyboardHandedBack.isValid() || m_KeyboardHandedBack.hasExpired(kLateActivationMs)) return;
    if (!HandsKeyboardBackFrom(focus)) return;
    m_KeyboardHandedBack.invalidate();
    activateWindow();
    FocusCurrentUnit();
}

// The entry makes Bpm the current unit, and so does switching to the
// Musical panel. The Bpm button is selected without its Click, which would
// convert the new entry.
bool FrmCalculator::OnUseTempo(const engine::Decimal& bpm, int places) {
    if (!tools::EnterTempo(m_Calc, bpm, places)) return false;
    MnuViewMusicalClick();
    m_OptConv.SelectQuietly(0);
    ToolInputsChanged();
    TakeFocusBackFromTool();
    return true;
}

// A level is a number in any of the dB scales: one already current stays,
// and otherwise the Sound panel comes up with dBspl current, its button
// selected without its Click, which would convert the new entry.
bool FrmCalculator::OnUseLevel(double db) {
    if (!tools::EnterLevel(m_Calc, db)) return false;
    if (!IsDecibelUnit(m_Calc.state().g_SumConversion)) {
        MnuViewSoundClick();
        m_Calc.state().g_SumConversion = kDbsplUnit;
        m_OptConv.SelectQuietly(kDbsplUnit);
    }
    ToolInputsChanged();
    TakeFocusBackFromTool();
    return true;
}

// Switching to the Musical panel makes Bpm the current unit: Hz is made
// current after it, and its button selected without its Click, which would
// convert the new entry.
bool FrmCalculator::OnUseFrequency(const engine::Decimal& hz) {
    if (!tools::EnterFrequency(m_Calc, hz)) return false;
    MnuViewMusicalClick();
    m_Calc.state().g_SumConversion = 2;
    m_OptConv.SelectQuietly(2);
    ToolInputsChanged();
    TakeFocusBackFromTool();
    return true;
}

// As a frequency is entered: Seconds is made current after the switch to
// the Musical panel, its button selected without its Click.
bool FrmCalculator::OnUseSeconds(const engine::Decimal& seconds) {
    if (!tools::EnterSeconds(m_Calc, seconds)) return false;
    MnuViewMusicalClick();
    m_Calc.state().g_SumConversion = 1;
    m_OptConv.SelectQuietly(1);
    ToolInputsChanged();
    TakeFocusBackFromTool();
    return true;
}

}  // namespace tembrix::app
