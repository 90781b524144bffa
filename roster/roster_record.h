#pragma once
// What the number and name draw puts into its record, and how the check of a
// record replays its stops.
#include "journal/draw_record.h"
#include "journal/record_replay.h"
#include "roster/earlier_winners.h"
#include "roster/roster_draw.h"

namespace xl {

// The name and number lists as read, and the fixed-prize and prize lists as
// the opening found them in memory.
void RecordRosterLists(DrawRecord& record, const ProgramState& state);
// The people list ("people": the digest of the bytes of 人员名单.csv as read
// at the opening, and its size), when the data folder holds one; after the
// prize list, before the prize plan. The shown names (ShownNames) are the entries the name draw
// takes while it draws from the people list.
void RecordPeople(DrawRecord& record, const ProgramState& state);

// The number and name draw's openings of the record `openings`.
std::unique_ptr<RecordKind> RosterRecordKind(const QJsonArray& openings);

} // namespace xl
