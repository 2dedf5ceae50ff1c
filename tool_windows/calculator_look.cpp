// The calculator window is a fixed pixel layout of fixed greys and black
// captions. Under the desktop's own style and colours it broke both ways: a
// dark theme put the black captions on a dark background, and a style with a
// larger radio indicator cut "dBspl" to "dBsp" in its 49-pixel button. So the
// window keeps one look everywhere, Fusion on a light palette. The other
// windows keep the desktop's: the About box paints a picture of its own, and
// the layouts of help and the Mode tools follow their contents.
#include "tool_windows/calculator_look.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace tembrix::tool_windows {

QStyle& CalculatorStyle() {
    // Parented to the application, which outlives every window using it.
    static QStyle* const style = [] {
        QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        fusion->setParent(qApp);
        return fusion;
    }();
    return *style;
}

const QPalette& CalculatorPalette() {
    static const QPalette palette = CalculatorStyle().standardPalette();
    return palette;
}

void KeepCalculatorLook(QWidget& window) {
    // The list's pop-up is made on first use; made now, it is among the
    // children below.
    for (QComboBox* list : window.findChildren<QComboBox*>()) list->view();
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        if (widget->style() != &CalculatorStyle()) widget->setStyle(&CalculatorStyle());
        // A palette passes on to the widgets inside a window, never to a
        // window of its own (a menu, the list's pop-up): each gets it here.
        if (widget->isWindow()) widget->setPalette(CalculatorPalette());
    }
}

}  // namespace tembrix::tool_windows
