// platform/forms/menu_array_qt.h
// forms::MenuArray on a QMenu: each element is a QAction of that menu, the
// elements kept together in index order. Also the form's PopupMenu. Not a
// menu layer: captions, tags, check marks and one Click handler, no more.
#pragma once

#include <QMenu>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/menu_array.h"

class QAction;

namespace forms {

class QtMenuArray : public QObject, public MenuArray {
    Q_OBJECT
public:
    // Creates element 0 with its design caption at the end of `menu`.
    QtMenuArray(QMenu& menu, std::string_view caption0);

    void Load(int index) override;
    int Count() const override { return static_cast<int>(m_Elements.size()); }
    void SetCaption(int index, std::string_view caption) override;
    std::string Caption(int index) const override;
    void SetTag(int index, std::string_view tag) override;
    std::string Tag(int index) const override;
    void SetChecked(int index, bool checked) override;
    bool Checked(int index) const override;
    void OnClick(std::function<void(int index)> handler) override { m_Click = std::move(handler); }

    // The element's action (for shortcuts and tests); nullptr outside 0..Count()-1.
    QAction* Action(int index) const;

private:
    struct Element {
        QAction* action;
        std::string tag;
    };
    QAction* NewAction(int index);
    const Element* At(int index) const;

    QMenu& m_Menu;
    std::vector<Element> m_Elements;
    std::function<void(int)> m_Click;
};

// Connects the Click of a plain menu item. A form's menu item keeps its check
// mark when clicked: the handler sets it, Qt's own toggle is undone first.
void OnMenuClick(QAction& item, std::function<void()> handler);

// Pops `menu` up with its top-left corner at (x, y) in `client`'s coordinates
// and returns when it has closed, after the chosen entry's handlers have run.
// Returns the chosen action, nullptr when the menu was cancelled.
QAction* PopupMenu(QWidget& client, QMenu& menu, int x, int y);

}  // namespace forms
