// The main window's stored defaults, constant menus and Help commands: the
// load steps that fill the Defaults and Constants menus, the handlers of
// their arrays, and the Help menu's update check, links and About box.
#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

#include "app/constant_menus.h"
#include "app/frm_about.h"
#include "app/frm_calculator.h"
#include "app/support_links.h"
#include "settings/defaults_menu.h"
#include "settings/settings_store.h"
#include "settings/update_check_qt.h"

namespace tembrix {

// Load step 1. The scheduled update check that used to end it waits for the
// shown window (ScheduleUpdateCheckWhenShown): the load never waits for the
// network, and an offer appears over the main window.
void FrmCalculator::LoadStoredSettings() { LoadSettings(m_Calc.state()); }

namespace {

// Runs `act` once from the event loop after the window's first expose, that
// is once it is mapped and its first paint is under way, so that nothing the
// act loads (libcurl and its libraries) delays the first frame.
class AfterFirstExpose : public QObject {
public:
    AfterFirstExpose(QWindow* window, std::function<void()> act) : QObject(window), m_Act(std::move(act)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && m_Act) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::exchange(m_Act, {}));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_Act;
};

}  // namespace

void FrmCalculator::ScheduleUpdateCheckWhenShown() {
    if (std::exchange(m_UpdateCheckScheduled, true)) return;
    create();  // the native window, to watch before it is first shown
    new AfterFirstExpose(windowHandle(), [this] { m_UpdateCheck.ScheduledCheck(); });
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
    connect(m_MnuCheckUpdate, &QAction::triggered, &m_UpdateCheck, &UpdateCheck::MnuCheckUpdateClick);
    connect(m_MnuWebsite, &QAction::triggered, this, [this] { MnuWebsiteClick(*m_Services.urlOpener); });
    connect(m_MnuSupportEmail, &QAction::triggered, this, [this] { MnuSupportEmailClick(*m_Services.urlOpener); });
    connect(m_MnuAbout, &QAction::triggered, this, [this] { ShowAboutBox(this); });
}

}  // namespace tembrix
