// The main window's load: FormLoad's steps in their order, the ones that
// fill the Defaults, Constants and signature menus (with the handlers of
// their arrays), and the scheduled update check, which waits for the shown
// window.
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <utility>

#include "app/constant_menus.h"
#include "app/defaults_menu.h"
#include "app/frm_calculator.h"
#include "app/startup.h"
#include "keypad/controls.h"
#include "tool_windows/calculator_look.h"
#include "update/update_check_qt.h"

namespace tembrix::app {

// The order matters: the window procedure is replaced before the first key
// window exists, and every menu is complete before the user can reach one.
void FrmCalculator::FormLoad() {
    m_Loaded = true;
    // 1. The stored defaults, and the tools' choices. The scheduled update
    // check that used to end this step starts once the window is shown
    // (ScheduleUpdateCheckWhenShown): the load never waits for the network,
    // and an offer appears over the main window.
    LoadStoredSettings();
    // 2. The caption.
    setWindowTitle(QString::fromStdString(GetAppTitle()));
    // 3. "About" and the application title.
    m_MnuAbout->setText(m_MnuAbout->text() + " " + constants::kAppTitle);
    // 4. The Defaults menus, checked from the values of step 1.
    LoadDefaultsMenus();
    // 5. The three constant menus.
    LoadConstantMenus();
    // 6. The signature menu.
    LoadSignatureMenu();
    // 7. The first note type; selecting it raises the list's Click.
    m_CmbConv->SetListIndex(0);
    // 8. The hook that paints the keys and the display.
    keypad::controls::HookForm(m_Form);
    // 9. The keypad.
    keypad::controls::CreateKeypad(m_Form, 0, 0, Host());
    // 10. The display.
    keypad::controls::CreateDisplay(m_Form, 0, 0);
    // Then Tab's walk through the controls and the keys just made.
    SetTabOrder();
    // Every widget of the window exists now.
    tool_windows::KeepCalculatorLook(*this);
}

void FrmCalculator::LoadStoredSettings() {
    m_Services.settings.Load(m_Calc.state());
    m_ToolChoices = m_Services.toolChoices.Load();
}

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

// A click takes effect from the next key ("=", "rnd") or the
// next start ("Auto Check") and is saved at once, and again at unload.
void FrmCalculator::LoadDefaultsMenus() {
    engine::CalculatorState& state = m_Calc.state();
    LoadRoundMenu(*m_MnuDefRound, state.m_RoundDigits);
    LoadEqualsMenu(*m_MnuDefEqu, state.m_EqualsMode);
    LoadAutoCheckMenu(*m_MnuDefAutoChk, state.m_AutoCheck);
    const auto onClick = [this](forms::QtMenuArray* array, settings::SettingKey key) {
        array->OnClick([this, array, key](int i) { ChooseDefault(*array, m_Calc.state(), m_Services.settings, key, i); });
    };
    onClick(m_MnuDefRound, settings::SettingKey::RoundFunction);
    onClick(m_MnuDefEqu, settings::SettingKey::EqualsFunction);
    onClick(m_MnuDefAutoChk, settings::SettingKey::AutoCheck);
}

void FrmCalculator::LoadConstantMenus() {
    LoadNoteMenu(*m_MnuNoteHz);
    LoadDistanceMenu(*m_MnudBDist);
    LoadPowerMenu(*m_MnuWatt);
    for (forms::QtMenuArray* array : {m_MnuNoteHz, m_MnudBDist, m_MnuWatt})
        array->OnClick([this, array](int i) { ChooseConstant(m_Calc, *array, i); });
}

// Entry i is 2^i, as caption and as tag.
void FrmCalculator::LoadSignatureMenu() {
    for (int i = 0; i <= 7; ++i) {
        if (i > 0) m_MnuBarSig->Load(i);
        const std::string text = std::to_string(1 << i);
        m_MnuBarSig->SetCaption(i, text);
        m_MnuBarSig->SetTag(i, text);
    }
}

}  // namespace tembrix::app
