// The window half of the Win32-style layer: window records, the child
// widgets that turn Qt events into messages for a window's current procedure,
// and the default procedures of the three classes.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/win32/form_qt.h"
#include "platform/win32/window_qt.h"

namespace w32 {

struct Instance {};

namespace {

// Records are never freed before the process ends, so a stale handle (a
// destroyed key kept in a list, a window dying under a nested loop) is a dead
// record that every call ignores, never a dangling pointer.
std::vector<std::unique_ptr<Window>>& Records() {
    static std::vector<std::unique_ptr<Window>> records;
    return records;
}

bool Alive(HWND hwnd) {
    return hwnd != nullptr && hwnd->alive;
}

LPARAM PointParam(QPoint p) {
    const uint32_t packed = (static_cast<uint32_t>(p.x()) & 0xFFFFu) |
                            ((static_cast<uint32_t>(p.y()) & 0xFFFFu) << 16);
    return static_cast<LPARAM>(packed);
}

// The point of a mouse message as signed 16-bit values, as the button's own
// hit test reads it.
QPoint SignedPoint(LPARAM lParam) {
    return QPoint(static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF));
}

void RequestPaint(HWND hwnd, UINT action) {
    hwnd->pendingAction = action;
    if (hwnd->widget) hwnd->widget->update();
}

// `later` when called from inside one of the widget's own event handlers.
void FreeWidget(HWND hwnd, bool later) {
    QWidget* widget = hwnd->widget;
    hwnd->widget = nullptr;
    if (widget == nullptr || !hwnd->ownsWidget) return;
    if (later) {
        widget->deleteLater();
    } else {
        delete widget;
    }
}

// Holds a window's widget alive while one of its event handlers runs.
class HandlerScope {
public:
    explicit HandlerScope(HWND hwnd) : m_Hwnd(hwnd) { ++m_Hwnd->depth; }
    ~HandlerScope() {
        if (--m_Hwnd->depth == 0 && m_Hwnd->destroyPending) {
            m_Hwnd->destroyPending = false;
            FreeWidget(m_Hwnd, true);
        }
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    HWND m_Hwnd;
};

LRESULT SetTextDefault(HWND hwnd, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    const std::string before = std::move(hwnd->text);
    hwnd->text = text != nullptr ? text : "";
    if (hwnd->kind != WindowClass::Form) RequestPaint(hwnd, ODA_DRAWENTIRE);
    if (hwnd->kind == WindowClass::Static && hwnd->text != before) AnnounceTextChange(hwnd, before);
    return 1;
}

// Keyboard cues: the focus rectangle shows only for a focus that came with
// the keyboard. A programmatic focus (OtherFocusReason) is no keyboard use;
// the window becoming active again or a menu closing keep what was shown.
void NoteFocusReason(HWND hwnd, Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: hwnd->focusCues = true; break;
    case Qt::MouseFocusReason:
    case Qt::OtherFocusReason: hwnd->focusCues = false; break;
    default: break;
    }
}

// Space on a focused button presses it and its release clicks it, through
// the button's own procedure as a click of the mouse arrives; unlike a
// mouse click it keeps the focus rectangle showing.
void SpaceDown(HWND hwnd) {
    if (hwnd->captured || hwnd->spaceDown) return;   // autorepeat, or the mouse holds it
    hwnd->spaceDown = true;
    hwnd->pressed = true;
    RequestPaint(hwnd, ODA_SELECT);
}

void SpaceUp(HWND hwnd) {
    if (!hwnd->spaceDown) return;
    hwnd->spaceDown = false;
    hwnd->pressed = false;
    const bool cues = hwnd->focusCues;
    ClickButton(hwnd);
    if (Alive(hwnd)) {
        hwnd->focusCues = cues;
        RequestPaint(hwnd, ODA_SELECT);
    }
}

// The standard push button: capture on press, the pressed look follows the
// pointer while captured, focus on click; Space clicks it too.
LRESULT ButtonDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Alive(hwnd)) return 0;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) SpaceDown(hwnd);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE) SpaceUp(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        hwnd->focusCues = false;   // also when the key had the focus already
        if (hwnd->widget) hwnd->widget->setFocus(Qt::MouseFocusReason);
        hwnd->captured = true;
        hwnd->pressed = true;
        RequestPaint(hwnd, ODA_SELECT);
        return 0;
    case WM_MOUSEMOVE:
        if (hwnd->captured && hwnd->widget) {
            const bool inside = hwnd->widget->rect().contains(SignedPoint(lParam));
            if (inside != hwnd->pressed) {
                hwnd->pressed = inside;
                RequestPaint(hwnd, ODA_SELECT);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (hwnd->captured) {
            hwnd->captured = false;
            if (hwnd->pressed) {
                hwnd->pressed = false;
                RequestPaint(hwnd, ODA_SELECT);
            }
        }
        return 0;
    case WM_SETTEXT:
        return SetTextDefault(hwnd, lParam);
    case WM_QUERYUISTATE:
        return hwnd->focusCues ? 0 : UISF_HIDEFOCUS;
    default:
        return 0;
    }
}

// A static with WS_TABSTOP takes the focus, and shows it as a button does.
LRESULT StaticDefaultProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    if (!Alive(hwnd)) return 0;
    if (message == WM_SETTEXT) return SetTextDefault(hwnd, lParam);
    if (message == WM_QUERYUISTATE) return hwnd->focusCues ? 0 : UISF_HIDEFOCUS;
    return 0;
}

// A form paints nothing itself: WM_DRAWITEM is answered only by a procedure
// that replaces this one.
LRESULT FormDefaultProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    if (Alive(hwnd) && message == WM_SETTEXT) return SetTextDefault(hwnd, lParam);
    return 0;
}

void WatchWidget(HWND hwnd) {
    QObject::connect(hwnd->widget.data(), &QObject::destroyed, [hwnd] {
        hwnd->alive = false;
        hwnd->widget = nullptr;
    });
}

HWND NewRecord(WindowClass kind, WNDPROC proc) {
    auto record = std::make_unique<Window>();
    record->kind = kind;
    record->proc = proc;
    Records().push_back(std::move(record));
    return Records().back().get();
}

UINT ItemState(HWND hwnd) {
    if (hwnd->kind == WindowClass::Form || !hwnd->widget) return 0;
    UINT state = hwnd->pressed ? ODS_SELECTED : 0;
    // The window's focus child, so that the state does not depend on whether
    // the top-level window is active.
    if (hwnd->widget->window()->focusWidget() == hwnd->widget) state |= ODS_FOCUS;
    return state;
}

class ChildWidget final : public QWidget {
public:
    ChildWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_Hwnd(hwnd) {}

protected:
    void mousePressEvent(QMouseEvent* event) override { Press(event); }
    // A fast second click is a second press, not a lost one; when Qt sends the
    // double-click after a press of the same click, that press was it.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (m_LeftDown) {
            event->accept();
        } else {
            Press(event);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        const WPARAM keys = event->buttons().testFlag(Qt::LeftButton) ? MK_LBUTTON : 0;
        Send(WM_MOUSEMOVE, keys, PointParam(event->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() != Qt::LeftButton) return;
        m_LeftDown = false;
        Send(WM_LBUTTONUP, 0, PointParam(event->position().toPoint()));
    }
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override {
        NoteFocusReason(m_Hwnd, event->reason());
        RequestPaint(m_Hwnd, ODA_FOCUS);
    }
    void focusOutEvent(QFocusEvent*) override {
        if (m_Hwnd->spaceDown) {   // Space let go elsewhere: no click
            m_Hwnd->spaceDown = false;
            m_Hwnd->pressed = false;
        }
        RequestPaint(m_Hwnd, ODA_FOCUS);
    }
    void paintEvent(QPaintEvent*) override;

private:
    void Press(QMouseEvent* event) {
        event->accept();
        if (event->button() != Qt::LeftButton) return;
        m_LeftDown = true;
        Send(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(event->position().toPoint()));
    }
    void Send(UINT message, WPARAM wParam, LPARAM lParam) {
        HandlerScope scope(m_Hwnd);
        SendMessageA(m_Hwnd, message, wParam, lParam);
    }

    HWND m_Hwnd;
    bool m_LeftDown = false;
};

void ChildWidget::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (!event->isAutoRepeat()) {
        auto& typed = m_Hwnd->typed;
        const uint64_t key = PhysicalKeyOf(*event);
        std::erase_if(typed, [key](const auto& entry) { return entry.first == key; });
        typed.emplace_back(key, TypedCharOf(*event));
    }
    Send(WM_KEYDOWN, VirtualKeyOf(*event), KeyDataOf(*event, false));
}

void ChildWidget::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (event->isAutoRepeat()) return;   // the held key is still down
    HandlerScope scope(m_Hwnd);
    auto& typed = m_Hwnd->typed;
    const uint64_t key = PhysicalKeyOf(*event);
    UINT ch = 0;
    auto found = std::find_if(typed.begin(), typed.end(),
                              [key](const auto& entry) { return entry.first == key; });
    if (found != typed.end()) {
        ch = found->second;
        typed.erase(found);
    }
    const UINT outer = m_Hwnd->keyUpChar;   // a nested loop may be inside another release
    m_Hwnd->keyUpChar = ch;
    SendMessageA(m_Hwnd, WM_KEYUP, VirtualKeyOf(*event), KeyDataOf(*event, true));
    m_Hwnd->keyUpChar = outer;
}

void ChildWidget::paintEvent(QPaintEvent*) {
    HandlerScope scope(m_Hwnd);
    if (!Alive(m_Hwnd) || !Alive(m_Hwnd->parent)) return;
    QPainter painter(this);
    DeviceContext dc(painter);
    DRAWITEMSTRUCT item{};
    item.CtlType = m_Hwnd->kind == WindowClass::Button ? ODT_BUTTON : ODT_STATIC;
    item.CtlID = static_cast<UINT>(m_Hwnd->id);
    item.itemAction = m_Hwnd->pendingAction;
    item.itemState = ItemState(m_Hwnd);
    item.hwndItem = m_Hwnd;
    item.hDC = &dc;
    item.rcItem = RECT{0, 0, width(), height()};
    m_Hwnd->pendingAction = ODA_DRAWENTIRE;
    SendMessageA(m_Hwnd->parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

HWND AttachForm(QWidget* clientArea) {
    if (clientArea == nullptr) return nullptr;
    for (const auto& record : Records()) {
        if (record->alive && record->kind == WindowClass::Form && record->widget == clientArea)
            return record.get();
    }
    HWND hwnd = NewRecord(WindowClass::Form, &FormDefaultProc);
    hwnd->widget = clientArea;
    WatchWidget(hwnd);
    return hwnd;
}

QWidget* WidgetOf(HWND hwnd) {
    return Alive(hwnd) ? hwnd->widget.data() : nullptr;
}

HINSTANCE GetModuleHandleA(const char*) {
    static Instance instance;
    return &instance;
}

HWND CreateWindowExA(DWORD, const char* className, const char* windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE, void*) {
    if (className == nullptr || !Alive(parent) || !parent->widget) return nullptr;
    HWND hwnd = nullptr;
    if (std::strcmp(className, "BUTTON") == 0) {
        hwnd = NewRecord(WindowClass::Button, &ButtonDefaultProc);
    } else if (std::strcmp(className, "STATIC") == 0) {
        hwnd = NewRecord(WindowClass::Static, &StaticDefaultProc);
    } else {
        return nullptr;
    }
    hwnd->style = style;
    hwnd->id = reinterpret_cast<LONG_PTR>(menu);
    hwnd->text = windowName != nullptr ? windowName : "";
    hwnd->parent = parent;
    hwnd->ownsWidget = true;
    InstallAccessibleFactory();
    auto* widget = new ChildWidget(hwnd, parent->widget);
    hwnd->widget = widget;
    WatchWidget(hwnd);
    // A click never focuses by itself: a button takes the focus from its own
    // procedure on a press.
    widget->setFocusPolicy((style & WS_TABSTOP) != 0 ? Qt::TabFocus : Qt::NoFocus);
    // A static lets clicks through to the window below, also one that Tab
    // reaches.
    if (hwnd->kind == WindowClass::Static) widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setGeometry(x, y, width, height);
    widget->setVisible((style & WS_VISIBLE) != 0);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!Alive(hwnd)) return 0;
    // By index: a procedure answering WM_DESTROY may create windows, which
    // grows the list under the loop.
    for (size_t i = 0; i < Records().size(); ++i) {
        const HWND child = Records()[i].get();
        if (child->parent == hwnd && child->alive) DestroyWindow(child);
    }
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    hwnd->alive = false;
    hwnd->typed.clear();
    if (hwnd->widget && hwnd->ownsWidget) hwnd->widget->hide();
    if (hwnd->depth > 0) {
        hwnd->destroyPending = true;   // freed by the last handler on the stack
    } else {
        FreeWidget(hwnd, false);
    }
    return 1;
}

BOOL IsWindow(HWND hwnd) {
    return Alive(hwnd) ? 1 : 0;
}

BOOL ShowWindow(HWND hwnd, int command) {
    if (!Alive(hwnd) || !hwnd->widget) return 0;
    const BOOL was = hwnd->widget->isVisible() ? 1 : 0;
    hwnd->widget->setVisible(command != SW_HIDE);
    return was;
}

BOOL IsWindowVisible(HWND hwnd) {
    return Alive(hwnd) && hwnd->widget && hwnd->widget->isVisible() ? 1 : 0;
}

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    if (!Alive(hwnd)) return 0;
    LONG_PTR old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: hwnd->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_USERDATA: hwnd->userData = value; break;
    case GWL_ID: hwnd->id = value; break;
    default: return 0;   // the parent is fixed at creation
    }
    return old;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
    if (!Alive(hwnd)) return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(hwnd->proc);
    case GWL_USERDATA: return hwnd->userData;
    case GWL_ID: return hwnd->id;
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(hwnd->parent);
    default: return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Alive(hwnd)) return 0;
    return CallWindowProcA(hwnd->proc, hwnd, message, wParam, lParam);
}

int GetWindowTextLengthA(HWND hwnd) {
    return Alive(hwnd) ? static_cast<int>(hwnd->text.size()) : 0;
}

int GetWindowTextA(HWND hwnd, char* buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0) return 0;
    buffer[0] = '\0';
    if (!Alive(hwnd)) return 0;
    const int n = std::min(static_cast<int>(hwnd->text.size()), maxCount - 1);
    std::memcpy(buffer, hwnd->text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
    return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

HWND ChildWindowFromPoint(HWND hwnd, POINT point) {
    if (!Alive(hwnd) || !hwnd->widget) return nullptr;
    const QPoint p(point.x, point.y);
    if (!hwnd->widget->rect().contains(p)) return nullptr;
    for (const auto& record : Records()) {
        const HWND child = record.get();
        if (child->parent == hwnd && child->alive && child->widget && child->widget->isVisible() &&
            child->widget->geometry().contains(p))
            return child;
    }
    return hwnd;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!Alive(hwnd) || !hwnd->widget || rect == nullptr) return 0;
    const QPoint topLeft = hwnd->widget->mapToGlobal(QPoint(0, 0));
    *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + hwnd->widget->width(),
                 topLeft.y() + hwnd->widget->height()};
    return 1;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (!Alive(hwnd) || !hwnd->widget || rect == nullptr) return 0;
    *rect = RECT{0, 0, hwnd->widget->width(), hwnd->widget->height()};
    return 1;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    if (!Alive(hwnd) || !hwnd->widget || point == nullptr) return 0;
    const QPoint local = hwnd->widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{local.x(), local.y()};
    return 1;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!Alive(hwnd) || !hwnd->widget) return 0;
    QWidget* widget = hwnd->widget;
    if ((flags & SWP_NOMOVE) == 0) widget->move(x, y);
    if ((flags & SWP_NOSIZE) == 0) widget->resize(cx, cy);
    if ((flags & SWP_NOZORDER) == 0 && Alive(insertAfter) && insertAfter->widget &&
        insertAfter->widget->parentWidget() == widget->parentWidget()) {
        widget->stackUnder(insertAfter->widget);
        QWidget::setTabOrder(insertAfter->widget, widget);
    }
    return 1;
}

BOOL SetAccessibleName(HWND hwnd, const char* name) {
    if (!Alive(hwnd) || hwnd->kind == WindowClass::Form) return 0;
    hwnd->accessibleName = name != nullptr ? name : "";
    return 1;
}

BOOL SetAccessibleDescription(HWND hwnd, const char* description) {
    if (!Alive(hwnd) || hwnd->kind == WindowClass::Form) return 0;
    hwnd->accessibleDescription = description != nullptr ? description : "";
    return 1;
}

HWND ChildWindowOf(const QObject* object) {
    if (object == nullptr) return nullptr;
    for (const auto& record : Records()) {
        if (record->alive && record->kind != WindowClass::Form && record->widget == object)
            return record.get();
    }
    return nullptr;
}

void ClickButton(HWND hwnd) {
    if (!Alive(hwnd) || hwnd->kind != WindowClass::Button || !hwnd->widget) return;
    const LPARAM middle = PointParam(hwnd->widget->rect().center());
    HandlerScope scope(hwnd);
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageA(hwnd, WM_LBUTTONUP, 0, middle);
}

UINT GetKeyUpChar(HWND hwnd) {
    return Alive(hwnd) ? hwnd->keyUpChar : 0;
}

}  // namespace w32
