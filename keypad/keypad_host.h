// What the keypad needs of the main window, handed to it at creation so that
// keypad/ never includes the window's code.
#pragma once

#include <cstdint>

namespace tembrix::keypad {

class KeypadHost {
public:
    virtual ~KeypadHost() = default;
    // Every calculator key ends here (the window forwards to its Calculator).
    virtual void OnKeyExecute(int16_t key) = 0;
    // g_TextSig = index: which TxtValue box the signature pop-up fills.
    virtual void SetTextSig(int16_t index) = 0;
    // Pops up MnuConstSign at (x, y) in the main window's client coordinates
    // (menu's left edge at x, its top at y); returns when the menu has closed,
    // after the chosen entry's Click handler has run.
    virtual void PopupSignatureMenu(int x, int y) = 0;
    // Gives the keyboard focus to OptConv(g_SumConversion).
    virtual void FocusCurrentUnit() = 0;
};

}  // namespace tembrix::keypad
