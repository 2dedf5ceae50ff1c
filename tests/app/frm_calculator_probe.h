// The inside of a FrmCalculator as the tests read and drive it: its keys,
// the calculator's state, the form's controls as the form sees them, the
// signature menu's tags, the tools' choices and the update check. The
// window's own public face is what the program's start uses; menu items and
// tool windows the tests find by their names (MenuItem, OpenedTool), and
// only what a name cannot reach goes through here.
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
    forms::Announcer* Announcer() const { return m_Window.m_Announcer; }
    forms::Label* Lbl(int16_t index) const { return m_Window.Lbl(index); }
    forms::Shape* shpMusical() const { return m_Window.m_shpMusical; }
    forms::Shape* shpSnd() const { return m_Window.m_shpSnd; }

    // The signature pop-up: its items' tags are the form's own.
    const forms::QtMenuArray& MnuBarSig() const { return *m_Window.m_MnuBarSig; }
    // The tools' choices as the window holds them, to be saved.
    int32_t SampleRate() const { return m_Window.m_ToolChoices.sampleRateHz; }
    double ReferencePitchHz() const { return m_Window.m_ToolChoices.referencePitchHz; }

private:
    app::FrmCalculator& m_Window;
};

}  // namespace tembrix::testing
