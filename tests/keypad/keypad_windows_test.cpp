// The keypad's windows: layout, clicks, signature buttons, key releases,
// passing messages on, display text and teardown.
#include <QPointer>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/keypad/keypad_fixture.h"

namespace keypad_testing {
namespace {

using testing_events::Key;

// One key as the tests expect to find it; its position in the list must match its index in
// m_KeyHandles.
struct Expected {
    std::string caption;
    int32_t code;
    QRect geometry;
    int32_t colour;
};

// Built from the layout as a user sees it (a 6 x 4 grid at pitch 36 read from
// the top, a wide row above, two small buttons in the panel), not copied from
// the creation table, in creation order: grid from the bottom row up.
std::vector<Expected> ExpectedKeys() {
    const char* grid[4][6] = {{"7", "8", "9", "/", "\\", "int"},
                              {"4", "5", "6", "*", "rnd", "x^y"},
                              {"1", "2", "3", "-", "ss", "btw"},
                              {"0", "+/-", ".", "+", "=", "sqr"}};
    const std::map<std::string, int32_t> named{{"int", 105}, {"rnd", 114}, {"x^y", 112}, {"ss", 35},
                                              {"btw", 98},  {"+/-", 115}, {"sqr", 113}};
    // Red sits in the low byte and blue in the third, as in a Win32 COLORREF, so 0xFF0000 is blue
    // here.
    const int32_t blue = 0xFF0000, red = 0x0000FF;
    std::vector<Expected> keys;
    // Rows run upwards and columns from left to right, so "0" has index 0, "1" index 6 and "7"
    // index 18.
    for (int row = 3; row >= 0; --row) {
        for (int col = 0; col < 6; ++col) {
            const std::string caption = grid[row][col];
            const bool single = caption.size() == 1;
            // A single character is its own code, so "7" gives 55. Longer captions must be listed
            // in named, as at() throws for one that is not.
            const int32_t code = single ? caption[0] : named.at(caption);
            const bool digit = single && caption[0] >= '0' && caption[0] <= '9';
            // The point is in column 2 of row 3, so it sits at x = 220 + 72 = 292 and y = 74 + 108
            // = 182. Keys of 32 at pitch 36 leave gaps of 4.
            keys.push_back({caption, code, QRect(220 + 36 * col, 74 + 36 * row, 32, 32), digit ? blue : red});
        }
    }
    // These four take indexes 24 to 27. Backspace and cls each span two columns, 32 + 4 + 32 = 68,
    // and start at columns 2 and 4 of the grid.
    keys.push_back({"backspace", 8, QRect(292, 34, 68, 32), red});
    keys.push_back({"cls", 7, QRect(364, 34, 68, 32), red});
    keys.push_back({"v", 9000, QRect(88, 80, 17, 17), red});
    keys.push_back({"v", 9001, QRect(176, 80, 17, 17), red});
    return keys;
}

// Holds up to 63 characters and the terminator. The buffer starts zeroed, so the result is empty
// if nothing is written to it.
std::string Text(w32::HWND hwnd) {
    char buffer[64] = {};
    w32::GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

TEST_F(KeypadTest, KeysSitWhereTheLayoutPutsThem) {
    const std::vector<Expected> expected = ExpectedKeys();
    ASSERT_EQ(controls::State().KeyCount(), 28);
    // Fatal on purpose: the loop below uses positions in the expected list as indexes into the
    // handles.
    ASSERT_EQ(controls::State().m_KeyHandles.size(), 28u);
    for (size_t i = 0; i < expected.size(); ++i) {
        const w32::HWND key = controls::State().m_KeyHandles[i];
        const Expected& e = expected[i];
        EXPECT_EQ(Text(key), e.caption) << "key #" << i + 1;
        EXPECT_EQ(w32::GetWindowLongA(key, w32::GWL_ID), e.code) << e.caption;
        EXPECT_EQ(Widget(key)->geometry(), e.geometry) << e.caption;
        EXPECT_EQ(w32::GetWindowLongA(key, w32::GWL_USERDATA), e.colour) << e.caption;
        EXPECT_TRUE(Widget(key)->isVisible()) << e.caption;
        EXPECT_EQ(Widget(key)->parentWidget(), form.get());
    }
    EXPECT_EQ(controls::State().g_SigButton0, controls::State().m_KeyHandles[26]);
    EXPECT_EQ(controls::State().g_SigButton1, controls::State().m_KeyHandles[27]);
    EXPECT_EQ(Widget(controls::State().m_DisplayHandle)->geometry(), QRect(8, 4, 425, 25));
    EXPECT_EQ(Text(controls::State().m_DisplayHandle), "0");
    EXPECT_EQ(w32::GetWindowLongA(controls::State().m_DisplayHandle, w32::GWL_ID), 0);
}

TEST_F(KeypadTest, OriginShiftsEveryWindow) {
    // A second form beside the fixture's own. It is destroyed with its children when the test body
    // ends, before TearDown runs, so DestroyKeys then meets handles whose widgets are already
    // gone.
    QWidget other;
    other.resize(500, 300);
    const w32::HWND otherForm = w32::AttachForm(&other);
    FakeHost otherHost;
    controls::CreateKeypad(otherForm, 10, 20, otherHost);
    controls::CreateDisplay(otherForm, 10, 20);
    // Index 28 is the second keypad's first key, its "0", moved from (220, 182) by (10, 20).
    EXPECT_EQ(Widget(controls::State().m_KeyHandles[28])->geometry(), QRect(230, 202, 32, 32));
    // The single handles for the signature button and the display now refer to the newest windows.
    EXPECT_EQ(Widget(controls::State().g_SigButton1)->geometry(), QRect(186, 100, 17, 17));
    EXPECT_EQ(Widget(controls::State().m_DisplayHandle)->geometry(), QRect(18, 24, 425, 25));
    EXPECT_EQ(controls::State().KeyCount(), 56) << "the list grows";
    // The second keypad starts at 28, so its cls is 28 + 25 = 53 and its 7 is 28 + 18 = 46. A
    // chain that started from the head of the list would lead to the first keypad's keys.
    EXPECT_EQ(Widget(controls::State().m_KeyHandles[53])->nextInFocusChain(), Widget(controls::State().m_KeyHandles[46]))
        << "the new keypad's own keys in reading order: cls, then 7";
}

struct ClickCase {
    const char* name;
    int32_t key;
    QPoint release;   // in the key's coordinates; pressed at (5, 5)
    std::vector<std::string> calls;
};

class Clicks : public KeypadTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, ExecuteTheKeyOnlyWhenReleasedInside) {
    Click(KeyWindow(GetParam().key), GetParam().release);
    EXPECT_EQ(host.calls, GetParam().calls);
}

// A grid key is 32 by 32, so 31 is the last coordinate inside and 32 the first outside; cls is 68
// wide, which makes (67, 31) its far corner. Backspace starts at x = 292 and cls at 364, so 72 in
// backspace's coordinates is the left edge of cls, and neither of the two executes.
INSTANTIATE_TEST_SUITE_P(Mouse, Clicks, ::testing::Values(
    ClickCase{"RndInside", 114, {16, 16}, {"key 114"}},
    ClickCase{"ClsFarCorner", 7, {67, 31}, {"key 7"}},
    ClickCase{"SevenAtOrigin", 55, {0, 0}, {"key 55"}},
    ClickCase{"ReleasedLeft", 114, {-1, 10}, {}},
    ClickCase{"ReleasedAbove", 114, {10, -1}, {}},
    ClickCase{"ReleasedRight", 114, {32, 10}, {}},
    ClickCase{"ReleasedBelow", 114, {10, 32}, {}},
    ClickCase{"BackspaceReleasedOverCls", 8, {72, 10}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeypadTest, FastDoubleClickCountsTwice) {
    QWidget* seven = Widget(KeyWindow(55));
    testing_events::Press(seven, {5, 5});
    testing_events::Release(seven, {5, 5});
    // Qt sends a double-click event in place of the second press, so a key that handled only plain
    // presses would lose every second fast click.
    testing_events::SendMouse(seven, QEvent::MouseButtonDblClick, {5, 5});
    testing_events::Release(seven, {5, 5});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"key 55", "key 55"}));
}

TEST_F(KeypadTest, SignatureButtonsOpenThePopUpUnderThemselves) {
    Click(controls::State().g_SigButton0);
    // The pop-up belongs at the button's lower left corner: x = 88 and y = 80 + 17 = 97. The order
    // counts as well: the index is set before the pop-up opens, and the focus is given away after
    // it closes.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sig 0", "popup 88 97", "focus"}));
    host.calls.clear();
    Click(controls::State().g_SigButton1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sig 1", "popup 176 97", "focus"}));
    host.calls.clear();
    Click(controls::State().g_SigButton1, {-2, 5});
    EXPECT_TRUE(host.calls.empty()) << "released outside: no pop-up";
}

// Stands in for the standard button procedure behind every key and logs what
// KeyWindowProc passes on.
std::vector<std::string> g_Passed;
// PassedOn calls through this pointer, so it must be set before the next message reaches a key.
w32::WNDPROC g_Standard = nullptr;
// An entry reads message, key code, wParam and lParam, all in decimal. It is written before the
// call goes on, so messages sent during that call appear after it.
w32::LRESULT PassedOn(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    g_Passed.push_back(std::to_string(message) + " " + std::to_string(w32::GetWindowLongA(hwnd, w32::GWL_ID)) +
                       " " + std::to_string(wParam) + " " + std::to_string(lParam));
    const w32::LRESULT result = w32::CallWindowProcA(g_Standard, hwnd, message, wParam, lParam);
    // 0x0400 is WM_USER, where private messages begin. The made-up 1234 shows whether
    // KeyWindowProc hands back the result it was given.
    return message == 0x0400 ? 1234 : result;
}

// Puts PassedOn beneath KeyWindowProc for the length of one test and keeps the replaced procedure
// in g_Standard.
class PassOn : public KeypadTest {
protected:
    void SetUp() override {
        KeypadTest::SetUp();
        // The log is global and outlives a test, so entries from an earlier one have to go.
        g_Passed.clear();
        g_Standard = controls::ReplacePrevKeyProc(&PassedOn);
    }
    void TearDown() override {
        // Restored before the base destroys the keys, so that neither the teardown nor a later
        // test runs through PassedOn.
        controls::ReplacePrevKeyProc(g_Standard);
        KeypadTest::TearDown();
    }
};

TEST_F(PassOn, KeyProcedurePassesEveryMessageOnWithItsResult) {
    const w32::HWND rnd = KeyWindow(114);
    EXPECT_EQ(w32::SendMessageA(rnd, 0x0400, 1, 2), 1234);
    w32::SendMessageA(rnd, w32::WM_KEYUP, 0x35, 0);
    // The last argument packs the point (5, 5), with y in the high word and x in the low one: 5 *
    // 65536 + 5 = 327685, the number seen in the log.
    w32::SendMessageA(rnd, w32::WM_LBUTTONDOWN, w32::MK_LBUTTON, 0x00050005);
    w32::SendMessageA(rnd, w32::WM_LBUTTONUP, 0, 0x00050005);
    // 1024 is the private message 0x0400, 257 is WM_KEYUP, and 513 and 514 are the left button
    // going down and up; 53 is the 0x35 sent above.
    EXPECT_EQ(g_Passed, (std::vector<std::string>{"1024 114 1 2", "257 114 53 0", "513 114 1 327685",
                                                  "514 114 0 327685"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"key 114"}))
        << "the bare WM_KEYUP typed nothing, so it executes nothing";
}

TEST_F(PassOn, PopUpLoopReentersTheKeyProceduresAndTheSignatureButtonStillGetsItsRelease) {
    // This runs while the signature button's release is still being handled, so the click on 7
    // enters the key procedure a second time before the first call has returned.
    host.whilePopupOpen = [this] {
        Click(KeyWindow(55));
        controls::SetDisplayText("7");
        Widget(controls::State().m_DisplayHandle)->grab();   // a repaint through the hooked form
    };
    Click(controls::State().g_SigButton0);
    // "key 55" stands between "popup" and "focus", which shows that the click was carried out
    // while the pop-up was open.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sig 0", "popup 88 97", "key 55", "focus"}));
    // 297: painting the focused 7 asks its button whether to show the focus rectangle.
    EXPECT_EQ(g_Passed, (std::vector<std::string>{"513 9000 1 327685", "513 55 1 327685",
                                                  "514 55 0 327685", "297 55 0 0", "514 9000 0 327685"}));
    EXPECT_EQ(controls::GetDisplayText(), "7");
}

// Where the keyboard events are sent: to a key that took the focus from a click, or straight to
// the display. Both must lead to the same calls.
enum class Target { FocusedKey, Display };

struct ReleaseCase {
    const char* name;
    std::vector<Key> events;
    std::vector<std::string> calls;
};

// Each of the 11 cases runs once for each of the two targets, which makes 22 tests.
class KeyReleases : public KeypadTest,
                    public ::testing::WithParamInterface<std::tuple<ReleaseCase, Target>> {};

TEST_P(KeyReleases, ExecuteTheCharacterThePressTyped) {
    const auto& [keys, target] = GetParam();
    QWidget* receiver = Widget(controls::State().m_DisplayHandle);
    if (target == Target::FocusedKey) {
        // The click is there for the focus, but it also records "key 53", which is why the calls
        // are cleared below.
        Click(KeyWindow(53));
        ASSERT_EQ(form->focusWidget(), Widget(KeyWindow(53))) << "a clicked key takes the focus";
        receiver = form->focusWidget();
        host.calls.clear();
    }
    // The events go directly to the receiver, so the display gets them without holding the focus.
    for (const Key& k : keys.events) testing_events::SendKey(receiver, k);
    EXPECT_EQ(host.calls, keys.calls);
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;
// The first member is false for a press and true for a release.
const Key kShiftDown{false, Qt::Key_Shift, kShift, 50, ""};
const Key kShiftUp{true, Qt::Key_Shift, kNone, 50, ""};

// In MainPlusShiftLetGoFirst the release comes as Key_Equal with the text "=", because Shift is
// already up, yet the plus that was pressed must execute. Only the 21 is the same in both events.
// For a held key the repeats arrive as releases and presses marked true, and just the last,
// unmarked release counts. Win32's key code for Delete is 46, the same number as the character
// '.', so taking that code for a character would enter a point.
INSTANTIATE_TEST_SUITE_P(Keyboard, KeyReleases, ::testing::Combine(::testing::Values(
    ReleaseCase{"MainFive", {{false, Qt::Key_5, kNone, 14, "5"}, {true, Qt::Key_5, kNone, 14, "5"}},
                {"key 53"}},
    ReleaseCase{"KeypadPlus", {{false, Qt::Key_Plus, kPad, 86, "+"}, {true, Qt::Key_Plus, kPad, 86, "+"}},
                {"key 43"}},
    ReleaseCase{"MainPlusKeyLetGoFirst", {kShiftDown, {false, Qt::Key_Plus, kShift, 21, "+"},
                                          {true, Qt::Key_Plus, kShift, 21, "+"}, kShiftUp},
                {"key 43"}},
    ReleaseCase{"MainPlusShiftLetGoFirst", {kShiftDown, {false, Qt::Key_Plus, kShift, 21, "+"}, kShiftUp,
                                            {true, Qt::Key_Equal, kNone, 21, "="}},
                {"key 43"}},
    ReleaseCase{"MainEquals", {{false, Qt::Key_Equal, kNone, 21, "="}, {true, Qt::Key_Equal, kNone, 21, "="}},
                {"key 61"}},
    ReleaseCase{"Enter", {{false, Qt::Key_Return, kNone, 36, "\r"}, {true, Qt::Key_Return, kNone, 36, "\r"}},
                {"key 13"}},
    ReleaseCase{"KeypadEnter", {{false, Qt::Key_Enter, kPad, 104, "\r"}, {true, Qt::Key_Enter, kPad, 104, "\r"}},
                {"key 13"}},
    ReleaseCase{"Backspace", {{false, Qt::Key_Backspace, kNone, 22, "\b"},
                              {true, Qt::Key_Backspace, kNone, 22, "\b"}},
                {"key 8"}},
    ReleaseCase{"DeleteEntersNoPoint", {{false, Qt::Key_Delete, kNone, 119, "\x7f"},
                                        {true, Qt::Key_Delete, kNone, 119, "\x7f"}},
                {}},
    ReleaseCase{"ShiftAlone", {kShiftDown, kShiftUp}, {}},
    ReleaseCase{"HeldKeyRepeatsNoCall", {{false, Qt::Key_5, kNone, 14, "5"},
                                         {true, Qt::Key_5, kNone, 14, "5", true},
                                         {false, Qt::Key_5, kNone, 14, "5", true},
                                         {true, Qt::Key_5, kNone, 14, "5"}},
                {"key 53"}}),
    ::testing::Values(Target::FocusedKey, Target::Display)),
    [](const auto& info) {
        // Two targets share each case name, so the suffix keeps the test names unique, as in
        // MainFiveOnDisplay and MainFiveOnKey.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Target::Display ? "OnDisplay" : "OnKey");
    });

TEST_F(KeypadTest, DisplayTextIsTheDisplayWindowsText) {
    controls::SetDisplayText("12.5");
    EXPECT_EQ(controls::GetDisplayText(), "12.5");
    EXPECT_EQ(Text(controls::State().m_DisplayHandle), "12.5");
    const std::string forty(40, '9');
    controls::SetDisplayText(forty);
    EXPECT_EQ(controls::GetDisplayText(), std::string(32, '9')) << "reads at most 32 characters";
    // An empty text must replace the nines and not be passed over.
    controls::SetDisplayText("");
    EXPECT_EQ(controls::GetDisplayText(), "");
}

TEST_F(KeypadTest, TeardownDestroysEveryWindowAndGivesTheFormItsProcedureBack) {
    // Copied, because DestroyKeys empties the list that the loop below still walks.
    const std::vector<w32::HWND> keys = controls::State().m_KeyHandles;
    // A QPointer turns null when its widget is deleted, so this checks the widgets themselves,
    // apart from whether their handles are still valid.
    std::vector<QPointer<QWidget>> widgets;
    for (w32::HWND key : keys) widgets.emplace_back(Widget(key));
    QPointer<QWidget> display = Widget(controls::State().m_DisplayHandle);
    controls::DestroyKeys();
    controls::DestroyDisplay();
    controls::UnhookForm(hwnd);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_FALSE(w32::IsWindow(keys[i])) << i;
        EXPECT_TRUE(widgets[i].isNull()) << i;
    }
    EXPECT_EQ(controls::State().KeyCount(), 0) << "the dead handles leave the list";
    EXPECT_TRUE(controls::State().m_KeyHandles.empty());
    EXPECT_FALSE(w32::IsWindow(controls::State().m_DisplayHandle));
    EXPECT_TRUE(display.isNull());
    EXPECT_EQ(w32::GetWindowLongA(hwnd, w32::GWL_WNDPROC), formOwnProc);
    // findChildren searches the whole tree below the form, so a window left at any depth would
    // show up.
    EXPECT_TRUE(form->findChildren<QWidget*>().isEmpty());
}

// A process that builds several windows one after another: each keypad's
// list holds its own 28 keys, live and in reading order, never the dead ones.
TEST_F(KeypadTest, AKeypadBuiltAfterATeardownHoldsOnlyItsOwnKeys) {
    // Each round first removes the keypad before it, in round 0 the fixture's own. The form stays
    // hooked throughout, as only the keys and the display are rebuilt.
    for (int round = 0; round < 3; ++round) {
        controls::DestroyKeys();
        controls::DestroyDisplay();
        controls::CreateKeypad(hwnd, 0, 0, host);
        controls::CreateDisplay(hwnd, 0, 0);
        ASSERT_EQ(controls::State().KeyCount(), 28) << "round " << round;
        ASSERT_EQ(controls::State().m_KeyHandles.size(), 28u);
        for (w32::HWND key : controls::State().m_KeyHandles) EXPECT_TRUE(w32::IsWindow(key));
        // By creation order cls has index 25, and 7 has index 18, after the three lower rows of
        // six.
        EXPECT_EQ(Widget(controls::State().m_KeyHandles[25])->nextInFocusChain(),
                  Widget(controls::State().m_KeyHandles[18]))
            << "cls, then 7";
        // The host is not cleared between rounds, so each round must add exactly one call to the
        // three compared at the end.
        Click(KeyWindow(55));
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"key 55", "key 55", "key 55"}));
}

}  // namespace
}  // namespace keypad_testing
