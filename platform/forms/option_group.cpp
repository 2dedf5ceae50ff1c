#include "platform/forms/option_group.h"

#include <QKeyEvent>

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/forms/key_codes.h"

namespace forms {

OptionButton::OptionButton(OptionGroup& group, int16_t index, QWidget* container)
    : QRadioButton(container), m_Group(group), m_Index(index) {
    MarkFormsControl(*this);
}

namespace {

bool IsArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down; }

// How far `to` lies from `from` the way the arrow points: the distance along
// the arrow first, then across it; nothing when `to` is not that way.
std::optional<std::pair<int, int>> DistanceByArrow(int key, QPoint from, QPoint to) {
    const QPoint d = to - from;
    const int along = key == Qt::Key_Left ? -d.x() : key == Qt::Key_Right ? d.x() : key == Qt::Key_Up ? -d.y() : d.y();
    const int across = key == Qt::Key_Left || key == Qt::Key_Right ? std::abs(d.y()) : std::abs(d.x());
    if (along <= 0) return std::nullopt;
    return std::pair{across > along ? 1 : 0, along + across};
}

}  // namespace

// Qt's own arrow keys walk every button of the group in the window, hidden
// containers included, so they would select a unit of a panel not shown.
bool OptionButton::MoveByArrow(int key) {
    const QPoint from = mapToGlobal(rect().center());
    OptionButton* best = nullptr;
    std::pair<int, int> bestDistance;
    for (QAbstractButton* button : m_Group.m_Buttons.buttons()) {
        auto* other = static_cast<OptionButton*>(button);
        if (other == this || !other->isVisible() || !other->isEnabled()) continue;
        const auto distance = DistanceByArrow(key, from, other->mapToGlobal(other->rect().center()));
        if (distance && (best == nullptr || *distance < bestDistance)) {
            best = other;
            bestDistance = *distance;
        }
    }
    if (best == nullptr) return false;
    best->setFocus(key == Qt::Key_Up || key == Qt::Key_Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (isChecked()) best->setChecked(true);
    return true;
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    if (IsArrow(event->key()) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // An arrow with nowhere to go is left to the window, as Qt does.
        event->setAccepted(MoveByArrow(event->key()));
        return;
    }
    const auto code = KeyPressCode(*event);
    if (!code) {
        QRadioButton::keyPressEvent(event);
        return;
    }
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
