/*
 * Forwards the engine's display and clipboard calls to the keypad's display window and to Qt,
 * holding no text itself.
 */
#include "app/engine_adapters.h"

#include <QApplication>
#include <QClipboard>

#include "keypad/controls.h"

namespace tembrix::app {

std::string KeypadDisplay::GetDisplayText() const { return keypad::controls::GetDisplayText(); }

void KeypadDisplay::SetDisplayText(std::string_view text) {
    keypad::controls::SetDisplayText(text);
    // Runs after the text is set, so a handler that reads the display sees the new number; setting
    // an equal text calls it too.
    if (m_Changed) m_Changed();
}

void KeypadDisplay::Beep() { QApplication::beep(); }

std::string QtClipboard::GetText() const {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
}

void QtClipboard::SetText(std::string_view text) {
    // The size is passed because a string_view need not end in a null character.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                                          QClipboard::Clipboard);
}

void QtClipboard::Empty() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

}  // namespace tembrix::app
