#include "app/frm_calculator.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <string>
#include <utility>

#include "app/help_window.h"
#include "app/startup.h"
#include "convert/dispatcher.h"
#include "convert/panel_inputs.h"
#include "engine/key_codes.h"
#include "keypad/controls.h"
#include "platform/win32/form_qt.h"
#include "tool_windows/bars_window.h"
#include "tool_windows/delay_times_window.h"
#include "tool_windows/level_sum_window.h"
#include "tool_windows/metronome_window.h"
#include "tool_windows/pitch_window.h"
#include "tool_windows/samples_window.h"
#include "tool_windows/tap_tempo_window.h"
#include "tool_windows/tool_window.h"
#include "tool_windows/varispeed_window.h"

// Exported by QtGui and declared by QtTest, which types its keys with it:
// hands a key to the shortcuts of `receiver`'s window as the keyboard does.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* receiver, ulong timestamp, int key,
                                               Qt::KeyboardModifiers modifiers, const QString& text,
                                               bool autoRepeat, ushort count);

namespace tembrix::app {

FrmCalculator::FrmCalculator(AppServices services) : m_Services(std::move(services)) {
    setWindowIcon(tool_windows::ProgramIcon());
    // A fixed single border: a minimize box and a close box, no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_Client = new QWidget(this);
    m_Client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(m_Client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Where the window is larger than its contents (maximized under Wayland).
    layout()->setAlignment(m_Client, Qt::AlignLeft | Qt::AlignTop);
    tool_windows::FollowFillStates(*this);
    m_Client->installEventFilter(this);
    m_Form = w32::AttachForm(m_Client);
    m_Announcer = new forms::Announcer(m_Client);
    BuildControls();
    BuildMenus();
    ConnectEvents();
    ConnectHelpMenu();
    ConnectTools();
}

FrmCalculator::~FrmCalculator() { FormUnload(); }

void FrmCalculator::ConnectEvents() {
    m_OptConv.OnClick([this](int16_t index) {
        convert::OptConvClick(m_Calc, index, TxtValue(0)->Text(), TxtValue(1)->Text());
    });
    m_OptConv.OnKeyPress([this](int16_t index, int16_t key) {
        int16_t passed = key;
        ExecuteKey(key, [&] { passed = convert::OptConvKeyPress(m_Calc, index, key); });
        return passed;
    });
    for (forms::TextBox* box : m_TxtValue) {
        box->OnGotFocus([this](int16_t i) { WithBoxTexts(i, [i](convert::TextBoxTexts& t) { convert::TxtValueGotFocus(t, i); }); });
        box->OnKeyPress([this](int16_t i, int16_t key) {
            int16_t passed = key;
            WithBoxTexts(i, [&](convert::TextBoxTexts& t) { passed = convert::TxtValueKeyPress(t, i, key); });
            return passed;
        });
        box->OnValidate([this](int16_t i, bool& cancel) {
            WithBoxTexts(i, [&](convert::TextBoxTexts& t) { convert::TxtValueValidate(t, i, cancel); });
        });
        box->OnLostFocus([this](int16_t i) { WithBoxTexts(i, [i](convert::TextBoxTexts& t) { convert::TxtValueLostFocus(t, i); }); });
    }
    m_CmbConv->OnClick([this] { convert::CmbConvClick(m_Calc.state(), m_CmbConv->ListIndex()); });
    m_CmbConv->OnKeyPress([this](int16_t key) {
        int16_t passed = key;
        ExecuteKey(key, [&] { passed = convert::CmbConvKeyPress(m_Calc, key); });
        return passed;
    });

    connect(m_MnuCopy, &QAction::triggered, this, [this] { MnuCopyClick(); });
    connect(m_MnuPaste, &QAction::triggered, this, [this] { MnuPasteClick(); });
    connect(m_MnuClear, &QAction::triggered, this, [this] { OnKeyExecute(engine::keys::kClear); });
    for (const auto& [keyCode, item] : m_MnuHotkey)
        connect(item, &QAction::triggered, this, [this, keyCode = keyCode] { OnKeyExecute(keyCode); });
    forms::OnMenuClick(*m_MnuViewMusical, [this] { MnuViewMusicalClick(); });
    forms::OnMenuClick(*m_MnuViewSound, [this] { MnuViewSoundClick(); });
    m_MnuBarSig->OnClick([this](int index) { MnuBarSigClick(index); });

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(this); });
    auto* menus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menus, &QShortcut::activated, this, [this] { OpenFirstMenu(); });
}

template <typename Handler>
void FrmCalculator::WithBoxTexts(int16_t index, Handler handler) {
    forms::TextBox* box = TxtValue(index);
    std::string& accepted = m_TxtValueAccepted.at(static_cast<size_t>(index));
    convert::TextBoxTexts texts{box->Text(), box->Tag(), accepted};
    handler(texts);
    // Writing an unchanged text back would move the caret to the end.
    if (texts.text != box->Text()) box->SetText(texts.text);
    box->SetTag(texts.tag);
    accepted = std::move(texts.accepted);
}

void FrmCalculator::Show() {
    if (!m_Loaded) FormLoad();
    // Size the window with its menu bar before placing it.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect bounds = frameGeometry();
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }
    ScheduleUpdateCheckWhenShown();
    show();
}

// The window goes away at once, whatever the saves wait for: the settings'
// and the tools' choices are handed to their save threads here, and the
// program waits for them once the event loop has ended (RunMainWindow).
void FrmCalculator::FormUnload() {
    if (!m_Loaded || m_Unloaded) return;
    m_Unloaded = true;
    hide();
    m_UpdateCheck.Abandon();  // a check in flight ends here, and no box follows
    keypad::controls::DestroyKeys();
    keypad::controls::DestroyDisplay();
    keypad::controls::UnhookForm(m_Form);
    m_Services.settings.Save(m_Calc.state(), std::chrono::milliseconds(0));
    m_Services.toolChoices.Save(m_ToolChoices, std::chrono::milliseconds(0));
    emit Unloaded();
}

void FrmCalculator::closeEvent(QCloseEvent* event) {
    FormUnload();
    event->accept();
}

bool FrmCalculator::eventFilter(QObject* watched, QEvent* event) {
    // A click that no control takes lands on the client area itself (the
    // frames let clicks through): the window's background.
    if (watched == m_Client && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_Client->rect().contains(mouse->position().toPoint())) FormClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmCalculator::FormClick() { FocusCurrentUnit(); }

// F10 opens the first menu with its first item active, exactly as Alt+E
// does: the menu bar takes the keyboard, so the arrows walk the menus and a
// screen reader hears each menu as it opens, and the focus goes back where
// it was when the menus close. A menu opened from code instead left the
// focus on the control below, which a screen reader then read between the
// menus. Qt offers that keyboard mode only to the menu's own Alt+letter, so
// F10 runs that key through the window's shortcuts; after the F10 shortcut
// has ended, so that the two never nest.
void FrmCalculator::OpenFirstMenu() {
    QAction* first = menuBar()->actions().value(0);
    if (first == nullptr || first->menu() == nullptr) return;
    const QKeyCombination mnemonic = QKeySequence::mnemonic(first->text())[0];
    if (mnemonic.key() == Qt::Key_unknown) return;
    QTimer::singleShot(0, this, [this, mnemonic] {
        const QString letter = QKeySequence(mnemonic.key()).toString().toLower();
        qt_sendShortcutOverrideEvent(this, 0, mnemonic.key(), mnemonic.keyboardModifiers(), letter, false, 1);
    });
}

void FrmCalculator::MnuCopyClick() { m_Calc.Copy(m_Clipboard); }

void FrmCalculator::MnuPasteClick() { m_Calc.Paste(m_Clipboard); }

void FrmCalculator::SetTextSig(int16_t index) { m_Calc.state().g_TextSig = index; }

void FrmCalculator::PopupSignatureMenu(int x, int y) { forms::PopupMenu(*m_Client, *m_MnuConstSign, x, y); }

void FrmCalculator::FocusCurrentUnit() {
    if (forms::OptionButton* button = OptConv(static_cast<int16_t>(m_Calc.state().g_SumConversion)))
        button->setFocus(Qt::OtherFocusReason);
}

// Sets the box from code: none of the box's handlers runs and its Tag stays.
void FrmCalculator::MnuBarSigClick(int index) {
    const int16_t box = m_Calc.state().g_TextSig;
    if (box == 0 || box == 1) TxtValue(box)->SetText(m_MnuBarSig->Tag(index));
}

}  // namespace tembrix::app
