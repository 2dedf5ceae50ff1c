#include "platform/forms/drop_down_list.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "platform/forms/key_codes.h"

namespace forms {

DropDownList::DropDownList(QWidget* parent, std::initializer_list<std::string_view> items) : QComboBox(parent) {
    MarkFormsControl(*this);
    setEditable(false);
    for (std::string_view item : items)
        addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    // QComboBox selects its first item by itself; the list must start empty
    // so that the first selection from code is a change and raises Click.
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        ShowChoiceToScreenReaders(index);
        if (m_Click) m_Click();
    });
}

// A screen reader takes a closed list's value, and hears its changes, from
// the selection of its item list, which Qt sets only while the list is open;
// the description carries the choice too, which is said with the list's
// name when it takes the focus.
void DropDownList::ShowChoiceToScreenReaders(int index) {
    setAccessibleDescription(itemText(index));
    // Only with the focus here: the item list moved while the focus is
    // elsewhere (at the load, say) drew Orca's attention to it, and an
    // Alt+letter pressed next opened no menu.
    if (!hasFocus()) return;
    if (QItemSelectionModel* selection = view()->selectionModel()) {
        const QModelIndex item = model()->index(index, modelColumn(), rootModelIndex());
        selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    }
}

void DropDownList::focusInEvent(QFocusEvent* event) {
    ShowChoiceToScreenReaders(currentIndex());
    QComboBox::focusInEvent(event);
}

void DropDownList::keyPressEvent(QKeyEvent* event) {
    const auto code = KeyPressCode(*event);
    if (!code) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if ((m_KeyPress ? m_KeyPress(*code) : *code) != 0) QComboBox::keyPressEvent(event);
    event->accept();
}

}  // namespace forms
