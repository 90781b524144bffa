#pragma once
class QWidget;

namespace xl {

struct ProgramState;

// Each opens its draw window afresh on `state`, maximised and modal over
// `owner`, and returns when it has been closed.
void OpenWheelDrawWindow(ProgramState& state, QWidget* owner);
void OpenRosterDrawWindow(ProgramState& state, QWidget* owner);
void OpenGridDrawWindow(ProgramState& state, QWidget* owner);

} // namespace xl
