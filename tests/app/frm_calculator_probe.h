// The inside of a FrmCalculator as the tests read and drive it: its keys,
// controls, menu items, tool windows and update check. The window's own
// public face is what the program's start uses; everything a test needs
// beyond that goes through here, and only what some test needs.
#pragma once

#include <cstdint>

#include "app/frm_calculator.h"

namespace tembrix::testing {

class FrmCalculatorProbe {
public:
    explicit FrmCalculatorProbe(app::FrmCalculator& window) : m_Window(window) {}

    // A key as the keypad hands it on.
    void OnKeyExecute(int16_t key) { m_Window.OnKeyExecute(key); }
    engine::CalculatorState& State() { return m_Window.m_Calc.state(); }
    update::UpdateCheck& Update() { return m_Window.m_UpdateCheck; }
    w32::HWND FormHandle() const { return m_Window.m_Form; }

    QWidget* ClientArea() const { return m_Window.m_Client; }
    forms::OptionButton* OptConv(int16_t index) const { return m_Window.OptConv(index); }
    forms::OptionGroup& OptConvGroup() { return m_Window.m_OptConv; }
    forms::TextBox* TxtValue(int16_t index) const { return m_Window.TxtValue(index); }
    forms::DropDownList* CmbConv() const { return m_Window.m_CmbConv; }
    forms::Label* Lbl(int16_t index) const { return m_Window.Lbl(index); }
    forms::Shape* shpMusical() const { return m_Window.m_shpMusical; }
    forms::Shape* shpSnd() const { return m_Window.m_shpSnd; }

    forms::QtMenuArray& MnuDefEqu() { return *m_Window.m_MnuDefEqu; }
    forms::QtMenuArray& MnuDefRound() { return *m_Window.m_MnuDefRound; }
    forms::QtMenuArray& MnuDefAutoChk() { return *m_Window.m_MnuDefAutoChk; }
    forms::QtMenuArray& MnuBarSig() { return *m_Window.m_MnuBarSig; }
    forms::QtMenuArray& MnuNoteHz() { return *m_Window.m_MnuNoteHz; }
    forms::QtMenuArray& MnudBDist() { return *m_Window.m_MnudBDist; }
    forms::QtMenuArray& MnuWatt() { return *m_Window.m_MnuWatt; }
    // The plain items; trigger() is their Click.
    QAction* MnuCopy() const { return m_Window.m_MnuCopy; }
    QAction* MnuPaste() const { return m_Window.m_MnuPaste; }
    QAction* MnuClear() const { return m_Window.m_MnuClear; }
    QAction* MnuHotkey(int16_t keyCode) const { return m_Window.MnuHotkey(keyCode); }
    QAction* MnuViewMusical() const { return m_Window.m_MnuViewMusical; }
    QAction* MnuViewSound() const { return m_Window.m_MnuViewSound; }
    QMenu* MnuConstSign() const { return m_Window.m_MnuConstSign; }
    QAction* MnuCheckUpdate() const { return m_Window.m_MnuCheckUpdate; }
    QAction* MnuSupportEmail() const { return m_Window.m_MnuSupportEmail; }
    QAction* MnuWebsite() const { return m_Window.m_MnuWebsite; }
    QAction* MnuAbout() const { return m_Window.m_MnuAbout; }
    QAction* MnuTapTempo() const { return m_Window.m_MnuTapTempo; }
    QAction* MnuDelayTimes() const { return m_Window.m_MnuDelayTimes; }
    QAction* MnuBars() const { return m_Window.m_MnuBars; }
    QAction* MnuPitch() const { return m_Window.m_MnuPitch; }
    QAction* MnuVarispeed() const { return m_Window.m_MnuVarispeed; }
    QAction* MnuSamples() const { return m_Window.m_MnuSamples; }
    QAction* MnuLevelSum() const { return m_Window.m_MnuLevelSum; }

    // The tool windows; null until first opened.
    tool_windows::TapTempoWindow* TapTempo() const { return m_Window.m_TapTempoWindow.get(); }
    tool_windows::DelayTimesWindow* DelayTimes() const { return m_Window.m_DelayTimesWindow.get(); }
    tool_windows::BarsWindow* Bars() const { return m_Window.m_BarsWindow.get(); }
    tool_windows::PitchWindow* Pitch() const { return m_Window.m_PitchWindow.get(); }
    tool_windows::VarispeedWindow* Varispeed() const { return m_Window.m_VarispeedWindow.get(); }
    tool_windows::SamplesWindow* Samples() const { return m_Window.m_SamplesWindow.get(); }
    tool_windows::LevelSumWindow* LevelSum() const { return m_Window.m_LevelSumWindow.get(); }
    // The tools' choices as the window holds them, to be saved.
    int32_t SampleRate() const { return m_Window.m_ToolChoices.sampleRateHz; }
    double ReferencePitchHz() const { return m_Window.m_ToolChoices.referencePitchHz; }

private:
    app::FrmCalculator& m_Window;
};

}  // namespace tembrix::testing
