// The Qt-facing side of the small Win32-style window layer: how the
// application turns its own widgets into windows of the layer, and how a
// window's widget or a painter is reached from Qt code. Not Win32.
#pragma once

#include "platform/win32/gdi.h"
#include "platform/win32/windows.h"

class QPainter;
class QWidget;

namespace w32 {

// Makes an existing widget (the main window's client area) a "form" window:
// raw child windows created on it become its child widgets, and it gets its
// own default procedure (which paints nothing for WM_DRAWITEM), so that
// SetWindowLongA(GWL_WNDPROC) can replace and restore it. Attaching the same
// widget again returns the same handle. The form's record dies with the
// widget; its children's handles then become dead records.
HWND AttachForm(QWidget* clientArea);

// The widget behind a window, nullptr for none or a destroyed window.
QWidget* WidgetOf(HWND hwnd);

// A device context for drawing with a painter the caller owns (a child's
// paintEvent, or a QImage in a test). Fonts selected into it are restored
// when it ends.
struct DeviceContext {
    explicit DeviceContext(QPainter& painter);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    QPainter& painter;
    HFONT font;
    COLORREF textColour = 0;
    int bkMode = OPAQUE;
};

}  // namespace w32
