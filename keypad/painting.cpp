// Owner-drawn painting: the hook on the main window that receives the keys'
// and the display's WM_DRAWITEM, and the two painters.
#include <cstring>
#include <string>

#include "keypad/controls.h"
#include "keypad/controls_state.h"
#include "keypad/graphics.h"
#include "platform/win32/gdi.h"

namespace tembrix::keypad::controls {

namespace {

constexpr uint32_t kLightGrey = 0xDDDDDD;
constexpr uint32_t kMidGrey = 0xCCCCCC;
constexpr uint32_t kDarkGrey = 0xBBBBBB;
constexpr w32::COLORREF kRed = 0x0000FF;
constexpr w32::COLORREF kBlack = 0x000000;
constexpr w32::UINT kPressedState = w32::ODS_SELECTED | w32::ODS_FOCUS;

std::string WindowText(w32::HWND hwnd) {
    const int n = w32::GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    const int copied = w32::GetWindowTextA(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(copied));
    return text;
}

// A key or the display reached with the keyboard shows a focus rectangle
// inside its frame; after a click a key hides it, so mouse use looks as it
// always did.
void DrawKeyFocus(const w32::DRAWITEMSTRUCT& item) {
    if ((item.itemState & w32::ODS_FOCUS) == 0) return;
    if (w32::SendMessageA(item.hwndItem, w32::WM_QUERYUISTATE, 0, 0) & w32::UISF_HIDEFOCUS) return;
    w32::RECT focus{item.rcItem.left + 3, item.rcItem.top + 3, item.rcItem.right - 3, item.rcItem.bottom - 3};
    w32::DrawFocusRect(item.hDC, &focus);
}

}  // namespace

void HookForm(w32::HWND form) {
    WritableState().m_PrevFormProc = reinterpret_cast<w32::WNDPROC>(w32::SetWindowLongA(
        form, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(&FormWindowProc)));
}

void UnhookForm(w32::HWND form) {
    w32::SetWindowLongA(form, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(State().m_PrevFormProc));
}

w32::LRESULT FormWindowProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam,
                            w32::LPARAM lParam) {
    if (message == w32::WM_DRAWITEM && lParam != 0) {
        // A copy, so that painting works on its own record even when re-entered.
        w32::DRAWITEMSTRUCT item{};
        std::memcpy(&item, reinterpret_cast<const void*>(lParam), sizeof item);
        if (item.CtlType == w32::ODT_BUTTON) DrawKey(item);
        if (item.CtlType == w32::ODT_STATIC) DrawDisplay(item);
    }
    return w32::CallWindowProcA(State().m_PrevFormProc, hwnd, message, wParam, lParam);
}

void DrawKey(const w32::DRAWITEMSTRUCT& item) {
    // Pressed only for exactly selected and focused: a draw-entire or any
    // further state bit paints the key at rest.
    const bool pressed = item.itemAction == w32::ODA_SELECT && item.itemState == kPressedState;
    graphics::GradientRect(item.hDC, item.rcItem, kLightGrey, kMidGrey, pressed ? -1 : 0);
    w32::FrameRect(item.hDC, &item.rcItem, w32::GetStockObject(w32::DKGRAY_BRUSH));
    const w32::HGDIOBJ kept = w32::SelectObject(item.hDC, w32::GetStockObject(w32::DEFAULT_GUI_FONT));
    const std::string caption = WindowText(item.hwndItem);
    w32::SetTextColor(item.hDC,
                      static_cast<w32::COLORREF>(w32::GetWindowLongA(item.hwndItem, w32::GWL_USERDATA)));
    w32::SetBkMode(item.hDC, w32::TRANSPARENT);
    w32::RECT rect = item.rcItem;
    w32::DrawTextA(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &rect,
                   w32::DT_SINGLELINE | w32::DT_VCENTER | w32::DT_CENTER);
    w32::SelectObject(item.hDC, kept);
    DrawKeyFocus(item);
}

void DrawDisplay(const w32::DRAWITEMSTRUCT& item) {
    const w32::HGDIOBJ kept = w32::SelectObject(item.hDC, w32::GetStockObject(w32::DEFAULT_GUI_FONT));
    // The spaces are the margins: two before the label, two after the number.
    const std::string value = WindowText(item.hwndItem) + "  ";
    graphics::GradientRect(item.hDC, item.rcItem, kDarkGrey, kLightGrey, 0);
    w32::FrameRect(item.hDC, &item.rcItem, w32::GetStockObject(w32::BLACK_BRUSH));
    w32::SetBkMode(item.hDC, w32::TRANSPARENT);
    w32::RECT rect = item.rcItem;
    w32::SetTextColor(item.hDC, kRed);
    w32::DrawTextA(item.hDC, "  Calculation", 13, &rect, w32::DT_SINGLELINE | w32::DT_VCENTER);
    w32::SetTextColor(item.hDC, kBlack);
    w32::DrawTextA(item.hDC, value.c_str(), static_cast<int>(value.size()), &rect,
                   w32::DT_SINGLELINE | w32::DT_VCENTER | w32::DT_RIGHT);
    w32::SelectObject(item.hDC, kept);
    DrawKeyFocus(item);
}

}  // namespace tembrix::keypad::controls
