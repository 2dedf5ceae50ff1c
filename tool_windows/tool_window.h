// The rules every top-level window of the program follows: the program's
// icon on each, every secondary window a top-level window of the main
// window, and fixed-size windows that live through a compositor's
// maximized or full-screen state under Wayland; and what every tool window
// does alike: Escape closes it, and it says so when the calculator would
// not take its figure.
#pragma once

#include <QIcon>

class QLabel;
class QWidget;

namespace tembrix::tool_windows {

// The program's icon, one picture per size of the rendered icon set, so a
// task bar or a scaled screen gets a rendering of its own size.
QIcon ProgramIcon();

// True when the windows are Wayland surfaces: there a program cannot place
// its windows, and the compositor places them.
bool OnWayland();

// Makes the top-level window `tool` belong to `owner`'s window: transient
// for it, so the desktop keeps it over the main window and places it there,
// with the program's icon, and surviving maximize when it has a fixed size
// (FollowFillStates). Its window type becomes a dialog, with minimize,
// maximize and close boxes; its Qt parent (none for the Mode tools) and its
// shortcuts stay its own. Its buttons act on their mnemonics at once
// (ActOnMnemonicsAtOnce), and its focus is always drawn, also where it
// came by a click or with the window. Call it once, with every button of the
// tool made, before the tool is first shown.
void AdoptToolWindow(QWidget& tool, QWidget& owner);

// Qt's buttons answer Alt+letter with an animated click, which acts a tenth
// of a second later: keys typed meanwhile would reach the window before the
// button acted (after Alt+U, before "Use" hands the keyboard back). Each
// button of `window` made so far clicks at once instead, as a press of
// Space would.
void ActOnMnemonicsAtOnce(QWidget& window);

// For a fixed-size top-level window, nothing on X11. Under Wayland Qt's own
// title bar offers maximize on every window, and a compositor that grants
// it rejects a buffer of any size other than the one it asked for, ending
// the connection and with it the program. So while the window is maximized
// or full screen its size limits are lifted (the contents keep their own
// size, at the top left), and they come back once the compositor has
// confirmed the normal state.
void FollowFillStates(QWidget& window);

// Escape, without modifiers, closes `window` when none of its controls took
// the key: an open list or a row's editor takes it to close itself.
void CloseOnEscape(QWidget& window);

// What a tool shows where "Use" could not hand its figure on: the
// calculator shows a failure, which only Clear ends.
inline constexpr char kCalculatorFailure[] = "The calculator shows a failure: press Clear (Del) there first.";

// Shows it in `where`, which may be a row hidden while it had nothing to say.
void ShowCalculatorFailure(QLabel& where);

}  // namespace tembrix::tool_windows
