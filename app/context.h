#pragma once
// The one program-wide state of the running program, made here at the
// composition root and handed down to the pages, windows and draw classes.
#include "data/program_state.h"

namespace xl {

ProgramState& State();
// Back to the state of a freshly started program.
void ResetProgramState();

} // namespace xl
