// FrmCalculator: the main window. This class is the shell: it builds the
// controls and the menu bar, runs the load and unload sequences and forwards
// each event to the folder that owns the behaviour (conversions to convert/,
// keys and painting to keypad/, calculator keys and the clipboard to the
// engine). The controls table, the menu bar and the view switch live in
// frm_calculator_layout.cpp, frm_calculator_menus.cpp and view_switch.cpp.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_services.h"
#include "app/engine_adapters.h"
#include "app/update_ui_qt.h"
#include "engine/calculator.h"
#include "keypad/keypad_host.h"
#include "platform/forms/announcer.h"
#include "platform/forms/drop_down_list.h"
#include "platform/forms/menu_array_qt.h"
#include "platform/forms/option_group.h"
#include "platform/forms/static_controls.h"
#include "platform/forms/text_box.h"
#include "platform/win32/windows.h"
#include "tools/display_source.h"

class QAction;
class QMenu;

namespace tembrix::testing {
class FrmCalculatorProbe;  // the tests' way in
}

namespace tembrix::tool_windows {
class BarsWindow;
class DelayTimesWindow;
class PitchWindow;
class LevelSumWindow;
class SamplesWindow;
class TapTempoWindow;
class MetronomeWindow;
struct MetronomeChoices;
class VarispeedWindow;
}  // namespace tembrix::tool_windows

namespace tembrix::app {

class FrmCalculator : public QMainWindow, private keypad::KeypadHost {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 441, kClientHeight = 248;
    static constexpr int kUnitCount = 11;

    explicit FrmCalculator(AppServices services);
    ~FrmCalculator() override;

    // Loads the window (the load sequence, once), centres it and shows it.
    void Show();
    // The display's first text, not announced.
    void OnSetDisplayText(std::string_view text);

signals:
    // The unload sequence has run: the program ends here, whatever other
    // window of ours (the help) may still be open.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class testing::FrmCalculatorProbe;

    // KeypadHost
    void OnKeyExecute(int16_t key) override;
    void SetTextSig(int16_t index) override;
    void PopupSignatureMenu(int x, int y) override;
    void FocusCurrentUnit() override;
    keypad::KeypadHost& Host() { return *this; }

    void BuildControls();     // frm_calculator_layout.cpp
    void BuildMusicalPanel();
    void BuildSoundPanel();
    void SetTabOrder();
    void PutDisplayBeforeKeys();
    void BuildMenus();        // frm_calculator_menus.cpp
    void BuildEditMenu();
    void BuildModeMenu();
    void BuildDefaultsMenu();
    void BuildConstantsMenu();
    void BuildHelpMenu();
    void ConnectEvents();
    void ConnectHelpMenu();
    void LoadStoredSettings();  // frm_calculator_load.cpp
    void ScheduleUpdateCheckWhenShown();
    void LoadDefaultsMenus();
    void LoadConstantMenus();
    void LoadSignatureMenu();
    void ConnectTools();
    void MnuTapTempoClick();
    void MnuMetronomeClick();
    // Opens the metronome at `bpm` (from Tap Tempo).
    void MetronomeAt(const engine::Decimal& bpm);
    void MnuDelayTimesClick();
    void MnuBarsClick();
    void MnuPitchClick();
    void MnuVarispeedClick();
    void MnuSamplesClick();
    void MnuLevelSumClick();
    void ToolInputsChanged();
    void TakeFocusBackFromTool();
    void ToolTookTheKeyboard(QWindow* focus);
    void KeyboardStillWithTool();
    bool HandsKeyboardBackFrom(QWindow* focus) const;
    // How long after a "Use" a tool taking the keyboard by itself is taken
    // for the window manager's late answer to the click on "Use".
    static constexpr qint64 kLateActivationMs = 1000;
    // A tapped tempo as a new typed entry in Bpm, on the Musical panel;
    // the keyboard focus comes back here, so the next key is the calculator's.
    bool OnUseTempo(const engine::Decimal& bpm, int places = 2);
    // A level sum as a new typed entry in the current unit; the focus comes back here.
    bool OnUseLevel(double db);
    // The sample rate of the Delay Times and Samples windows: a choice in
    // either is told here, saved at once, and the other follows it.
    int32_t SampleRate() const { return m_ToolChoices.sampleRateHz; }
    // The display in its unit and the Musical panel's inputs, as the tools read them.
    tools::DisplaySource ToolSource() const;
    void OnSampleRateChanged(int32_t sampleRateHz);
    // A note's frequency as a new typed entry in Hz, on the Musical panel.
    bool OnUseFrequency(const engine::Decimal& hz);
    // A length of bars as a new typed entry in Seconds, on the Musical panel.
    bool OnUseSeconds(const engine::Decimal& seconds);
    // The Pitch window's A4, loaded with the window and saved at once on a
    // change.
    double ReferencePitchHz() const { return m_ToolChoices.referencePitchHz; }
    void OnReferencePitchChanged(double hz);
    void OnMetronomeChosen(const tool_windows::MetronomeChoices& chosen);

    // What a screen reader hears of the display (frm_calculator_speech.cpp):
    // every new text but the one a digit or point key types is said, once
    // the handler that made it has ended, from wherever the focus is.
    void ExecuteKey(int16_t key, const std::function<void()>& run);
    void DisplayChanged();
    void AnnounceDisplay();

    void FormLoad();
    void FormUnload();
    void FormClick();
    void OpenFirstMenu();
    void MnuViewMusicalClick();  // view_switch.cpp
    void MnuViewSoundClick();
    void OnShowMusicView(bool show);
    void OnShowSoundView(bool show);
    void MnuBarSigClick(int index);
    void MnuCopyClick();
    void MnuPasteClick();

    // The controls by their index, as the handlers name them.
    forms::OptionButton* OptConv(int16_t index) const { return m_OptConv.Button(index); }
    forms::TextBox* TxtValue(int16_t index) const { return m_TxtValue.at(static_cast<size_t>(index)); }
    forms::Label* Lbl(int16_t index) const { return m_Lbl.at(static_cast<size_t>(index)); }

    // Runs a box handler on the box's Text and Tag and writes both back.
    template <typename Handler>
    void WithBoxTexts(int16_t index, Handler handler);

    AppServices m_Services;
    UpdateUiQt m_UpdateUi{this, *m_Services.urlOpener};
    KeypadDisplay m_Display;
    QtClipboard m_Clipboard;
    engine::Calculator m_Calc{m_Display};
    update::UpdateCheck m_UpdateCheck{m_Calc.state(), m_Services.settings, m_UpdateUi, m_Services.update};
    forms::Announcer* m_Announcer = nullptr;
    bool m_DisplayQuiet = false;       // a change now is number entry, or the first text
    bool m_AnnouncePending = false;
    bool m_UpdateCheckScheduled = false;
    bool m_Loaded = false;
    bool m_Unloaded = false;

    QWidget* m_Client = nullptr;
    w32::HWND m_Form = nullptr;
    forms::OptionGroup m_OptConv;
    std::array<forms::TextBox*, 2> m_TxtValue{};
    std::array<std::string, 2> m_TxtValueAccepted{"1", "1"};  // what each box falls back to
    std::array<forms::Label*, 6> m_Lbl{};
    forms::DropDownList* m_CmbConv = nullptr;
    forms::Shape* m_shpMusical = nullptr;
    forms::Shape* m_shpSnd = nullptr;
    forms::OptionFrame* m_MusicalUnits = nullptr;   // OptConv(0..2)
    forms::OptionFrame* m_SoundUnits = nullptr;     // OptConv(3..10)

    QAction* m_MnuCopy = nullptr;
    QAction* m_MnuPaste = nullptr;
    QAction* m_MnuClear = nullptr;
    std::map<int16_t, QAction*> m_MnuHotkey;
    QAction* m_MnuViewMusical = nullptr;
    QAction* m_MnuViewSound = nullptr;
    QMenu* m_MnuConstSign = nullptr;
    QAction* m_MnuCheckUpdate = nullptr;
    QAction* m_MnuSupportEmail = nullptr;
    QAction* m_MnuWebsite = nullptr;
    QAction* m_MnuAbout = nullptr;
    QAction* m_MnuTapTempo = nullptr;
    QAction* m_MnuMetronome = nullptr;
    QAction* m_MnuDelayTimes = nullptr;
    QAction* m_MnuBars = nullptr;
    QAction* m_MnuPitch = nullptr;
    QAction* m_MnuVarispeed = nullptr;
    QAction* m_MnuSamples = nullptr;
    QAction* m_MnuLevelSum = nullptr;
    // The tools' stored choices; the defaults until the load reads them.
    settings::ToolChoices m_ToolChoices;
    // Since the last "Use" handed the keyboard back here.
    QElapsedTimer m_KeyboardHandedBack;
    // Top-level windows of their own, not children: a child window would
    // share this window's shortcuts (Del would clear the calculator while
    // the Tap Tempo window is active).
    std::unique_ptr<tool_windows::TapTempoWindow> m_TapTempoWindow;
    std::unique_ptr<tool_windows::MetronomeWindow> m_MetronomeWindow;
    std::unique_ptr<tool_windows::DelayTimesWindow> m_DelayTimesWindow;
    std::unique_ptr<tool_windows::BarsWindow> m_BarsWindow;
    std::unique_ptr<tool_windows::PitchWindow> m_PitchWindow;
    std::unique_ptr<tool_windows::VarispeedWindow> m_VarispeedWindow;
    std::unique_ptr<tool_windows::SamplesWindow> m_SamplesWindow;
    std::unique_ptr<tool_windows::LevelSumWindow> m_LevelSumWindow;
    forms::QtMenuArray* m_MnuDefEqu = nullptr;
    forms::QtMenuArray* m_MnuDefRound = nullptr;
    forms::QtMenuArray* m_MnuDefAutoChk = nullptr;
    forms::QtMenuArray* m_MnuBarSig = nullptr;
    forms::QtMenuArray* m_MnuNoteHz = nullptr;
    forms::QtMenuArray* m_MnudBDist = nullptr;
    forms::QtMenuArray* m_MnuWatt = nullptr;
};

}  // namespace tembrix::app
