#include "platform/forms/key_codes.h"

#include <QKeyEvent>
#include <QWidget>

namespace forms {

namespace {
constexpr const char* kFormsControlProperty = "formsControl";
}

std::optional<int16_t> KeyPressCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        // Tab moves the focus and Delete edits; X11 still reports a text for
        // them (\t, \x7f), which must not reach a KeyPress handler.
        return std::nullopt;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    const char16_t c = text.at(0).unicode();
    // Codes are 16-bit signed: characters above 0x7FFF have no code.
    if (c > 0x7FFF) return std::nullopt;
    return static_cast<int16_t>(c);
}

void MarkFormsControl(QWidget& widget) { widget.setProperty(kFormsControlProperty, true); }

bool IsFormsControl(const QWidget* widget) {
    return widget != nullptr && widget->property(kFormsControlProperty).toBool();
}

}  // namespace forms
