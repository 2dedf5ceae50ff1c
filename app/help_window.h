// app/help_window.h
// The program's help: its own pages, stored with the program as resources,
// shown in a browser window of ours (F1 from the main window).
#pragma once

class QWidget;

// Opens the help window on its contents page, or raises it when it is
// already open. There is one help window per parent; it is not modal, so
// the calculator stays usable beside it, and it closes with its parent.
namespace tembrix::app {

void ShowHelp(QWidget* parent);

}  // namespace tembrix::app
