/*
 * Routes key presses and selection changes from a set of radio buttons to shared handlers, which
 * are told the button's index. That index is also the QButtonGroup id, so lookup, selection and
 * the toggle signal use one number.
 */
#include "platform/forms/option_group.h"

#include <QKeyEvent>

#include "platform/forms/key_codes.h"

namespace forms {

OptionButton::OptionButton(OptionGroup& group, int16_t index, QWidget* container)
    : QRadioButton(container), m_Group(group), m_Index(index) {
    MarkFormsControl(*this);
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    const auto code = KeyPressCode(*event);
    if (!code) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // Only 0 drops the key; any other answer passes the original event on unchanged.
    if (m_Group.RaiseKeyPress(m_Index, *code) != 0) QRadioButton::keyPressEvent(event);
    // A key handed to KeyPress is this control's: it must not travel on to
    // the window, which would see it a second time.
    event->accept();
}

OptionGroup::OptionGroup(QObject* parent) : QObject(parent) {
    m_Buttons.setExclusive(true);
    connect(&m_Buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving from button 0 to 1 toggles both; testing checked skips 0's signal, so Click runs
        // once, with 1.
        if (checked && m_Click && !m_Quiet) m_Click(static_cast<int16_t>(id));
    });
}

OptionButton* OptionGroup::Add(int16_t index, QWidget* container, std::string_view caption) {
    auto* button = new OptionButton(*this, index, container);
    button->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    m_Buttons.addButton(button, index);
    return button;
}

OptionButton* OptionGroup::Button(int16_t index) const {
    return static_cast<OptionButton*>(m_Buttons.button(index));
}

int16_t OptionGroup::Selected() const { return static_cast<int16_t>(m_Buttons.checkedId()); }

void OptionGroup::Select(int16_t index) {
    // An index with no button leaves the selection as it was.
    if (OptionButton* button = Button(index)) button->setChecked(true);
}

void OptionGroup::SelectQuietly(int16_t index) {
    // The toggle signal runs its lambda inside setChecked, so the flag must stay set until Select
    // returns.
    m_Quiet = true;
    Select(index);
    m_Quiet = false;
}

int16_t OptionGroup::RaiseKeyPress(int16_t index, int16_t key) {
    return m_KeyPress ? m_KeyPress(index, key) : key;
}

}  // namespace forms
