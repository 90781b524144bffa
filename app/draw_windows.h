#pragma once
#include "journal/journal.h"

class QWidget;

namespace xl {

struct ProgramState;

// Opens the draw window of `kind` afresh on `state`, filling the screen and
// modal over `owner`, and returns when it has been closed (each window offers
// its results for saving as it closes).
void OpenDrawWindow(DrawKind kind, ProgramState& state, QWidget* owner);

} // namespace xl
