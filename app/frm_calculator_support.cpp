// The main window's stored defaults, constant menus and Help commands: the
// load steps that fill the Defaults and Constants menus, the handlers of
// their arrays, and the Help menu's update check, links and About box.
#include <QAction>

#include "app/constant_menus.h"
#include "app/frm_about.h"
#include "app/frm_calculator.h"
#include "app/support_links.h"
#include "settings/defaults_menu.h"
#include "settings/settings_store.h"
#include "settings/update_check.h"

namespace tembrix {

// Load step 1; its last step is the scheduled update check, which may offer
// an update before the window is shown.
void FrmCalculator::LoadStoredSettings() {
    LoadSettings(m_Calc.state(), [this](CalculatorState& state) {
        ScheduledCheck(state, [this] { return m_Services.checkForUpdate(m_UpdateUi); });
    });
}

// Load step 4. A click takes effect from the next key ("=", "rnd") or the
// next start ("Auto Check") and is saved at once, and again at unload.
void FrmCalculator::LoadDefaultsMenus() {
    CalculatorState& state = m_Calc.state();
    LoadRoundMenu(*m_MnuDefRound, state.m_RoundDigits);
    LoadEqualsMenu(*m_MnuDefEqu, state.m_EqualsMode);
    LoadAutoCheckMenu(*m_MnuDefAutoChk, state.m_AutoCheck);
    m_MnuDefRound->OnClick([this](int i) { ChooseDefault(*m_MnuDefRound, m_Calc.state(), SettingKey::RoundFunction, i); });
    m_MnuDefEqu->OnClick([this](int i) { ChooseDefault(*m_MnuDefEqu, m_Calc.state(), SettingKey::EqualsFunction, i); });
    m_MnuDefAutoChk->OnClick([this](int i) { ChooseDefault(*m_MnuDefAutoChk, m_Calc.state(), SettingKey::AutoCheck, i); });
}

// Load step 5.
void FrmCalculator::LoadConstantMenus() {
    LoadNoteMenu(*m_MnuNoteHz);
    LoadDistanceMenu(*m_MnudBDist);
    LoadPowerMenu(*m_MnuWatt);
    for (forms::QtMenuArray* array : {m_MnuNoteHz, m_MnudBDist, m_MnuWatt})
        array->OnClick([this, array](int i) { ChooseConstant(m_Calc, *array, i); });
}

void FrmCalculator::ConnectHelpMenu() {
    connect(m_MnuCheckUpdate, &QAction::triggered, this, [this] {
        MnuCheckUpdateClick(m_Calc.state(), m_UpdateUi, [this] { return m_Services.checkForUpdate(m_UpdateUi); });
    });
    connect(m_MnuWebsite, &QAction::triggered, this, [this] { MnuWebsiteClick(*m_Services.urlOpener); });
    connect(m_MnuSupportEmail, &QAction::triggered, this, [this] { MnuSupportEmailClick(*m_Services.urlOpener); });
    connect(m_MnuAbout, &QAction::triggered, this, [this] { ShowAboutBox(this); });
}

}  // namespace tembrix
