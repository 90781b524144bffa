#pragma once
// How far the day got in the prize plan, as the draw records prove it: each
// planned stop takes as many places of its round as it has winners, and each
// "弃奖重抽" of such a stop's winners gives theirs back. The window counts it
// at its opening and again before every draw; the record check holds an
// opening's "plan-start" to the openings before it in the record. Both count
// through PlanPlaceChanges, so the two cannot part.
#include "runtime/text.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace xl {

// One change of a round's places (the round by PlanRoundKey): `places` > 0
// taken by a stop at `when`; < 0 given back by a redraw carried by the stop
// at `when` (or noted after the opening's last stop at that time).
struct PlanPlaceChange {
    Text round;
    qint64 places = 0;
    QDateTime when;
};
// The changes of a roster opening of a record, in order; none for a
// discarded opening (its results were not kept) or another kind's.
QList<PlanPlaceChange> PlanPlaceChanges(const QJsonObject& opening);

// The places each round gave in this event (earlier_winners.h), by
// PlanRoundKey: the openings filed beside the results of each of the
// event's days (on the desktop and wherever they were saved) and those of
// the record journals of draws running in another copy or interrupted,
// except `ownJournal`; an opening kept in several of them counts once (the
// copy with the most stops), and only its changes since the event began
// count.
QHash<Text, qint64> PlanPlacesToday(const QString& ownJournal = QString());

// `stop` with "planElsewhere": the places each round of the plan (in its
// order) gave in another copy of the program since the stop before, as the
// window counted them again; none when there were none.
QJsonObject WithPlanElsewhere(QJsonObject stop, const QList<int>& elsewhere);

} // namespace xl
