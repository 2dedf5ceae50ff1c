// A tool window's control found by the name a screen reader is given for
// it: the accessible name the window sets, or for a control without one
// the name its accessibility interface makes up (a button's caption
// without the mnemonic). Not the interface's name alone: on Linux Qt names
// a combo box by its current text. The windows then need no getter per
// control, and a control that loses its name fails the tests that use it.
#pragma once

#include <QAccessible>
#include <QLabel>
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

// The one child of `window` of kind T named `name`. Throws when there is
// none or more than one, which the test reports as its failure; a null
// pointer would instead end the whole test program.
template <typename T>
T* Named(const QWidget& window, const QString& name) {
    T* found = nullptr;
    for (T* control : window.findChildren<T*>()) {
        if (NameOf(*control) != name) continue;
        if (found) throw std::logic_error("two controls named \"" + name.toStdString() + "\"");
        found = control;
    }
    if (!found) throw std::logic_error("no control named \"" + name.toStdString() + "\"");
    return found;
}

// The text a window shows in its figure, reason or message named `name`.
inline QString ShownIn(const QWidget& window, const QString& name) { return Named<QLabel>(window, name)->text(); }

}  // namespace tembrix::testing
