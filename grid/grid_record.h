#pragma once
// What the grid draw puts into its record, and how the check of a record
// replays its stops (through the draw's stop rule, grid_stop_rule.h, which
// also makes each stop's entry).
#include "journal/draw_record.h"
#include "journal/record_replay.h"

namespace xl {

class GridDraw;

// The prizes of the ring's cells, in cell order.
void RecordGridLists(DrawRecord& record, const GridDraw& run);

// The grid draw's openings of a record.
std::unique_ptr<RecordKind> GridRecordKind(const QJsonArray& openings);

} // namespace xl
