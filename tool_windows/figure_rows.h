// Rows of the tool windows' forms: a typed input with its mnemonic label,
// and a read-only figure a screen reader names by its row.
#pragma once

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <string>

namespace tembrix::tool_windows {

// What stands in a figure's place while it cannot be had.
inline const QString kNoFigure = QStringLiteral("\u2013");

inline QString WithUnit(const std::string& figure, const char* unit) {
    return figure.empty() ? kNoFigure : QString::fromStdString(figure) + " " + unit;
}

// A titled group of rows at the end of `layout`.
inline QFormLayout* AddGroup(QVBoxLayout& layout, const QString& title) {
    auto* group = new QGroupBox(title);
    layout.addWidget(group);
    return new QFormLayout(group);
}

// `caption` carries the mnemonic ("&Note:"); the box is named without it.
inline QLineEdit* AddInputRow(QFormLayout& form, const QString& caption, const QString& name) {
    auto* box = new QLineEdit;
    box->setAccessibleName(name);
    auto* label = new QLabel(caption);
    label->setBuddy(box);
    form.addRow(label, box);
    return box;
}

// Selectable with the mouse for copying, but never a Tab stop.
inline QLabel* AddFigureRow(QFormLayout& form, const QString& caption, const QString& name) {
    auto* figure = new QLabel;
    figure->setAccessibleName(name);
    figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form.addRow(caption, figure);
    return figure;
}

// Where a reason takes the place of the figures of its group.
inline QLabel* AddReasonRow(QFormLayout& form, const QString& name) {
    auto* reason = new QLabel;
    reason->setAccessibleName(name);
    reason->setWordWrap(true);
    form.addRow(reason);
    return reason;
}

}  // namespace tembrix::tool_windows
