// A small Win32-style window layer on Qt widgets: just the calls the keypad
// uses (raw "BUTTON" and "STATIC" child windows, replaceable window
// procedures, the owner-draw message, hit testing, key messages, tab order
// and what a screen reader is told about a window). Not Win32:
// the spellings are kept so that code reads like the calls it stands for, but
// anything the keypad does not need is deliberately missing, and nothing here
// comes from a platform header. This header includes no Qt; the application
// side lives in form_qt.h.
//
// Positions and sizes are Qt's device-independent pixels. Everything runs on
// the GUI thread.
#pragma once

#include <cstdint>

namespace w32 {

struct Window;          // the layer's record of one window (see windows_qt.cpp)
struct DeviceContext;   // a painter wrapped for the drawing calls of gdi.h
struct Instance;
struct Menu;

using HWND = Window*;
using HDC = DeviceContext*;
using HINSTANCE = Instance*;
using HMENU = Menu*;    // for a child window: its control identifier, cast
using UINT = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using BOOL = int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;   // wide enough for a procedure or a handle
using COLORREF = uint32_t;   // 0x00BBGGRR
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct RECT {
    LONG left;
    LONG top;
    LONG right;    // exclusive
    LONG bottom;   // exclusive
};

struct POINT {
    LONG x;
    LONG y;
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    uintptr_t itemData;
};

// Messages
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_DRAWITEM = 0x002B;   // wParam control id, lParam DRAWITEMSTRUCT*
inline constexpr UINT WM_QUERYUISTATE = 0x0129;   // returns UISF_* bits
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;      // wParam virtual-key code, lParam key data
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;  // lParam (x & 0xFFFF) | (y << 16)

inline constexpr WPARAM MK_LBUTTON = 0x0001;

// WM_QUERYUISTATE: set while the focus rectangle is hidden, that is unless
// the window with the focus was reached with the keyboard.
inline constexpr LRESULT UISF_HIDEFOCUS = 0x1;

// Styles
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;   // Tab and Shift+Tab stop on the window
inline constexpr DWORD BS_OWNERDRAW = 0x0000000B;
inline constexpr DWORD SS_OWNERDRAW = 0x0000000D;

// Window slots
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_USERDATA = -21;

// Owner draw
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_FOCUS = 0x0010;

// SetWindowPos
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;

// ShowWindow
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// Virtual-key codes the layer produces besides '0'..'9' and 'A'..'Z'.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_NUMPAD0 = 0x60;   // .. VK_NUMPAD9 = 0x69
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;        // .. VK_F12 = 0x7B
inline constexpr UINT VK_OEM_1 = 0xBA;     // ;:
inline constexpr UINT VK_OEM_PLUS = 0xBB;  // =+
inline constexpr UINT VK_OEM_COMMA = 0xBC;
inline constexpr UINT VK_OEM_MINUS = 0xBD;
inline constexpr UINT VK_OEM_PERIOD = 0xBE;
inline constexpr UINT VK_OEM_2 = 0xBF;     // /?
inline constexpr UINT VK_OEM_3 = 0xC0;     // `~
inline constexpr UINT VK_OEM_4 = 0xDB;     // [{
inline constexpr UINT VK_OEM_5 = 0xDC;     // \|
inline constexpr UINT VK_OEM_6 = 0xDD;     // ]}
inline constexpr UINT VK_OEM_7 = 0xDE;     // '"

// The one instance stand-in; any module name gives it.
HINSTANCE GetModuleHandleA(const char* moduleName);

// Creates a "BUTTON" (owner-drawn, pushed with the mouse or, while it has
// the focus, with Space) or "STATIC" (owner-drawn text holder that clicks
// fall through) child of `parent`;
// `menu` carries the control identifier. Returns nullptr for any other class
// or without a parent. exStyle and param are accepted and ignored.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Sends WM_DESTROY, then destroys the window. A window whose procedure is
// running (a nested loop inside it) is hidden and detached at once and its
// widget freed when that procedure returns. The handle stays a harmless dead
// record: every call on it does nothing.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);   // returns whether it was visible
BOOL IsWindowVisible(HWND hwnd);

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value);   // returns the old value
LONG_PTR GetWindowLongA(HWND hwnd, int index);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's current procedure.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

int GetWindowTextLengthA(HWND hwnd);
// Copies at most maxCount - 1 characters and a terminator; returns the count copied.
int GetWindowTextA(HWND hwnd, char* buffer, int maxCount);
BOOL SetWindowTextA(HWND hwnd, const char* text);   // through WM_SETTEXT

// The window itself when `point` (its client coordinates) lies inside it and
// no visible child covers it, that child when one does, nullptr outside.
HWND ChildWindowFromPoint(HWND hwnd, POINT point);
BOOL GetWindowRect(HWND hwnd, RECT* rect);           // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Moves and sizes the window unless SWP_NOMOVE / SWP_NOSIZE, and unless
// SWP_NOZORDER puts it right after `insertAfter` (a sibling) in the Z order,
// which is also the order Tab walks.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// What assistive tools (a screen reader on the desktop's accessibility bus)
// are told about a raw child window, as the accessibility annotations of a
// window give it. A "BUTTON" is a push button with a Press action that does
// what a click does; its name is the one set here (its window text when none
// is) and its description is the one set here (none when none is). A "STATIC" is a label with the
// name set here (a read-only text box when it has WS_TABSTOP, which also
// lets Tab reach it); its text is its window text, and every change of the
// window text is announced.
BOOL SetAccessibleName(HWND hwnd, const char* name);
BOOL SetAccessibleDescription(HWND hwnd, const char* description);

// Key releases. The layer remembers, per window and physical key, the
// character that the key's press typed and hands it over with the release:
// while a window's procedure handles WM_KEYUP, GetKeyUpChar gives that
// character (13 for either Enter, 8 for Backspace, a code point below 0x8000
// otherwise), or 0 when the press typed none (Delete, arrows, function keys,
// a dead key, a control combination) or the window did not see the press.
// Shift let go before the key does not change it. Outside WM_KEYUP it is 0.
// Autorepeat gives further WM_KEYDOWN messages but no WM_KEYUP.
UINT GetKeyUpChar(HWND hwnd);

}  // namespace w32
