// platform/forms/key_codes.h
// The KeyPress code of a form toolkit, taken from a Qt key event: the
// character the key typed, or nothing for keys that type none. Not a keyboard
// layer: only what the controls' KeyPress events need.
#pragma once

#include <cstdint>
#include <optional>

class QKeyEvent;
class QWidget;

namespace forms {

constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyBackspace = 8;

// 13 for Enter and keypad Enter, 8 for Backspace, the typed character (Shift
// and the keyboard layout already applied) for any other typing key; nothing
// for Tab, arrows, function keys, Delete and bare modifiers.
std::optional<int16_t> KeyPressCode(const QKeyEvent& event);

// Marks a widget as a control of a form, so that a text box's Validate runs
// when the focus moves to it (and not when it moves to a raw child window).
void MarkFormsControl(QWidget& widget);
bool IsFormsControl(const QWidget* widget);

}  // namespace forms
