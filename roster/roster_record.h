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
QJsonObject RosterStopJson(const StopOutcome& stop);
// The people list ("people": the digest of the bytes of 人员名单.csv as read
// at the opening, and its size), when the data folder holds one; after the
// prize list, before the prize plan. The shown names (ShownNames) are the entries the name draw
// takes while it draws from the people list.
void RecordPeople(DrawRecord& record, const ProgramState& state);
// `stop` with what a stop of the name draw from the people list adds:
//   "list": "people";
//   "groups": who may win (GroupRule's text), when not everyone;
//   "checkIn": {"bytes": n, "sha256": digest, "present": count}, when only
//     people checked in may win: the first n bytes of the check-in file (its
//     complete lines at the stop), their digest and how many they mark
//     present. The check replays them from the check-in file of the lists
//     folder, which only grows, so that each stop costs a few numbers.
QJsonObject WithPeopleFields(QJsonObject stop, const StopOutcome& outcome, const RosterDraw& draw);

// The pool of a stop as its stop code commits to it (see StopCode):
// "pool": {"entries": how many could win (StopOutcome::pool), "sha256":
// RosterPoolSha256 of the stop}. The draw and the check call the same
// function, so the two cannot part.
QJsonObject WithPool(QJsonObject stop, const StopOutcome& outcome);
// The digest of what a stop read beyond the opening's lists and the stops
// before it: SHA-256 of these lines (UTF-8, each ended by LF), in this order:
//   mode <name | number>
//   list <names | numbers | people>
//   groups <sha256 of the "groups" text (GBK), empty text for everyone>
//   check-in <bytes> <sha256> <present>      or "check-in none"
//   left-out <list> <place>                  one per entry of "leftOut", in order
//   redraw <absent> <place>                  or "redraw none" ("redraw": how
//                                            many were absent, the prize's place, 0: none)
QString RosterPoolSha256(const QJsonObject& stop);

// The changes made to the lists between two stops, carried by the next
// stop's record so that a check can replay them before the stop:
//   "redraw": {"absent": [winners of the stop before], "prize": p, "place": k}
//     "弃奖重抽": the winners of the stop before were absent; the prize it
//     took goes back to place k of the prize list (no "prize": none went
//     back). The absent stay out of the lists. When only some of them were
//     absent (in the order of that stop), no prize goes back: the others
//     keep it, and the stop that carries this is a draw of as many
//     ("prizeMode": "redraw", "count": the number absent) for that prize.
//   "leftOut": [{"list": "names" | "numbers" | "people", "entries": [[place, text], ...]}, ...]
//     "排除已中奖": earlier winners left out of a list, in the order it
//     happened; each place is the entry's place in the list as it stood
//     just before (counted as the stops' random values count), ascending.
// A stop without these fields comes after no change.
class RosterListChanges {
public:
    void LeftOut(RosterMode list, const LeftOutEntries& entries);
    // The same for the list of `role` ("names", "numbers", "people").
    void LeftOut(const char* role, const LeftOutEntries& entries);
    // `place` is one-based; 0 when no prize went back.
    void Redrawn(const TextList& absent, const Text& prize, qsizetype place);
    // `stop` with the changes since the stop before; they are cleared.
    QJsonObject Into(QJsonObject stop);
    // The redraw not carried by a stop yet ({"redraw": ...}; empty: none).
    QJsonObject Pending() const;

private:
    QJsonArray leftOut_;
    QJsonObject redraw_;
};

// The number and name draw's openings of the record `openings`.
std::unique_ptr<RecordKind> RosterRecordKind(const QJsonArray& openings);

} // namespace xl
