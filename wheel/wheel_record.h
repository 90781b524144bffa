#pragma once
// What the wheel draw puts into its record, and how the check of a record
// replays its spins.
#include "journal/draw_record.h"
#include "journal/record_replay.h"

namespace xl {

// The prize of each of the eight levels, from the wheel's prize file.
void RecordWheelLists(DrawRecord& record);
QJsonObject WheelStopJson(int level, const Text& prize);
// A spin cut off after its sector was drawn (the window stayed open after
// its results could not be saved): its choices, and no winner.
QJsonObject WheelAbandonedStopJson();

// The wheel draw's openings of a record.
std::unique_ptr<RecordKind> WheelRecordKind(const QJsonArray& openings);

} // namespace xl
