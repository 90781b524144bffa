/*
 * Keeps one function-local static state, built on first use and reset by assignment, so references
 * already handed out stay valid.
 */
#include "app/context.h"

namespace xl {

namespace {
ProgramState& Instance()
{
    static ProgramState state;
    return state;
}
} // namespace

ProgramState& State()
{
    return Instance();
}

void ResetProgramState()
{
    Instance() = ProgramState{};
}

} // namespace xl
