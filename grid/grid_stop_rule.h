#pragma once
// The grid's stop rule: which cell a stop wins, the result it adds and the
// record's entry for it, from the ring as it stands and the stop's keyed
// stream. The draw calls it when the organiser stops the run, and the check
// of a record replays each stop through it.
#include "journal/draw_model.h"
#include "runtime/random.h"
#include "runtime/text.h"

#include <QDateTime>

namespace xl {

// What a stop finds.
struct GridStopState {
    const TextList& prizes; // the prize of each cell of the ring, in cell order
    int number = 1; // its result line's number: the opening's results so far, plus one
};

struct GridStopRequest {
    QDateTime when; // the time of the stop
    // A stop of a running grid draws its cell. Records of earlier versions
    // also hold stops on a standing grid, which named the cell on show
    // (`shownCell`, 0: none) again without drawing.
    bool draw = true;
    int shownCell = 0;
};

struct GridStopDecision {
    int cell = 0; // the cell that wins; 0: none (" 再来一次!")
    DrawStop stop;
};

GridStopDecision DecideGridStop(const GridStopState& state, const GridStopRequest& request, RandomSource& stream);

} // namespace xl
