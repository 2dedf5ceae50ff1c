// Inside the Win32-style layer: the record behind an HWND, the key
// translation helpers and the accessibility hooks, shared by the layer's own
// Qt sources only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/windows.h"

class QKeyEvent;

namespace w32 {

enum class WindowClass { Form, Button, Static };

struct Window {
    QPointer<QWidget> widget;
    WindowClass kind = WindowClass::Form;
    bool ownsWidget = false;   // a form's widget belongs to the application
    DWORD style = 0;
    LONG_PTR id = 0;
    std::string text;
    LONG_PTR userData = 0;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;
    bool alive = true;
    // Event handlers of this window now on the stack (nested loops included);
    // the widget is freed only when this is 0.
    int depth = 0;
    bool destroyPending = false;
    // Button state of the default procedure.
    bool captured = false;
    bool pressed = false;
    UINT pendingAction = ODA_DRAWENTIRE;
    // The focus came with the keyboard (Tab, Shift+Tab, a shortcut), so the
    // focus rectangle shows; a click hides it again.
    bool focusCues = false;
    bool spaceDown = false;   // Space pressed on the focused button, not yet released
    std::string accessibleName;
    std::string accessibleDescription;
    // Physical key -> character its press typed, until its release.
    std::vector<std::pair<uint64_t, UINT>> typed;
    UINT keyUpChar = 0;   // valid while WM_KEYUP is dispatched
};

// Key translation (keys_qt.cpp).
UINT VirtualKeyOf(const QKeyEvent& event);
// (repeat count 1, scan code in bits 16..23, extended bit 24, bits 30/31 for a
// release or an autorepeat press)
LPARAM KeyDataOf(const QKeyEvent& event, bool release);
// The character the press typed, 0 for none.
UINT TypedCharOf(const QKeyEvent& event);
// Identifies the physical key the same way on its press and its release,
// whatever the modifiers are by then.
uint64_t PhysicalKeyOf(const QKeyEvent& event);

// The live child window ("BUTTON" or "STATIC") whose widget this is, nullptr
// for any other object.
HWND ChildWindowOf(const QObject* object);
// A left click in the middle of a button, through its current procedure
// exactly as a click of the mouse arrives (press, then release inside).
void ClickButton(HWND hwnd);

// Accessibility (accessible_qt.cpp): registers the interfaces of the child
// windows with Qt once; announces a new window text of a "STATIC".
void InstallAccessibleFactory();
void AnnounceTextChange(HWND hwnd, const std::string& before);

}  // namespace w32
