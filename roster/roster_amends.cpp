#include "roster/roster_amends.h"

#include "roster/roster_lines.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

namespace xl {

RosterAmends::RosterAmends(RosterDraw& draw, ProgramState& state) : draw_(draw), state_(state)
{
    // Only what a stop drew; a forfeit's absent winners cannot be redrawn twice.
    follows_ = QObject::connect(&draw, &DrawModel::stopped, [this](const DrawStop& stop) {
        if (stop.outcome && !stop.outcome->forfeit)
            Remember(*stop.outcome);
    });
}

RosterAmends::~RosterAmends()
{
    QObject::disconnect(follows_);
}

qsizetype RosterAmends::LeaveOutEarlierWinners(const QString& journalPath)
{
    // The lists only lose entries while the window is open, so the winners
    // left out at an earlier start need no second look: only those found
    // since are sought.
    QSet<Text> winners = earlierWinners_.NewToday(draw_.results(), journalPath);
    winners.unite(counted_);
    counted_.clear();
    const RosterState& roster = state_.roster;
    for (const char* role : {"names", "numbers", "people"}) {
        const LeftOutEntries out = draw_.LeaveOut(role, winners);
        // The box counts the lists the draws take (names or people).
        if (QByteArray(role) != (roster.fromPeople ? "names" : "people"))
            excluded_ += out.entries.size();
    }
    return excluded_;
}

qsizetype RosterAmends::CountEarlierWinners(const QString& journalPath)
{
    counted_.unite(earlierWinners_.NewToday(draw_.results(), journalPath));
    qsizetype count = excluded_;
    if (counted_.isEmpty())
        return count;
    const RosterState& roster = state_.roster;
    for (const TextList* list : {roster.fromPeople ? &roster.peopleList : &roster.nameList, &roster.numberList})
        for (const Text& entry : *list)
            count += counted_.contains(entry) ? 1 : 0;
    return count;
}

const QSet<Text>& RosterAmends::PendingEarlierWinners(const QString& journalPath)
{
    counted_.unite(earlierWinners_.NewToday(draw_.results(), journalPath));
    return counted_;
}

void RosterAmends::Remember(const StopOutcome& stop)
{
    lastWinners_ = stop.winners;
    absent_.clear();
    lastMode_ = stop.mode;
    lastStopPrize_ = stop.prize;
    lastLevel_ = stop.level;
    lastRound_ = stop.round;
    lastPrize_ = stop.prizePlace >= 0 ? stop.prize : Text();
    lastPrizeIndex_ = stop.prizePlace;
}

bool RosterAmends::ToggleAbsent(qsizetype index)
{
    if (index < 0 || index >= lastWinners_.size())
        return false;
    if (!absent_.remove(index))
        absent_.insert(index);
    return true;
}

StopOutcome RosterAmends::Forfeit(const TextList& absent, const Text& prize, int redrawn) const
{
    const QDateTime now = CurrentServices().clock->Now();
    // A round of the prize plan gets the places back: the line names it.
    if (!lastLevel_.isEmpty())
        return RosterPlanForfeit(now, absent, lastLevel_, lastStopPrize_, lastRound_);
    return RosterForfeit(now, absent, prize, redrawn);
}

bool RosterAmends::RedrawForAbsentWinners(const std::function<void()>& beforeRedraw)
{
    if (lastWinners_.isEmpty())
        return false;
    const bool some = !absent_.isEmpty() && absent_.size() < lastWinners_.size();
    if (some) {
        TextList absent;
        for (qsizetype i = 0; i < lastWinners_.size(); ++i)
            if (absent_.contains(i))
                absent << lastWinners_[i];
        const Text names = AbsentNames(absent);
        const Text count = IntegerToText(absent.size());
        const Text others = IntegerToText(lastWinners_.size() - absent.size());
        const Text kept = lastStopPrize_.isEmpty() ? G(" 人不变") : G(" 人保留奖品 ") + lastStopPrize_;
        if (draw_.Ask(G("确认 ") + names + G(" 未到场，弃奖重抽？\r\n其余 ") + others + kept + G("，重新抽取 ") + count
                          + G(" 人。"),
                      1, G("温馨提示："))
            != 0)
            return false;
        // The lines of the stop stay; a line tells the rest of the story.
        // The change is noted first, so the forfeit is kept with it.
        draw_.changes().Redrawn(absent, {}, 0);
        draw_.Forfeit(Forfeit(absent, {}, int(absent.size())));
        lastWinners_.clear();
        absent_.clear();
        if (beforeRedraw)
            beforeRedraw();
        draw_.StartRedraw(lastMode_, int(absent.size()), lastStopPrize_);
        return true;
    }
    const Text names = AbsentNames(lastWinners_);
    Text question = G("确认 ") + names + G(" 未到场，弃奖重抽？");
    if (absent_.isEmpty() && lastWinners_.size() > 1)
        question += G("\r\n（只有部分人未到场时，点【取消】，再在中奖栏中点选未到场的人，或按数字键 1–9 选第几位。）");
    if (draw_.Ask(question, 1, G("温馨提示：")) != 0)
        return false;
    // The lines of the stop stay; a line tells the rest of the story. The
    // change is noted first, so the forfeit is kept with it.
    draw_.changes().Redrawn(lastWinners_, lastPrize_, lastPrize_.isEmpty() ? 0 : lastPrizeIndex_ + 1);
    draw_.Forfeit(Forfeit(lastWinners_, lastPrize_, 0));
    // The prize goes back to its place in the list (the draw takes prizes
    // again); the absent have left the pool with their stop and stay out of
    // it for the rest of this opening.
    draw_.ReturnPrize(lastPrize_, lastPrizeIndex_);
    lastWinners_.clear();
    absent_.clear();
    return true;
}

} // namespace xl
