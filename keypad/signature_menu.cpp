// The signature pop-up: opened under a "v" button, it fills the TxtValue box
// beside it through the window's menu.
#include "keypad/controls.h"

namespace tembrix::keypad::controls {

void ShowSignatureMenu(w32::HWND form, w32::HWND button, int16_t index) {
    w32::RECT rect{};
    w32::GetWindowRect(button, &rect);
    w32::POINT topLeft{rect.left, rect.top};
    w32::POINT bottomRight{rect.right, rect.bottom};
    w32::ScreenToClient(form, &topLeft);
    w32::ScreenToClient(form, &bottomRight);
    KeypadHost* const current = State().m_KeypadHost;
    if (current == nullptr) return;
    KeypadHost& host = *current;   // a nested loop inside the pop-up may re-create the keypad
    host.SetTextSig(index);
    // Left edges aligned, the menu's top at the button's bottom edge.
    host.PopupSignatureMenu(topLeft.x, bottomRight.y);
    // Also after a cancelled pop-up: typed keys must reach the calculator again.
    host.FocusCurrentUnit();
}

}  // namespace tembrix::keypad::controls
