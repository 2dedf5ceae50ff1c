// Module Controls: the keypad's 28 owner-drawn buttons (26 calculator keys and
// the two "v" signature buttons) and the display, made as raw child windows
// of the main window, their replaced window procedures, the hook on the main
// window that paints them, and the signature pop-up. No Qt: everything goes
// through the w32 layer and the KeypadHost handed to CreateKeypad.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keypad/keypad_host.h"
#include "platform/win32/windows.h"

namespace tembrix::keypad::controls {

// Creates the 28 buttons at (originX, originY) + their places on the main
// window's client area and keeps `host` for every key and signature button
// until the next CreateKeypad; host must outlive the keys.
void CreateKeypad(w32::HWND parent, int32_t originX, int32_t originY, KeypadHost& host);
w32::HWND CreateKey(w32::HWND parent, int32_t x, int32_t y, int32_t width, int32_t height,
                    std::string_view caption, int32_t keyCode, int32_t captionColour);
// The display window, text "0", at (originX + 8, originY + 4), 425 x 25.
void CreateDisplay(w32::HWND parent, int32_t originX, int32_t originY);
void CreateDisplayWindow(w32::HWND parent, int32_t x, int32_t y, int32_t width, int32_t height,
                         std::string_view text, int32_t controlId);

w32::LRESULT KeyWindowProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam,
                           w32::LPARAM lParam);
w32::LRESULT DisplayWindowProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam,
                               w32::LPARAM lParam);

// Teardown, in this order, before UnhookForm. DestroyKeys empties the key
// list, so the next CreateKeypad starts it afresh.
void DestroyKeys();
void DestroyDisplay();

// The display window's text is the calculator display (at most 32 characters read).
std::string GetDisplayText();
void SetDisplayText(std::string_view text);

// Painting: HookForm before CreateKeypad, UnhookForm after DestroyDisplay.
void HookForm(w32::HWND form);
void UnhookForm(w32::HWND form);
w32::LRESULT FormWindowProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam,
                            w32::LPARAM lParam);
void DrawKey(const w32::DRAWITEMSTRUCT& item);
void DrawDisplay(const w32::DRAWITEMSTRUCT& item);

// Pops up the signature menu under `button` for TxtValue(index), then gives
// the focus back to the current unit's option button.
void ShowSignatureMenu(w32::HWND form, w32::HWND button, int16_t index);

// The module's state, one for the process: what the Create procedures made and
// what the hooks replaced. Only the module writes it; the window and the tests
// read it through State().
struct ControlsState {
    w32::HWND g_SigButton0 = nullptr;   // key code 9000, beside TxtValue(0)
    w32::HWND g_SigButton1 = nullptr;   // key code 9001, beside TxtValue(1)
    w32::WNDPROC m_PrevKeyProc = nullptr;
    w32::WNDPROC m_PrevDisplayProc = nullptr;
    w32::WNDPROC m_PrevFormProc = nullptr;
    std::vector<w32::HWND> m_KeyHandles;   // creation order, live keys only
    w32::HWND m_DisplayHandle = nullptr;
    KeypadHost* m_KeypadHost = nullptr;    // from CreateKeypad

    int32_t KeyCount() const { return static_cast<int32_t>(m_KeyHandles.size()); }
};

const ControlsState& State();

// Puts `proc` where every key passes its messages on to and returns the one it
// replaces; a test stands in for the standard button procedure with it.
w32::WNDPROC ReplacePrevKeyProc(w32::WNDPROC proc);

}  // namespace tembrix::keypad::controls
