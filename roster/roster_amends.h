#pragma once
// "排除已中奖" and "弃奖重抽": the organiser's two changes of the lists between
// stops, without a window; the draw's changes() carry them into the record
// of the next stop, and its questions go through the draw's view.
#include "roster/earlier_winners.h"
#include "roster/roster_draw.h"

#include <QJsonObject>
#include <QSet>

#include <functional>

namespace xl {

class RosterAmends {
public:
    // Follows the stops of `draw` (its stopped() signal): the winners of
    // each are the ones a redraw would replace.
    RosterAmends(RosterDraw& draw, ProgramState& state);
    ~RosterAmends();
    RosterAmends(const RosterAmends&) = delete;
    RosterAmends& operator=(const RosterAmends&) = delete;

    // Today's earlier winners leave both lists before a draw takes its pool.
    // Returns how many entries were left out since the window opened.
    qsizetype LeaveOutEarlierWinners(const QString& journalPath);
    // How many entries are out, or would be at the next start: the count the
    // box shows as soon as it is ticked. Changes no list.
    qsizetype CountEarlierWinners(const QString& journalPath);
    // The earlier winners the next start leaves out (as far as they are
    // still in a list). Changes no list.
    const QSet<Text>& PendingEarlierWinners(const QString& journalPath);
    // A new draw starts: the last stop's winners can no longer be redrawn.
    void Forget()
    {
        lastWinners_.clear();
        absent_.clear();
    }
    // The last stop's winners, in the order of its result lines: a redraw
    // is possible when there are any.
    const TextList& lastWinners() const { return lastWinners_; }
    // The organiser marks (or unmarks) the last stop's winner `index` (from
    // 0) as absent; false when there is no such winner.
    bool ToggleAbsent(qsizetype index);
    bool isAbsent(qsizetype index) const { return absent_.contains(index); }
    // "弃奖重抽". With none or all of the last stop's winners marked, asks
    // whether they all are absent; when so, a note says so, their prize goes
    // back to its place and they stay out of the pool. With some marked,
    // asks about those; when so, a note says so, the others keep the prize
    // and a redraw of as many for it starts (RosterDraw::StartRedraw).
    // `beforeRedraw` runs just before that redraw starts. True when it was
    // done.
    bool RedrawForAbsentWinners(const std::function<void()>& beforeRedraw = {});

private:
    // The winners of a stop, and the prize it took from the list (with its
    // place there), for a redraw should they be absent.
    void Remember(const StopOutcome& stop);
    // The forfeit of `absent` of the last stop (see RosterForfeit).
    StopOutcome Forfeit(const TextList& absent, const Text& prize, int redrawn) const;

    RosterDraw& draw_;
    ProgramState& state_;
    EarlierWinners earlierWinners_;
    QSet<Text> counted_; // found by a count, not yet left out
    TextList lastWinners_;
    QSet<qsizetype> absent_; // marked among lastWinners_
    RosterMode lastMode_ = RosterMode::Name;
    Text lastStopPrize_; // the prize of the last stop, taken from the list or not
    Text lastLevel_; // the prize plan's round of the last stop (empty: none)
    int lastRound_ = 0;
    Text lastPrize_;
    qsizetype lastPrizeIndex_ = -1;
    qsizetype excluded_ = 0;
    QMetaObject::Connection follows_;
};

} // namespace xl
