#pragma once
#include "runtime/text.h"

namespace xl {

// The number and name draw's state, kept for the whole run of the program.
struct RosterState {
    TextList numberList;
    TextList nameList;
    TextList fixedPrizeList;
    TextList drawPool;
    int drawMode = 0;        // 1 numbers, 0 names
    int rollIndex = 0;
    int prizeRollIndex = 0;
};

} // namespace xl
