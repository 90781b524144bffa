#pragma once
// What each draw puts into its record: the lists an opening uses and the
// form of one stop.
#include "journal/draw_record.h"
#include "roster/roster_draw.h"

namespace xl {

class GridDraw;

// The name, number and fixed-prize lists as read, and the prize list as the
// opening found it in memory.
void RecordRosterLists(DrawRecord& record, const ProgramState& state);
QJsonObject RosterStopJson(const RosterStopOutcome& stop);

// The prizes of the ring's cells, in cell order.
void RecordGridLists(DrawRecord& record, const GridDraw& run);
// A cell announced: drawn at a Stop, or named again by a Stop while idle
// (cell 0: no cell, " 再来一次!").
QJsonObject GridStopJson(const GridDraw& run, int cell, bool drawn);

// The prize of each of the eight levels, from the wheel's prize file.
void RecordWheelLists(DrawRecord& record);
QJsonObject WheelStopJson(int level, const Text& prize);

} // namespace xl
