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

namespace tembrix::controls {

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

// Teardown, in this order, before UnhookForm.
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

// Module state.
extern w32::HWND g_SigButton0;   // key code 9000, beside TxtValue(0)
extern w32::HWND g_SigButton1;   // key code 9001, beside TxtValue(1)
extern w32::WNDPROC m_PrevKeyProc;
extern w32::WNDPROC m_PrevDisplayProc;
extern w32::WNDPROC m_PrevFormProc;
extern std::vector<w32::HWND> m_KeyHandles;   // creation order
extern int32_t m_KeyCount;
extern w32::HWND m_DisplayHandle;
extern KeypadHost* m_KeypadHost;   // from CreateKeypad

}  // namespace tembrix::controls
