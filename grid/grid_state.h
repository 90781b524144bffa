#pragma once

namespace xl {

// The grid draw's state, kept for the whole run of the program.
struct GridState {
    int acrossCount = 0;
    int downCount = 0;
    int cellCount = 0;
    int runPosition = 0;     // never reset by opening or closing the window
    int resultCounter = 0;   // reset at each opening
};

} // namespace xl
