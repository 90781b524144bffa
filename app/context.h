#pragma once
// The program-wide state: one object, created at start-up and living until
// the process ends. Every module's state that outlives its window is here.
#include "grid/grid_state.h"
#include "roster/roster_state.h"
#include "runtime/text.h"
#include "wheel/wheel_state.h"

namespace xl {

struct ProgramState {
    TextList prizeList;         // "\奖品名单\抽奖奖品.txt"
    TextList gridPrizeList;     // "\奖品名单\宫格抽奖奖品.txt"
    TextList regionCodeTable;   // built-in region codes
    Text currentPrize;          // prize of the number and name draw under way
    WheelState wheel;
    GridState grid;
    RosterState roster;
};

ProgramState& State();
// Back to the state of a freshly started program (tests).
void ResetProgramState();

} // namespace xl
