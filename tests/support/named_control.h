// A tool window's control found by the name a screen reader is given for
// it: the accessible name the window sets, or for a control without one
// the name its accessibility interface makes up (a button's caption
// without the mnemonic). Not the interface's name alone: on Linux Qt names
// a combo box by its current text. A label a screen reader must hear by its
// own text has no accessible name, which would take the text's place; such
// a part is found by the object name its window gives it. The windows then
// need no getter per control, and a control that loses its name fails the
// tests that use it.
#pragma once

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace tembrix::testing {

inline QString NameOf(QWidget& control) {
    if (!control.accessibleName().isEmpty()) return control.accessibleName();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&control);
    return a ? a->text(QAccessible::Name) : QString();
}

// The one child of `window` of kind T named `name` (or with that object
// name). Throws when there is none or more than one, which the test reports
// as its failure; a null pointer would instead end the whole test program.
template <typename T>
T* Named(const QWidget& window, const QString& name) {
    T* found = nullptr;
    for (T* control : window.findChildren<T*>()) {
        if (NameOf(*control) != name && control->objectName() != name) continue;
        if (found) throw std::logic_error("two controls named \"" + name.toStdString() + "\"");
        found = control;
    }
    if (!found) throw std::logic_error("no control named \"" + name.toStdString() + "\"");
    return found;
}

// The items of `menu` (of `window`'s menu bar when null), hidden ones too.
inline QList<QAction*> ItemsOf(const QWidget& window, const QMenu* menu) {
    if (menu) return menu->actions();
    const auto* bar = window.findChild<QMenuBar*>();
    if (!bar) throw std::logic_error("no menu bar");
    return bar->actions();
}

// The menu item of `window` that `path` leads to: the menu bar's title,
// submenus' titles and the item's text, each as shown, without its
// mnemonic sign ({"Mode", "Tap Tempo..."}). Throws as Named does.
inline QAction* MenuItem(const QWidget& window, const QStringList& path) {
    QAction* found = nullptr;
    for (const QString& step : path) {
        if (found && !found->menu()) throw std::logic_error("\"" + found->text().toStdString() + "\" holds no menu");
        const QList<QAction*> items = ItemsOf(window, found ? found->menu() : nullptr);
        found = nullptr;
        for (QAction* item : items) {
            if (QString(item->text()).remove('&') != step) continue;
            if (found) throw std::logic_error("two menu items \"" + step.toStdString() + "\"");
            found = item;
        }
        if (!found) throw std::logic_error("no menu item \"" + step.toStdString() + "\"");
    }
    return found;
}

// The items of the submenu that `path` leads to, in their order.
inline QList<QAction*> MenuItems(const QWidget& window, const QStringList& path) {
    QMenu* menu = MenuItem(window, path)->menu();
    if (!menu) throw std::logic_error("\"" + path.last().toStdString() + "\" is no menu");
    return menu->actions();
}

// The text a window shows in its figure, reason or message named `name`.
inline QString ShownIn(const QWidget& window, const QString& name) { return Named<QLabel>(window, name)->text(); }

}  // namespace tembrix::testing
