#pragma once
// What the wheel draw puts into its record, and how the check of a record
// replays its spins (through the draw's stop rule, wheel_stop_rule.h, which
// also makes each spin's entry).
#include "journal/draw_record.h"
#include "journal/record_replay.h"

namespace xl {

// The prize of each of the eight levels as the opening read them
// (WheelDraw::levelPrizes).
void RecordWheelLists(DrawRecord& record, const TextList& levelPrizes);

// The wheel draw's openings of a record.
std::unique_ptr<RecordKind> WheelRecordKind(const QJsonArray& openings);

} // namespace xl
