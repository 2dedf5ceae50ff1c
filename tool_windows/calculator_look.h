// The calculator window's own look: the style and the light palette its
// fixed pixel layout and fixed greys were made for, whatever the desktop's.
#pragma once

class QPalette;
class QStyle;
class QWidget;

namespace tembrix::tool_windows {

// Fusion, made once for the program's lifetime.
QStyle& CalculatorStyle();
// Fusion's light palette: on a light desktop exactly what the window had
// anyway, so it looks the same there pixel for pixel.
const QPalette& CalculatorPalette();

// Gives `window` and every widget in it, its menus and the list's pop-up
// included, the calculator style and palette. Call it once the window's
// widgets exist and before it is first shown: a widget made later gets
// the desktop's style.
void KeepCalculatorLook(QWidget& window);

}  // namespace tembrix::tool_windows
