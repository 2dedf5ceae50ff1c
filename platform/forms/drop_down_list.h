// platform/forms/drop_down_list.h
// A form toolkit's drop-down list (combo box of style 2: pick from the list,
// no typing) on QComboBox, with ListIndex, Click and KeyPress. Not a general
// combo box: the list starts with no item selected (ListIndex -1). A screen
// reader hears the choice with the list and each new choice made while the
// list has the focus.
#pragma once

#include <QComboBox>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace forms {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    DropDownList(QWidget* parent, std::initializer_list<std::string_view> items);

    int ListIndex() const { return currentIndex(); }
    // Raises Click when the index changes.
    void SetListIndex(int index) { setCurrentIndex(index); }

    // Raised whenever the list index changes, by the user or from code.
    void OnClick(std::function<void()> handler) { m_Click = std::move(handler); }
    // Given the key code; returns the code to let through to the list (0 drops it).
    void OnKeyPress(std::function<int16_t(int16_t key)> handler) { m_KeyPress = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ShowChoiceToScreenReaders(int index);

    std::function<void()> m_Click;
    std::function<int16_t(int16_t)> m_KeyPress;
};

}  // namespace forms
