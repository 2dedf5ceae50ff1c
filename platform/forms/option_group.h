// platform/forms/option_group.h
// A form toolkit's option-button control array on Qt radio buttons: one
// exclusive group whatever container each button sits in, indexed by small
// integers. Not a general button layer: only Click and KeyPress. The
// arrows stay among the elements on the screen: an element whose container
// is hidden is out of their reach.
#pragma once

#include <QButtonGroup>
#include <QRadioButton>

#include <cstdint>
#include <functional>
#include <string_view>

namespace forms {

class OptionGroup;

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    OptionButton(OptionGroup& group, int16_t index, QWidget* container);
    int16_t Index() const { return m_Index; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The arrows move the focus and the selection to the nearest element
    // that way among those on the screen; false when there is none.
    bool MoveByArrow(int key);

    OptionGroup& m_Group;
    int16_t m_Index;
};

class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr);

    // Creates element `index` in `container`; its parent takes ownership.
    OptionButton* Add(int16_t index, QWidget* container, std::string_view caption);
    OptionButton* Button(int16_t index) const;
    // The selected element, -1 when none is.
    int16_t Selected() const;
    // Selects from code; raises Click like a user's selection does.
    void Select(int16_t index);
    // Selects from code without raising Click: only the selection changes.
    void SelectQuietly(int16_t index);

    // Raised only when an element becomes selected, by the user or from code:
    // choosing the element already selected raises nothing.
    void OnClick(std::function<void(int16_t index)> handler) { m_Click = std::move(handler); }
    // Given the element and the key code; returns the code to let through (0 drops the key).
    void OnKeyPress(std::function<int16_t(int16_t index, int16_t key)> handler) { m_KeyPress = std::move(handler); }

private:
    friend class OptionButton;
    int16_t RaiseKeyPress(int16_t index, int16_t key);

    QButtonGroup m_Buttons;
    bool m_Quiet = false;
    std::function<void(int16_t)> m_Click;
    std::function<int16_t(int16_t, int16_t)> m_KeyPress;
};

}  // namespace forms
