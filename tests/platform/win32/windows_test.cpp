// Window records, the owner-draw protocol, the standard button, subclassing
// and re-entry, teardown, and key messages.
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/form_qt.h"
#include "platform/win32/windows.h"
#include "tests/support/qt_events.h"

namespace {

using namespace testing_events;

// Holds copies of the DRAWITEMSTRUCT fields, taken while WM_DRAWITEM is being handled, so a test
// can compare them after the struct behind lParam is gone.
struct DrawRecord {
    w32::UINT type;
    w32::UINT action;
    w32::UINT state;
    w32::HWND item;
};

std::vector<DrawRecord> g_Draws;
// The procedure that SetUp's hook replaced. RecordingFormProc forwards to it, and one test puts it
// back to see the form without the hook.
w32::WNDPROC g_FormDefault = nullptr;

// Owner-drawn children report to their parent, so hooking the form is enough to see each button's
// or label's draw request. The message is recorded first and then passed on, so the form's own
// handling still runs.
w32::LRESULT RecordingFormProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam,
                               w32::LPARAM lParam) {
    if (message == w32::WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const w32::DRAWITEMSTRUCT*>(lParam);
        g_Draws.push_back({item->CtlType, item->itemAction, item->itemState, item->hwndItem});
    }
    return w32::CallWindowProcA(g_FormDefault, hwnd, message, wParam, lParam);
}

// Procedures that log what they see into one list, in call order.
std::vector<std::string> g_Log;
w32::WNDPROC g_Inner = nullptr;   // what the inner recorder replaced
w32::WNDPROC g_Outer = nullptr;   // what the outer one replaced

// A message without a name here is logged as its decimal number. An unexpected message therefore
// still shows up in g_Log and makes the exact list comparisons fail.
std::string Name(w32::UINT message) {
    switch (message) {
    case w32::WM_LBUTTONDOWN: return "down";
    case w32::WM_LBUTTONUP: return "up";
    case w32::WM_MOUSEMOVE: return "move";
    case w32::WM_KEYDOWN: return "keydown";
    case w32::WM_KEYUP: return "keyup";
    case w32::WM_DESTROY: return "destroy";
    case w32::WM_SETTEXT: return "settext";
    default: return std::to_string(message);
    }
}

// Logs before forwarding, so the list shows the order in which procedures were entered, not the
// order in which they finished.
w32::LRESULT InnerProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    g_Log.push_back("inner " + Name(message));
    return w32::CallWindowProcA(g_Inner, hwnd, message, wParam, lParam);
}

// Gives each test a shown 200 by 120 form with a window handle and the recording hook in place.
// The hooks are plain functions and can't reach the fixture, so they share state with the tests
// through the globals above.
class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<QWidget>();
        form->resize(200, 120);
        form->show();
        hwnd = w32::AttachForm(form.get());
        // SetWindowLongA returns the procedure it replaces. That value must be kept, because
        // RecordingFormProc has nowhere else to forward to. The handle has to exist first, hence
        // AttachForm before this.
        g_FormDefault = reinterpret_cast<w32::WNDPROC>(w32::SetWindowLongA(
            hwnd, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(&RecordingFormProc)));
        // The globals outlive a test, so both lists are emptied here, last, to drop entries from
        // an earlier test or from the setup itself.
        g_Draws.clear();
        g_Log.clear();
    }
    // Deleting the form also deletes its child widgets through Qt's parent ownership, so tests
    // needn't destroy their buttons. A test that has already reset the form is fine, since
    // resetting an empty pointer does nothing.
    void TearDown() override { form.reset(); }

    // Creates a visible owner-draw button without a tab stop. For a child window the menu argument
    // carries the control id, here 77. With the default size, points from (0, 0) to (39, 29) in
    // the button's own coordinates are inside.
    w32::HWND Button(int x = 10, int y = 10, int w = 40, int h = 30) {
        return w32::CreateWindowExA(0, "BUTTON", "b", w32::WS_CHILD | w32::WS_VISIBLE | w32::BS_OWNERDRAW,
                                    x, y, w, h, hwnd, reinterpret_cast<w32::HMENU>(intptr_t{77}),
                                    w32::GetModuleHandleA(nullptr), nullptr);
    }
    // Puts proc in front and stores the replaced procedure through previous. Each recorder
    // forwards through one fixed global, so two recorders on the same window need different
    // globals; sharing one would make the chain lose a link or loop.
    void Subclass(w32::HWND window, w32::WNDPROC proc, w32::WNDPROC* previous) {
        *previous = reinterpret_cast<w32::WNDPROC>(
            w32::SetWindowLongA(window, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(proc)));
    }
    // Renders the widget into an image right away instead of waiting for a paint event, so the
    // draw request has arrived when render returns. A paint also uses up the pending action: after
    // a change the first call reports ODA_SELECT and the next one ODA_DRAWENTIRE. If no request
    // came, the check fails and a zeroed record is returned, which avoids reading an empty list.
    DrawRecord PaintNow(w32::HWND window) {
        g_Draws.clear();
        QWidget* widget = w32::WidgetOf(window);
        QImage image(widget->size(), QImage::Format_RGB32);
        widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_EQ(g_Draws.size(), 1u);
        return g_Draws.empty() ? DrawRecord{} : g_Draws.back();
    }

    std::unique_ptr<QWidget> form;
    w32::HWND hwnd = nullptr;
};

TEST_F(WindowLayer, ChildRecordsKeepWhatCreationGave) {
    const w32::HWND button = Button(12, 14, 40, 30);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(w32::WidgetOf(button)->geometry(), QRect(12, 14, 40, 30));
    EXPECT_EQ(w32::WidgetOf(button)->parentWidget(), form.get());
    EXPECT_EQ(w32::GetWindowLongA(button, w32::GWL_ID), 77);
    EXPECT_EQ(w32::GetWindowLongA(button, w32::GWL_HWNDPARENT), reinterpret_cast<w32::LONG_PTR>(hwnd));
    // The call returns the previous value, which is 0 for user data that nobody has set yet.
    EXPECT_EQ(w32::SetWindowLongA(button, w32::GWL_USERDATA, 0xFF0000), 0);
    EXPECT_EQ(w32::GetWindowLongA(button, w32::GWL_USERDATA), 0xFF0000);
    EXPECT_EQ(w32::AttachForm(form.get()), hwnd) << "one record per widget";
    // A class name the layer doesn't create, here EDIT, gives a null handle, not some default
    // widget.
    EXPECT_EQ(w32::CreateWindowExA(0, "EDIT", "", w32::WS_CHILD, 0, 0, 1, 1, hwnd, nullptr, nullptr,
                                   nullptr),
              nullptr);
    // The parent is on screen, so the missing WS_VISIBLE is what keeps this button hidden.
    EXPECT_FALSE(w32::IsWindowVisible(w32::CreateWindowExA(0, "BUTTON", "", w32::WS_CHILD, 0, 0, 5, 5,
                                                           hwnd, nullptr, nullptr, nullptr)));
}

TEST_F(WindowLayer, ButtonLooksPressedOnlyWhileThePointerIsOverItDuringCapture) {
    const w32::HWND button = Button();
    QWidget* widget = w32::WidgetOf(button);
    Press(widget, {5, 5});
    EXPECT_EQ(widget->window()->focusWidget(), widget) << "a click gives the focus";
    DrawRecord d = PaintNow(button);
    EXPECT_EQ(d.type, w32::ODT_BUTTON);
    EXPECT_EQ(d.item, button);
    EXPECT_EQ(d.action, w32::ODA_SELECT);
    // The two flags have separate causes: selected comes from the held button with the pointer
    // inside, focus from the click. The moves below change the first and leave the second.
    EXPECT_EQ(d.state, w32::ODS_SELECTED | w32::ODS_FOCUS);

    // Five pixels left of the button while the mouse button is still held. The capture goes on,
    // but the look changes, so the next paint again reports ODA_SELECT.
    SendMouse(widget, QEvent::MouseMove, {-5, 5});
    d = PaintNow(button);
    EXPECT_EQ(d.action, w32::ODA_SELECT);
    EXPECT_EQ(d.state, w32::ODS_FOCUS) << "left the key";
    // The last pixel of a 40 by 30 button, because the right and bottom edges are exclusive. It
    // must still count as inside.
    SendMouse(widget, QEvent::MouseMove, {39, 29});
    EXPECT_EQ(PaintNow(button).state, w32::ODS_SELECTED | w32::ODS_FOCUS) << "came back";

    Release(widget, {5, 5});
    d = PaintNow(button);
    EXPECT_EQ(d.action, w32::ODA_SELECT);
    EXPECT_EQ(d.state, w32::ODS_FOCUS);
    EXPECT_EQ(PaintNow(button).action, w32::ODA_DRAWENTIRE) << "a plain repaint";

    // The pointer is over the button but no mouse button is held. Had the capture survived the
    // release, this move would select the key again and the action would be ODA_SELECT.
    SendMouse(widget, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    EXPECT_EQ(PaintNow(button).action, w32::ODA_DRAWENTIRE) << "no capture after the release";
}

TEST_F(WindowLayer, FastSecondClickIsOneSecondPress) {
    // Qt may deliver the second press as a double-click alone or as a press
    // followed by a double-click: either way one WM_LBUTTONDOWN.
    for (bool withPress : {false, true}) {
        // Each round gets a new button, so no press state carries over from the round before. The
        // earlier button stays on the form, but events are sent straight to the new widget.
        const w32::HWND button = Button();
        Subclass(button, &InnerProc, &g_Inner);
        g_Log.clear();
        QWidget* widget = w32::WidgetOf(button);
        Press(widget, {5, 5});
        Release(widget, {5, 5});
        if (withPress) Press(widget, {5, 5});
        SendMouse(widget, QEvent::MouseButtonDblClick, {5, 5});
        Release(widget, {5, 5});
        // With withPress set, Qt's side is press, release, press, double-click, release. That
        // makes three events that could each mean "down", yet the second press and the
        // double-click must merge into one message.
        EXPECT_EQ(g_Log, (std::vector<std::string>{"inner down", "inner up", "inner down", "inner up"}))
            << (withPress ? "press and double-click" : "double-click alone");
    }
}

// The lParam of the last message of interest. KeepReleasePoint stores mouse releases here, and
// KeyLog further down reuses it for key presses as well as key releases.
w32::LPARAM g_LastUp = 0;
w32::LRESULT KeepReleasePoint(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    if (message == w32::WM_LBUTTONUP) g_LastUp = lParam;
    return w32::CallWindowProcA(g_Inner, hwnd, message, wParam, lParam);
}

TEST_F(WindowLayer, ReleaseLeftOfOrAboveTheButtonPacksToAPointFarOutside) {
    const w32::HWND button = Button(10, 10, 40, 30);
    Subclass(button, &KeepReleasePoint, &g_Inner);
    Press(w32::WidgetOf(button), {5, 5});
    Release(w32::WidgetOf(button), {-3, -4});
    // The packed point has x in the low word and y in the high word, each as 16-bit two's
    // complement: -3 becomes 0xFFFD and -4 becomes 0xFFFC.
    EXPECT_EQ(g_LastUp, w32::LPARAM{0xFFFCFFFD});
    // Unpacked without sign extension, as a handler using plain masks would do it. The point
    // becomes (65533, 65532), far beyond a 40 by 30 button, so a release outside still hits
    // nothing.
    const w32::POINT point{static_cast<w32::LONG>(g_LastUp & 0xFFFF), static_cast<w32::LONG>(g_LastUp >> 16)};
    EXPECT_EQ(w32::ChildWindowFromPoint(button, point), nullptr);
}

TEST_F(WindowLayer, ChildWindowFromPointFindsTheWindowOrTheChildCoveringThePoint) {
    const w32::HWND button = Button(10, 10, 40, 30);
    EXPECT_EQ(w32::ChildWindowFromPoint(button, {0, 0}), button);
    EXPECT_EQ(w32::ChildWindowFromPoint(button, {39, 29}), button);
    // Column 40 and, on the next line, row 30 are the first ones past the edges of a 40 by 30
    // window.
    EXPECT_EQ(w32::ChildWindowFromPoint(button, {40, 5}), nullptr);
    EXPECT_EQ(w32::ChildWindowFromPoint(button, {5, 30}), nullptr);
    // For the form the point is in form coordinates, and the button's corner is at (10, 10). One
    // pixel to the left the form itself is the answer, and x = 200 is already outside the form.
    EXPECT_EQ(w32::ChildWindowFromPoint(hwnd, {10, 10}), button);
    EXPECT_EQ(w32::ChildWindowFromPoint(hwnd, {9, 10}), hwnd);
    EXPECT_EQ(w32::ChildWindowFromPoint(hwnd, {200, 10}), nullptr);
    // ShowWindow returns whether the window was visible before the call, not whether it worked.
    // Hiding a visible button therefore gives true, and showing the hidden one below gives false.
    EXPECT_TRUE(w32::ShowWindow(button, w32::SW_HIDE));
    EXPECT_EQ(w32::ChildWindowFromPoint(hwnd, {10, 10}), hwnd) << "a hidden child covers nothing";
    EXPECT_FALSE(w32::ShowWindow(button, w32::SW_SHOW));
    EXPECT_TRUE(w32::IsWindowVisible(button));
}

// Outer subclass: on its first release it runs a nested loop in which the same
// button is clicked again, as a modal menu opened from a key would.
bool g_Nested = false;
// The widget ReenteringProc clicks. It must be set before the first release reaches that
// procedure.
QWidget* g_NestedTarget = nullptr;
w32::LRESULT ReenteringProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    g_Log.push_back("outer " + Name(message));
    if (message == w32::WM_LBUTTONUP && !g_Nested) {
        // Set before the loop starts, because the nested release comes through this same procedure
        // and would otherwise open another loop inside the first.
        g_Nested = true;
        QEventLoop loop;
        // The timer can't fire until exec runs the loop, so the click is really delivered from
        // inside it, and quit then ends that loop.
        QTimer::singleShot(0, &loop, [&loop] {
            Press(g_NestedTarget, {5, 5});
            Release(g_NestedTarget, {5, 5});
            loop.quit();
        });
        loop.exec();
        g_Log.push_back("nested loop done");
    }
    // The outer release is forwarded after the nested loop has ended, so the inner procedure sees
    // the second click completely before it sees the first release.
    return w32::CallWindowProcA(g_Outer, hwnd, message, wParam, lParam);
}

TEST_F(WindowLayer, SubclassPassesEveryMessageOnAlsoWhenReentered) {
    const w32::HWND button = Button();
    const auto standard = reinterpret_cast<w32::WNDPROC>(w32::GetWindowLongA(button, w32::GWL_WNDPROC));
    Subclass(button, &InnerProc, &g_Inner);
    EXPECT_EQ(g_Inner, standard);
    Subclass(button, &ReenteringProc, &g_Outer);
    EXPECT_EQ(g_Outer, &InnerProc);
    g_Nested = false;
    g_NestedTarget = w32::WidgetOf(button);
    Press(g_NestedTarget, {5, 5});
    Release(g_NestedTarget, {5, 5});
    w32::SetWindowTextA(button, "x");
    // The first press gives "outer down", "inner down". The first "outer up" then opens the loop,
    // the nested click adds its four entries, and after "nested loop done" the delayed "inner up"
    // arrives. The text change goes through both procedures too.
    EXPECT_EQ(g_Log, (std::vector<std::string>{
                         "outer down", "inner down", "outer up",
                         "outer down", "inner down", "outer up", "inner up",
                         "nested loop done", "inner up", "outer settext", "inner settext"}));
    char text[4] = {};
    EXPECT_EQ(w32::GetWindowTextA(button, text, 4), 1);
    EXPECT_STREQ(text, "x") << "the standard procedure got WM_SETTEXT";
    EXPECT_EQ(PaintNow(button).action, w32::ODA_DRAWENTIRE) << "and the capture ended";
    // Unhooks in reverse order: g_Outer holds InnerProc and g_Inner the standard procedure, so
    // each step restores what the matching Subclass call replaced.
    w32::SetWindowLongA(button, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(g_Outer));
    w32::SetWindowLongA(button, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(g_Inner));
    EXPECT_EQ(w32::GetWindowLongA(button, w32::GWL_WNDPROC), reinterpret_cast<w32::LONG_PTR>(standard));
}

// Destroys the window in the middle of its own message and then still forwards that message, so
// the rest of the chain runs with a handle that is already dead.
w32::LRESULT DestroyOnRelease(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    g_Log.push_back(Name(message));
    if (message == w32::WM_LBUTTONUP) w32::DestroyWindow(hwnd);
    return w32::CallWindowProcA(g_Inner, hwnd, message, wParam, lParam);
}

TEST_F(WindowLayer, WindowDestroyedInsideItsOwnProcedureDiesSafely) {
    const w32::HWND button = Button();
    Subclass(button, &DestroyOnRelease, &g_Inner);
    // QPointer turns null when the widget is deleted, which lets the test tell a widget that is
    // merely hidden from one that is freed.
    QPointer<QWidget> widget = w32::WidgetOf(button);
    Press(widget, {5, 5});
    Release(widget, {5, 5});   // under a sanitizer, freeing the widget here would be caught
    // WM_DESTROY is sent from within DestroyWindow and passes through the subclass, so it is
    // logged before the handling of "up" has finished.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"down", "up", "destroy"}));
    EXPECT_FALSE(w32::IsWindow(button));
    EXPECT_EQ(w32::WidgetOf(button), nullptr);
    ASSERT_FALSE(widget.isNull()) << "freed only after its handler returned";
    EXPECT_FALSE(widget->isVisible());
    // The deletion waits as a posted DeferredDelete event. Sending that event type by name carries
    // it out here without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
    // A dead handle is harmless.
    EXPECT_EQ(w32::GetWindowLongA(button, w32::GWL_ID), 0);
    EXPECT_FALSE(w32::SetWindowTextA(button, "x"));
    EXPECT_FALSE(w32::ShowWindow(button, w32::SW_SHOW));
    EXPECT_FALSE(w32::DestroyWindow(button));
}

// The counterpart to the test above: no handler of this widget is on the call stack, so the
// deletion needn't be postponed and the widget is gone when the call returns.
TEST_F(WindowLayer, DestroyWindowFreesAnIdleWidgetAtOnce) {
    const w32::HWND button = Button();
    QPointer<QWidget> widget = w32::WidgetOf(button);
    EXPECT_TRUE(w32::DestroyWindow(button));
    EXPECT_TRUE(widget.isNull());
    EXPECT_FALSE(w32::IsWindow(button));
}

TEST_F(WindowLayer, HandlesDieWithTheFormWidget) {
    const w32::HWND button = Button();
    // Deletes the form through Qt, without DestroyWindow. The records must notice this themselves,
    // for the form and for its child, or the handles would lead to freed widgets.
    form.reset();
    EXPECT_FALSE(w32::IsWindow(hwnd));
    EXPECT_FALSE(w32::IsWindow(button));
    EXPECT_EQ(w32::ChildWindowFromPoint(hwnd, {1, 1}), nullptr);
}

TEST_F(WindowLayer, TabStopsFollowTheZOrderThatSetWindowPosGives) {
    const auto create = [this](w32::DWORD style, int x) {
        return w32::CreateWindowExA(0, "BUTTON", "b", w32::WS_CHILD | w32::WS_VISIBLE | style, x, 10, 20, 20,
                                    hwnd, nullptr, w32::GetModuleHandleA(nullptr), nullptr);
    };
    // Created from left to right, so the starting order is a, none, b, c.
    const w32::HWND a = create(w32::WS_TABSTOP, 0), none = create(0, 30), b = create(w32::WS_TABSTOP, 60),
                    c = create(w32::WS_TABSTOP, 90);
    EXPECT_EQ(w32::WidgetOf(none)->focusPolicy(), Qt::NoFocus) << "no tab stop, and a click alone never focuses";
    EXPECT_EQ(w32::WidgetOf(a)->focusPolicy(), Qt::TabFocus);
    // The second argument is the window to be placed after, so a moves behind b. The zeros are
    // ignored because of the two flags; without them a would shrink to nothing at the corner.
    w32::SetWindowPos(a, b, 0, 0, 0, 0, w32::SWP_NOMOVE | w32::SWP_NOSIZE);   // none, b, a, c
    EXPECT_EQ(w32::WidgetOf(a)->geometry(), QRect(0, 10, 20, 20)) << "neither moved nor sized";
    EXPECT_EQ(w32::WidgetOf(b)->nextInFocusChain(), w32::WidgetOf(a));
    EXPECT_EQ(w32::WidgetOf(a)->nextInFocusChain(), w32::WidgetOf(c));
    // Null as the second argument would mean the top of the order. SWP_NOZORDER makes the call
    // ignore it, which is why b still comes directly before a afterwards.
    w32::SetWindowPos(b, nullptr, 5, 6, 7, 8, w32::SWP_NOZORDER);
    EXPECT_EQ(w32::WidgetOf(b)->geometry(), QRect(5, 6, 7, 8));
    EXPECT_EQ(w32::WidgetOf(b)->nextInFocusChain(), w32::WidgetOf(a));
}

TEST_F(WindowLayer, FocusRectangleShowsOnlyAfterKeyboardFocusUntilTheNextClick) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get())) << "focus events need an active window";
    const w32::HWND button = Button();
    QWidget* widget = w32::WidgetOf(button);
    // Asks the button for its state through a message, as a drawing routine would, and compares
    // the whole answer, so another flag beside UISF_HIDEFOCUS would also count as not hidden.
    const auto hidden = [button] { return w32::SendMessageA(button, w32::WM_QUERYUISTATE, 0, 0) == w32::UISF_HIDEFOCUS; };
    EXPECT_TRUE(hidden());
    widget->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(hidden());
    widget->clearFocus();
    // This reason says nothing about keyboard or mouse, so the state left by the Tab focus above
    // must stay as it was.
    widget->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(hidden()) << "the window coming back keeps what was shown";
    Press(widget, {5, 5});
    EXPECT_TRUE(hidden()) << "a click hides it although the button had the focus";
    Release(widget, {5, 5});
    // Focus has to be dropped first: setFocus on a widget that already has it sends no new focus
    // event, and the shortcut reason would go unnoticed.
    widget->clearFocus();
    widget->setFocus(Qt::ShortcutFocusReason);
    EXPECT_FALSE(hidden());
}

TEST_F(WindowLayer, StaticRepaintsOnNewTextAndLetsClicksThrough) {
    const w32::HWND label = w32::CreateWindowExA(0, "STATIC", "0",
                                                 w32::WS_CHILD | w32::WS_VISIBLE | w32::SS_OWNERDRAW,
                                                 0, 0, 100, 20, hwnd, nullptr, nullptr, nullptr);
    // The point lies within the 100 by 20 label, so a null result means Qt passes over the label
    // when it looks for a mouse target.
    EXPECT_EQ(form->childAt(5, 5), nullptr) << "the click reaches the form";
    EXPECT_EQ(w32::WidgetOf(label)->focusPolicy(), Qt::NoFocus);
    g_Draws.clear();
    EXPECT_TRUE(w32::SetWindowTextA(label, "12345"));
    // The repaint is queued, not done inside SetWindowTextA, so pending events must run before the
    // request can be counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(g_Draws.size(), 1u) << "the new text asks for exactly one repaint";
    EXPECT_EQ(g_Draws[0].type, w32::ODT_STATIC);
    EXPECT_EQ(g_Draws[0].action, w32::ODA_DRAWENTIRE);
    EXPECT_EQ(w32::GetWindowTextLengthA(label), 5);
    char text[4] = {};
    // Four bytes hold three characters and the terminator. The text is cut to "123", and the
    // return value counts the copied characters without the terminator, while the length above is
    // that of the full text.
    EXPECT_EQ(w32::GetWindowTextA(label, text, 4), 3);
    EXPECT_STREQ(text, "123");
}

TEST_F(WindowLayer, FormsOwnProcedurePaintsNothingAndIsRestorable) {
    w32::SetWindowLongA(hwnd, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(g_FormDefault));
    const w32::HWND button = Button();
    QWidget* widget = w32::WidgetOf(button);
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::green);
    // The empty flags leave out the background and child widgets, so the green fill can be changed
    // only by the button's own painting. The pixel checked below is the centre of the 40 by 30
    // button.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(image.pixel(20, 15), QColor(Qt::green).rgb()) << "an unhooked form draws no key";
}

// Key messages as the button's procedure sees them: "keydown <vk>" and
// "keyup <vk> <typed character>".
w32::LRESULT KeyLog(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    if (message == w32::WM_KEYDOWN) g_Log.push_back("keydown " + std::to_string(wParam));
    if (message == w32::WM_KEYUP)
        g_Log.push_back("keyup " + std::to_string(wParam) + " " + std::to_string(w32::GetKeyUpChar(hwnd)));
    // Keeps the key data of presses and releases alike for the scan code test below.
    if (message == w32::WM_KEYUP || message == w32::WM_KEYDOWN) g_LastUp = lParam;
    return w32::CallWindowProcA(g_Inner, hwnd, message, wParam, lParam);
}

// One row of the key table: name becomes the test's suffix, events are sent in order, and log must
// match the recorded messages exactly, so an extra message fails as well.
struct KeyCase {
    const char* name;
    std::vector<Key> events;
    std::vector<std::string> log;
};

class KeyMessages : public WindowLayer, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMessages, CarryVirtualKeyAndTheCharacterThePressTyped) {
    const w32::HWND button = Button();
    Subclass(button, &KeyLog, &g_Inner);
    for (const Key& k : GetParam().events) SendKey(w32::WidgetOf(button), k);
    EXPECT_EQ(g_Log, GetParam().log);
    EXPECT_EQ(w32::GetKeyUpChar(button), 0u) << "only while WM_KEYUP is handled";
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
// In each event the first value is true for a release, the number is the native scan code, and a
// final true marks autorepeat. The log holds character codes: 53 is "5", 43 is "+". In
// ShiftLetGoFirst the release arrives as "=", since Shift is already up, yet it must report key
// 187 and the "+" of its press; only scan code 21 links the two events. Control characters count
// as no typed character, repeated releases are dropped, and a release without a press reports 0.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMessages, ::testing::Values(
    KeyCase{"Digit", {{false, Qt::Key_5, kNone, 14, "5"}, {true, Qt::Key_5, kNone, 14, "5"}},
            {"keydown 53", "keyup 53 53"}},
    KeyCase{"KeypadPlus", {{false, Qt::Key_Plus, Qt::KeypadModifier, 86, "+"},
                           {true, Qt::Key_Plus, Qt::KeypadModifier, 86, "+"}},
            {"keydown 107", "keyup 107 43"}},
    KeyCase{"ShiftLetGoFirst", {{false, Qt::Key_Shift, Qt::ShiftModifier, 50, ""},
                                {false, Qt::Key_Plus, Qt::ShiftModifier, 21, "+"},
                                {true, Qt::Key_Shift, kNone, 50, ""},
                                {true, Qt::Key_Equal, kNone, 21, "="}},
            {"keydown 16", "keydown 187", "keyup 16 0", "keyup 187 43"}},
    KeyCase{"DeleteTypesNothing", {{false, Qt::Key_Delete, kNone, 119, "\x7f"},
                                   {true, Qt::Key_Delete, kNone, 119, "\x7f"}},
            {"keydown 46", "keyup 46 0"}},
    KeyCase{"DeadKeyTypesNothing", {{false, Qt::Key_Dead_Circumflex, kNone, 34, ""},
                                    {true, Qt::Key_Dead_Circumflex, kNone, 34, ""}},
            {"keydown 0", "keyup 0 0"}},
    KeyCase{"ControlCombinationTypesNothing", {{false, Qt::Key_C, Qt::ControlModifier, 54, "\x03"},
                                               {true, Qt::Key_C, Qt::ControlModifier, 54, "\x03"}},
            {"keydown 67", "keyup 67 0"}},
    KeyCase{"AutorepeatGivesPressesOnly", {{false, Qt::Key_5, kNone, 14, "5"},
                                           {true, Qt::Key_5, kNone, 14, "5", true},
                                           {false, Qt::Key_5, kNone, 14, "5", true},
                                           {true, Qt::Key_5, kNone, 14, "5"}},
            {"keydown 53", "keydown 53", "keyup 53 53"}},
    KeyCase{"ReleaseWhosePressWentElsewhere", {{true, Qt::Key_5, kNone, 14, "5"}},
            {"keyup 53 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowLayer, KeyDataHoldsScanCodeAndReleaseBits) {
    const w32::HWND button = Button();
    Subclass(button, &KeyLog, &g_Inner);
    SendKey(w32::WidgetOf(button), {false, Qt::Key_5, kNone, 14, "5"});
    // The low word is the repeat count 1. The scan code sits from bit 16 up and is the native code
    // less 8, so 14 becomes 6.
    EXPECT_EQ(g_LastUp, w32::LPARAM{0x00060001});
    SendKey(w32::WidgetOf(button), {false, Qt::Key_5, kNone, 14, "5", true});
    EXPECT_EQ(g_LastUp, w32::LPARAM{0x40060001}) << "autorepeat: the key was down";
    SendKey(w32::WidgetOf(button), {true, Qt::Key_5, kNone, 14, "5"});
    // A release sets bit 31 and also bit 30, since the key was down before it: 0xC0000000 on top
    // of the same scan code and count. The autorepeat above sets bit 30 alone.
    EXPECT_EQ(g_LastUp, w32::LPARAM{0xC0060001});
}

}  // namespace
