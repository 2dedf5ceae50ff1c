// Qt key events as the layer's key messages: virtual-key codes on a US layout,
// the key-data word, and the character a press typed.
#include <QKeyEvent>

#include "platform/win32/window_qt.h"

namespace w32 {

namespace {

UINT KeypadVirtualKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    case Qt::Key_Enter: return VK_RETURN;
    default: return 0;
    }
}

// Shifted and unshifted symbols of one key give the same code.
UINT SymbolVirtualKey(int key) {
    switch (key) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period: case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash: case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Space: return VK_SPACE;
    default: return 0;
    }
}

UINT ControlVirtualKey(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

bool OnKeypad(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::KeypadModifier);
}

}  // namespace

UINT VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (OnKeypad(event)) {
        if (UINT vk = KeypadVirtualKey(key)) return vk;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);   // Qt's codes for these are their characters
    if (UINT vk = SymbolVirtualKey(key)) return vk;
    return ControlVirtualKey(key);
}

LPARAM KeyDataOf(const QKeyEvent& event, bool release) {
    // X key codes are the PC scan codes plus 8 for the keys a calculator uses.
    const quint32 native = event.nativeScanCode();
    uint32_t data = 1;
    if (native >= 8) data |= ((native - 8) & 0xFFu) << 16;
    const bool extended = event.key() == Qt::Key_Enter ||
                          (OnKeypad(event) && event.key() == Qt::Key_Slash);
    if (extended) data |= 1u << 24;
    if (release || event.isAutoRepeat()) data |= 1u << 30;
    if (release) data |= 1u << 31;
    return static_cast<LPARAM>(data);
}

UINT TypedCharOf(const QKeyEvent& event) {
    const auto blocking = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool plain = (event.modifiers() & blocking) == 0;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return plain ? 13 : 0;
    case Qt::Key_Backspace: return plain ? 8 : 0;
    default: break;
    }
    const QString text = event.text();
    if (text.size() != 1) return 0;   // nothing typed, a dead key, or beyond 16 bits
    const char16_t ch = text.front().unicode();
    // Control characters (Delete's 0x7F among them) are no calculator keys, and
    // a key code is a signed 16-bit value.
    if (ch < 0x20 || ch == 0x7F || ch >= 0x8000) return 0;
    return ch;
}

uint64_t PhysicalKeyOf(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0) return event.nativeScanCode();
    // Without a scan code (synthetic events) the Qt key stands for it; tagged so
    // that it cannot collide with a scan code.
    const uint64_t keypad = OnKeypad(event) ? 1 : 0;
    return (uint64_t{1} << 40) | (keypad << 32) | static_cast<uint32_t>(event.key());
}

}  // namespace w32
