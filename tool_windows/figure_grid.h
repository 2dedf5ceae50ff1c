// A tool window's rows in one grid: labels in the first column, controls and
// figures in the second, the figures right-aligned with their units joined
// by a no-break space, so every group of the window shares its columns.
// Each figure and reason is a SteadyLabel: a new text never moves a row.
#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tembrix::tool_windows {

inline constexpr int kLabelColumn = 0, kFigureColumn = 1;
// Between a figure and its unit: "8.000000 s" never breaks or selects apart.
inline const QString kJoin = QStringLiteral("\u00A0");

// A row of a figure as wide as `widest`; it takes the focus by Tab and its
// text can be selected by keys. Named `name` for screen readers.
QLabel* AddFigure(QGridLayout& grid, const QString& caption, const QString& name, const QString& widest);
// A line across both columns, as wide as `widest`, where a reason goes; it
// is there, empty, while there is nothing to say, and no Tab stop.
QLabel* AddReason(QGridLayout& grid, const QString& widest, const QString& name);
// A bold heading over a group, with a half line's gap before all but the first.
void AddHeading(QGridLayout& grid, const QString& title);
// `caption` carries the mnemonic and is the control's buddy; the control
// goes in the second column, or `cell` holding it does.
void AddControl(QGridLayout& grid, const QString& caption, QWidget* control, QLayout* cell = nullptr);
// A box for a number, right-aligned as the figures are.
QLineEdit* NumberBox(const QString& name, const QString& text);
// A "Use" that says what it enters, fixed at the width of `widest` so a new
// figure never moves it; AddButton puts it at the right of its own row.
QPushButton* UseButton(const QString& name, const QString& widest);
void AddButton(QGridLayout& grid, QPushButton* button);

}  // namespace tembrix::tool_windows
