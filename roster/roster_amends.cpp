#include "roster/roster_amends.h"

#include "roster/roster_lines.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

namespace xl {

qsizetype RosterAmends::LeaveOutEarlierWinners(const QString& journalPath)
{
    // The lists only lose entries while the window is open, so the winners
    // left out at an earlier start need no second look: only those found
    // since are sought.
    const QSet<Text> winners = earlierWinners_.NewToday(draw_.results(), journalPath);
    RosterState& roster = state_.roster;
    for (const RosterMode mode : {RosterMode::Name, RosterMode::Number}) {
        const LeftOutEntries out =
            LeaveOutWinners(mode == RosterMode::Number ? roster.numberList : roster.nameList, winners);
        excluded_ += out.entries.size();
        changes_.LeftOut(mode, out);
    }
    return excluded_;
}

bool RosterAmends::Remember(const StopOutcome& stop)
{
    lastWinners_ = stop.winners;
    lastPrize_ = stop.prizePlace >= 0 ? stop.prize : Text();
    lastPrizeIndex_ = stop.prizePlace;
    return !lastWinners_.isEmpty();
}

bool RosterAmends::RedrawForAbsentWinners()
{
    if (lastWinners_.isEmpty())
        return false;
    const Text names = AbsentNames(lastWinners_);
    if (ShowMessage(G("确认 ") + names + G(" 未到场，弃奖重抽？"), 1, G("温馨提示：")) != 0)
        return false;
    // The lines of the stop stay; a line tells the rest of the story.
    draw_.Forfeit(RosterForfeit(CurrentServices().clock->Now(), lastWinners_, lastPrize_));
    // The prize goes back to its place in the list (the draw takes prizes
    // again); the absent have left the pool with their stop and stay out of
    // it for the rest of this opening.
    draw_.ReturnPrize(lastPrize_, lastPrizeIndex_);
    changes_.Redrawn(lastWinners_, lastPrize_, lastPrize_.isEmpty() ? 0 : lastPrizeIndex_ + 1);
    lastWinners_.clear();
    return true;
}

} // namespace xl
