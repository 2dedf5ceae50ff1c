/*
 * Keeps a run of menu entries on a QMenu and reports clicks on them by index. The constructor and
 * Load make actions through NewAction, which ties them to one shared handler by way of
 * OnMenuClick, and record them in an element list. Lookups go through that list, so an index out
 * of range changes nothing and reads as empty, null or false.
 */
#include "platform/forms/menu_array_qt.h"

#include <QAction>

namespace forms {

namespace {
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

QtMenuArray::QtMenuArray(QMenu& menu, std::string_view caption0) : QObject(&menu), m_Menu(menu) {
    QAction* first = NewAction(0);
    first->setText(FromUtf8(caption0));
    m_Menu.addAction(first);
    m_Elements.push_back({first, {}});
}

QAction* QtMenuArray::NewAction(int index) {
    auto* action = new QAction(&m_Menu);
    // m_Click is read at click time, so OnClick may be called after the elements exist.
    OnMenuClick(*action, [this, index] {
        if (m_Click) m_Click(index);
    });
    return action;
}

void QtMenuArray::Load(int index) {
    // A repeated or skipped index is ignored, so an element's index stays its position in
    // m_Elements.
    if (index != Count()) return;
    QAction* action = NewAction(index);
    // The new element goes right after the last one, ahead of whatever the
    // menu holds after the array.
    const QList<QAction*> actions = m_Menu.actions();
    // With element 0, a separator and another entry in the menu, last is 0 and the new action goes
    // in before the separator at position 1.
    const qsizetype last = actions.indexOf(m_Elements.back().action);
    if (last >= 0 && last + 1 < actions.size())
        m_Menu.insertAction(actions.at(last + 1), action);
    else
        m_Menu.addAction(action);
    m_Elements.push_back({action, {}});
}

const QtMenuArray::Element* QtMenuArray::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &m_Elements[static_cast<size_t>(index)];
}

QAction* QtMenuArray::Action(int index) const {
    const Element* element = At(index);
    return element ? element->action : nullptr;
}

void QtMenuArray::SetCaption(int index, std::string_view caption) {
    if (QAction* action = Action(index)) action->setText(FromUtf8(caption));
}

std::string QtMenuArray::Caption(int index) const {
    const QAction* action = Action(index);
    return action ? action->text().toStdString() : std::string();
}

void QtMenuArray::SetTag(int index, std::string_view tag) {
    if (At(index)) m_Elements[static_cast<size_t>(index)].tag = tag;
}

std::string QtMenuArray::Tag(int index) const {
    const Element* element = At(index);
    return element ? element->tag : std::string();
}

void QtMenuArray::SetChecked(int index, bool checked) {
    QAction* action = Action(index);
    if (!action) return;
    action->setCheckable(true);
    action->setChecked(checked);
}

bool QtMenuArray::Checked(int index) const {
    const QAction* action = Action(index);
    return action && action->isChecked();
}

void OnMenuClick(QAction& item, std::function<void()> handler) {
    QObject::connect(&item, &QAction::triggered, &item, [&item, handler = std::move(handler)](bool checked) {
        // Qt flips a checkable action before emitting triggered: an unchecked item arrives with
        // checked true and is set back to false. setChecked does not emit triggered, so this
        // cannot recurse.
        if (item.isCheckable()) item.setChecked(!checked);
        handler();
    });
}

QAction* PopupMenu(QWidget& client, QMenu& menu, int x, int y) {
    return menu.exec(client.mapToGlobal(QPoint(x, y)));
}

}  // namespace forms
