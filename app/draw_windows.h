#pragma once
class QWidget;

namespace xl {

// Each opens its draw window afresh, maximised and modal over `owner`, and
// returns when it has been closed.
void OpenWheelDrawWindow(QWidget* owner);
void OpenRosterDrawWindow(QWidget* owner);
void OpenGridDrawWindow(QWidget* owner);

} // namespace xl
