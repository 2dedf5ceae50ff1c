#include "platform/forms/text_box.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/forms/key_codes.h"

namespace forms {

TextBox::TextBox(int16_t index, QWidget* parent) : QLineEdit(parent), m_Index(index) {
    MarkFormsControl(*this);
}

std::string TextBox::Text() const { return text().toStdString(); }

void TextBox::SetText(std::string_view text) {
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TextBox::SetAlignment(Alignment alignment) {
    switch (alignment) {
    case kLeftJustify: setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    case kRightJustify: setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    case kCenter: setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
    }
}

bool TextBox::event(QEvent* event) {
    // QLineEdit claims Ctrl+C, Ctrl+V and the like for itself; in a form the
    // window's menu shortcuts come first, so let them through.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) return QWidget::event(event);
    }
    return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const auto code = KeyPressCode(*event);
    if (!code) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int16_t passed = m_KeyPress ? m_KeyPress(m_Index, *code) : *code;
    if (passed == 0) {
        event->accept();
        return;
    }
    if (passed == *code) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler changed the key: type the character it asked for instead.
    QKeyEvent replaced(QEvent::KeyPress, 0, event->modifiers(), QString(QChar(static_cast<char16_t>(passed))));
    QLineEdit::keyPressEvent(&replaced);
    event->accept();
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_HasFocus) return;
    m_HasFocus = true;
    if (m_GotFocus) m_GotFocus(m_Index);
}

// The box's focus ends at every focus-out but one: a menu or pop-up that
// opens leaves the box the focus widget, and the focus comes back to it.
// A focus-out that kept the mark for a trip to another window left the box
// believing it had the focus after the window had given it to another box;
// the next focus change then ran this box's Validate from inside the other
// box's, and the two took the focus back from each other without end.
void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Qt has already made the new widget the focus widget when it sends this.
    QWidget* next = QApplication::focusWidget();
    if (!m_HasFocus || next == this) return;
    const bool withinForm = next != nullptr && next->window() == window() && IsFormsControl(next);
    if (withinForm && m_Validate && !s_TakingFocusBack) {
        bool cancel = false;
        m_Validate(m_Index, cancel);
        if (cancel && isVisible() && isEnabled()) {
            TakeFocusBack();
            return;
        }
    }
    m_HasFocus = false;
    if (m_LostFocus) m_LostFocus(m_Index);
}

// Taking the focus back from inside its own focus-out: Qt then skips the
// focus-in of the widget that was about to get it, but first sends that
// widget a focus-out of its own. Nothing validates or takes the focus back
// while that runs, so taking it back can never start another round.
void TextBox::TakeFocusBack() {
    s_TakingFocusBack = true;
    setFocus(Qt::OtherFocusReason);
    s_TakingFocusBack = false;
}

}  // namespace forms
