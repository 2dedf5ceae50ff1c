// The Mode menu: the Musical and Sound panels of FrmCalculator. After a
// switch the keyboard focus is on the current unit's button of the panel
// shown: hiding the focused control would hand the focus on to whatever
// comes next, a number box among others, whose text a typed digit would
// then silently replace.
#include <QAction>

#include "app/frm_calculator.h"
#include "keypad/controls.h"

namespace tembrix::app {

namespace {
// Hidden, the Sound panel lies this far below its shown place.
constexpr int kSoundPanelDrop = 160;
}  // namespace

void FrmCalculator::MnuViewMusicalClick() {
    if (m_MnuViewMusical->isChecked()) return;
    OnShowMusicView(true);
    OnShowSoundView(false);
    m_MnuViewMusical->setChecked(true);
    m_MnuViewSound->setChecked(false);
    m_Calc.state().g_SumConversion = 0;
    FocusCurrentUnit();
}

void FrmCalculator::MnuViewSoundClick() {
    if (m_MnuViewSound->isChecked()) return;
    OnShowMusicView(false);
    OnShowSoundView(true);
    m_MnuViewMusical->setChecked(false);
    m_MnuViewSound->setChecked(true);
    m_Calc.state().g_SumConversion = 3;
    FocusCurrentUnit();
}

void FrmCalculator::OnShowMusicView(bool show) {
    // The unit buttons show and hide with the frame that groups them.
    QWidget* const panel[] = {m_shpMusical, Lbl(0), Lbl(1), TxtValue(0), TxtValue(1), m_MusicalUnits, m_CmbConv};
    for (QWidget* control : panel) control->setVisible(show);
    const int command = show ? w32::SW_SHOW : w32::SW_HIDE;
    w32::ShowWindow(keypad::controls::State().g_SigButton0, command);
    w32::ShowWindow(keypad::controls::State().g_SigButton1, command);
}

// The move is relative: the panel lands in place only because shows and
// hides alternate, which the Mode items ensure by ignoring the checked one.
void FrmCalculator::OnShowSoundView(bool show) {
    // The unit buttons move, show and hide with the frame that groups them.
    QWidget* const panel[] = {m_shpSnd, Lbl(2), Lbl(3), Lbl(4), m_SoundUnits};
    const int dy = show ? -kSoundPanelDrop : kSoundPanelDrop;
    for (QWidget* control : panel) {
        control->move(control->x(), control->y() + dy);
        control->setVisible(show);
    }
}

}  // namespace tembrix::app
