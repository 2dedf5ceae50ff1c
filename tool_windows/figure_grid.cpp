#include "tool_windows/figure_grid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tool_windows/figure_rows.h"
#include "tool_windows/steady_label.h"

namespace tembrix::tool_windows {

QLabel* AddFigure(QGridLayout& grid, const QString& caption, const QString& name, const QString& widest) {
    auto* figure = new SteadyLabel(widest, Qt::AlignRight, Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    figure->setAccessibleName(name);
    figure->setFocusPolicy(Qt::StrongFocus);
    figure->setText(kNoFigure);
    const int row = grid.rowCount();
    grid.addWidget(new QLabel(caption), row, kLabelColumn);
    grid.addWidget(figure, row, kFigureColumn);
    return figure;
}

QLabel* AddReason(QGridLayout& grid, const QString& widest, const QString& name) {
    auto* reason = new SteadyLabel(widest, Qt::AlignLeft, Qt::TextSelectableByMouse);
    reason->setAccessibleName(name);
    grid.addWidget(reason, grid.rowCount(), kLabelColumn, 1, 2);
    return reason;
}

void AddHeading(QGridLayout& grid, const QString& title) {
    auto* heading = new QLabel(title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    const int row = grid.rowCount();
    if (row > 0) grid.setRowMinimumHeight(row, heading->fontMetrics().height() / 2);
    grid.addWidget(heading, row + 1, kLabelColumn, 1, 2);
}

void AddControl(QGridLayout& grid, const QString& caption, QWidget* control, QLayout* cell) {
    auto* label = new QLabel(caption);
    label->setBuddy(control);
    const int row = grid.rowCount();
    grid.addWidget(label, row, kLabelColumn);
    if (cell)
        grid.addLayout(cell, row, kFigureColumn);
    else
        grid.addWidget(control, row, kFigureColumn);
}

QLineEdit* NumberBox(const QString& name, const QString& text) {
    auto* box = new QLineEdit(text);
    box->setAccessibleName(name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QPushButton* UseButton(const QString& name, const QString& widest) {
    auto* button = new QPushButton(widest);
    button->setAccessibleName(name);
    button->setFixedWidth(button->sizeHint().width());
    return button;
}

void AddButton(QGridLayout& grid, QPushButton* button) {
    grid.addWidget(button, grid.rowCount(), kFigureColumn, Qt::AlignRight);
}

}  // namespace tembrix::tool_windows
