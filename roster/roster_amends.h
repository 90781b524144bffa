#pragma once
// "排除已中奖" and "弃奖重抽": the organiser's two changes of the lists between
// stops, and what they add to the record of the next stop.
#include "records/record_kinds.h"
#include "roster/earlier_winners.h"
#include "roster/roster_draw.h"

#include <QJsonObject>

namespace xl {

class RosterAmends {
public:
    RosterAmends(RosterDraw& draw, ProgramState& state) : draw_(draw), state_(state) {}

    // Today's earlier winners leave both lists before a draw takes its pool.
    // Returns how many entries were left out since the window opened.
    qsizetype LeaveOutEarlierWinners(const QString& journalPath);
    // The winners of a stop, and the prize it took from the list (with its
    // place there), for a redraw should they be absent. True when the stop
    // had winners, so that a redraw is possible.
    bool Remember(const StopOutcome& stop);
    // A new draw starts: the last stop's winners can no longer be redrawn.
    void Forget() { lastWinners_.clear(); }
    // Asks whether the last stop's winners are absent; when so, a note says
    // so, their prize goes back to its place and they stay out of the pool.
    // True when the prize was given back.
    bool RedrawForAbsentWinners();
    // `stop` with the changes of the lists since the stop before.
    QJsonObject Into(QJsonObject stop) { return changes_.Into(std::move(stop)); }

private:
    RosterDraw& draw_;
    ProgramState& state_;
    EarlierWinners earlierWinners_;
    RosterListChanges changes_;
    TextList lastWinners_;
    Text lastPrize_;
    qsizetype lastPrizeIndex_ = -1;
    qsizetype excluded_ = 0;
};

} // namespace xl
