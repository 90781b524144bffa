#pragma once
// A command of a draw window's stage (a button or a switch) is one QAction:
// the stage's control, its twin on the console and any menu entry are views
// of it. Its text, enabled and checked state are set on the action alone and
// every view follows at once; a click on any view triggers it. Where a
// control shows is the stage's layout, not the command's.
class QAbstractButton;
class QAction;
class QComboBox;

namespace xl {

// The command of a control of the stage, made at the first ask from the
// control as it stands and kept with it; the control is its first view.
QAction* CommandOf(QAbstractButton* control);

// Makes `view` show `command`: its enabled and checked state, and its text
// (with the text as the view's accessible name) unless the command has none.
// A click on a button triggers the command; a switch turned turns it.
void ShowCommand(QAbstractButton* view, QAction* command);

// The choice of a list box of the stage, as the organiser makes it: triggered
// with the box's current item once the box or its twin was set to it.
QAction* ChoiceOf(QComboBox* box);

} // namespace xl
