// platform/forms/text_box.h
// A form toolkit's text box on QLineEdit: Text, Tag, MaxLength, Alignment and
// the events GotFocus, KeyPress, Validate and LostFocus. Not an editor layer:
// setting Text from code raises nothing.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace forms {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    enum Alignment { kLeftJustify = 0, kRightJustify = 1, kCenter = 2 };

    TextBox(int16_t index, QWidget* parent);
    int16_t Index() const { return m_Index; }

    std::string Text() const;
    void SetText(std::string_view text);
    const std::string& Tag() const { return m_Tag; }
    // A new string moved in: assigning the view in place trips GCC 12's false
    // -Wrestrict warning on std::string::assign once inlined.
    void SetTag(std::string_view tag) { m_Tag = std::string(tag); }
    void SetMaxLength(int length) { setMaxLength(length); }
    void SetAlignment(Alignment alignment);

    void OnGotFocus(std::function<void(int16_t index)> handler) { m_GotFocus = std::move(handler); }
    // Given the key code; returns the code to let through (0 drops the key).
    void OnKeyPress(std::function<int16_t(int16_t index, int16_t key)> handler) { m_KeyPress = std::move(handler); }
    // Raised when the focus moves to another control of the form; setting
    // cancel keeps the focus in the box.
    void OnValidate(std::function<void(int16_t index, bool& cancel)> handler) { m_Validate = std::move(handler); }
    // Raised whenever the focus leaves the box, for another widget of its
    // window, another window or none.
    void OnLostFocus(std::function<void(int16_t index)> handler) { m_LostFocus = std::move(handler); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TakeFocusBack();

    // Set while a box takes the focus back from inside its focus-out; the
    // window's thread only.
    static inline bool s_TakingFocusBack = false;

    int16_t m_Index;
    std::string m_Tag;
    // True from GotFocus to LostFocus. A trip to a menu, or the focus taken
    // back after a cancelled Validate, is no change of focus.
    bool m_HasFocus = false;
    std::function<void(int16_t)> m_GotFocus;
    std::function<int16_t(int16_t, int16_t)> m_KeyPress;
    std::function<void(int16_t, bool&)> m_Validate;
    std::function<void(int16_t)> m_LostFocus;
};

}  // namespace forms
