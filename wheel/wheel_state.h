#pragma once
#include "runtime/text.h"

namespace xl {

// The wheel draw's state, kept for the whole run (the window resets level and
// busy flag when it is created).
struct WheelState {
    int currentLevel = 0;   // prize level 1..8 the pointer shows, 0 before the first step
    int spinSpeed = 0;      // ms each pointer step arms on the next ring timer
    int spinBusy = 0;       // 1 while a spin is under way
    Text prizeName;         // prize name read at the last announcement
};

} // namespace xl
