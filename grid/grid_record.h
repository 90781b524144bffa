#pragma once
// What the grid draw puts into its record, and how the check of a record
// replays its stops.
#include "journal/draw_record.h"
#include "journal/record_replay.h"

namespace xl {

class GridDraw;

// The prizes of the ring's cells, in cell order.
void RecordGridLists(DrawRecord& record, const GridDraw& run);
// A cell announced: drawn at a Stop, or named again by a Stop while idle
// (cell 0: no cell, " 再来一次!").
QJsonObject GridStopJson(const GridDraw& run, int cell, bool drawn);

// The grid draw's openings of a record.
std::unique_ptr<RecordKind> GridRecordKind(const QJsonArray& openings);

} // namespace xl
