/*
 * Decides a grid stop and describes it twice, as the outcome to show and as the record's entry. A
 * draw takes one number from the stream; an undrawn stop or an empty ring takes none.
 */
#include "grid/grid_stop_rule.h"

#include "grid/grid_lines.h"
#include "journal/draw_record.h"

#include <QJsonArray>

namespace xl {

GridStopDecision DecideGridStop(const GridStopState& state, const GridStopRequest& request, RandomSource& stream)
{
    const int cells = int(state.prizes.size());
    // Every cell is equally likely, whenever the key was pressed.
    int cell = request.draw && cells > 0 ? stream.Int(1, cells) : request.shownCell;
    // Keeps the index below in range: with 8 prizes, shownCell 9 becomes 0.
    if (cell < 1 || cell > cells)
        cell = 0;
    const Text prize = cell > 0 ? state.prizes[cell - 1] : Text();
    GridStopDecision decision;
    decision.cell = cell;
    decision.stop.outcome = GridOutcome(request.when, state.number, cell, prize, request.draw);
    // For cell 0 the entry's prize is empty, though the outcome's says "再来一次".
    decision.stop.entry = QJsonObject{{"cell", cell},
                                      {"drawn", request.draw},
                                      {"prize", RecordText(prize)},
                                      {"winners", cell > 0 ? QJsonArray{QString::number(cell)} : QJsonArray{}}};
    return decision;
}

} // namespace xl
