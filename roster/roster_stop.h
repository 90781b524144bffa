#pragma once
// The stop rule of the number and name draw: from the list as it stands at a
// stop, what the stop asks for and the stop's random stream, who wins, which
// prize goes with them and the stop's entry in the draw record. The live draw
// (RosterDraw) and the record check (roster_record) both call it, so a stop
// is drawn and checked by the same lines.
#include "data/people.h"
#include "data/stop_outcome.h"
#include "roster/earlier_winners.h"
#include "runtime/random.h"
#include "runtime/text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <vector>

namespace xl {

// Who may win the name draw from the people list at a stop: the groups
// allowed and, when only people checked in may win, who is present (by
// person, in the people list's order) as the check-in file's complete lines
// told it.
struct PeoplePool {
    GroupRule groups;
    bool presentOnly = false;
    std::vector<bool> present;
    qsizetype presentCount = 0;
    qsizetype checkInBytes = 0; // the complete lines of the check-in file read
    QString checkInSha256; // their digest
    // "按权重抽取" from a list with weights: a person's chance is their
    // weight (Person::weight) over the total of those who may win, and
    // nobody of weight 0 may win; the stop commits to the weights by their
    // digest (PeopleWeightsSha256).
    bool byWeight = false;
    QString weightsSha256;

    bool IsPresent(qsizetype person) const
    {
        return person >= 0 && size_t(person) < present.size() && present[size_t(person)];
    }
};

// The list a stop draws from, as it stands: its entries left, counted from 1
// in the list's order, and for the people list the person (the place in
// `people`, from 0) each entry stands for.
class RosterPool {
public:
    virtual ~RosterPool() = default;
    virtual qsizetype size() const = 0;
    // The k-th entry left (1 <= k <= size()); empty when it is not at hand.
    virtual Text Entry(qsizetype k) const = 0;
    // Its person; -1 for the name and number lists.
    virtual qsizetype PersonAt(qsizetype k) const = 0;
    // The people list the persons are places in (null: none).
    const QList<Person>* people = nullptr;
};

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

// What a stop asks for.
struct RosterStopRequest {
    RosterMode mode = RosterMode::Name;
    bool fromPeople = false; // the name draw takes the people list
    // The winners asked for: the box's count, the round's, a redraw's.
    // 1 or less is a single stop.
    int count = 0;
    StopOutcome::PrizeSource prizeSource = StopOutcome::PrizeSource::None;
    // The prize chosen (Fixed), the one the stop before gave, for the
    // absent's places (Redraw),
    // or the round's (Plan); a rolled prize is drawn from `prizes`.
    Text prize;
    // The prize list as it stands at the stop (null: empty).
    const TextList* prizes = nullptr;
    // With a count of at least the pool: everyone left is drawn (the
    // organiser agreed, or a round of the plan); otherwise nobody.
    bool allOnRequest = false;
    // Drawing by the prize plan: the round (from 1) and its 奖项, and the
    // rounds stepped past unfinished since the stop before.
    int round = 0;
    Text level;
    QList<int> planSkipped;
    // From the people list: who may win.
    PeoplePool who;
    // The changes of the lists since the stop before ("redraw", "leftOut";
    // RosterListChanges), carried by this stop's entry.
    QJsonObject changes;
};

// What the stop decided.
struct RosterStopDecision {
    // Everything of the stop but its time (kind, mode, count, prize source,
    // prize, winners, allDrawn, 工号 and 部门, round, lines, prizePlace).
    StopOutcome outcome;
    // The stop's entry of the record, without the fields every stop gets
    // from the record itself (time, values, key).
    QJsonObject entry;
    // The winners' k (as RosterPool counts them before the stop), in the
    // order of outcome.winners.
    std::vector<qsizetype> taken;
    bool anybody = false;
    bool narrowed = false; // drawn among some groups or those present only
    qint64 weightTotal = 0; // drawn by weight: the weights of those who could win
    qsizetype eligible = 0; // how many of the pool could win
    // The prize was rolled and shows on the stage.
    bool prizeRolled = false;
    // The prize list held one prize only: it stays, and the name draw ends.
    bool prizesOut = false;
};

// Whether the stop draws among some of its list only (some groups, those
// present, those of a weight above 0 when drawn by weight).
bool RosterStopNarrowed(const RosterStopRequest& request);
// The k of the entries of `pool` that may win, in the list's order (all of
// them when not narrowed).
std::vector<qsizetype> RosterEligible(const RosterPool& pool, const RosterStopRequest& request);
qsizetype RosterEligibleCount(const RosterPool& pool, const RosterStopRequest& request);

// The stop. Its random choices, in this order: the rolled prize (when the
// prize rolls, the prize list is not empty and someone may win), then the
// winners: one choice in [1, eligible] for a single stop; the choices of
// RosterDraw::DrawPositions for several; none when everyone left is drawn.
// Drawn by weight, the winners' choices are those of WeightedPositions over
// the weights of those who may win, in the list's order, and the entry says
// so: "weights": {"sha256": the request's weightsSha256, "total": the sum of
// those weights before the stop}.
RosterStopDecision DecideRosterStop(const RosterPool& pool, const RosterStopRequest& request, RandomSource& random);

// The pool of a stop as its stop code commits to it (see StopCode):
// "pool": {"entries": how many could win, "sha256": RosterPoolSha256 of the
// stop}. The stop rule adds it to every stop's entry; the check recomputes
// it from the recorded stop.
QJsonObject WithPool(QJsonObject stop, qsizetype entries);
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

// The record's name of a prize source ("rolled", "fixed", ...).
const char* RosterPrizeModeName(StopOutcome::PrizeSource source);

} // namespace xl
