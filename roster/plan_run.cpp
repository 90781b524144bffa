/*
 * Moves the evening through the rounds of the plan. Load comes first, as it fits the progress to
 * the rounds; Resume then replaces the counts with those proved by the records. Drew, GiveBack and
 * Recount change the counts and, when a round fills or opens again, the round on show, while Next
 * and Previous only move it. Drawn counts stay between 0 and the round's count. The progress is
 * held by reference, so each change reaches the caller's object at once.
 */
#include "roster/plan_run.h"

#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/seeded_random.h"

#include <QFileInfo>

#include <algorithm>

namespace xl {

bool PlanRun::Load(const QString& path)
{
    path_ = path;
    const QFileInfo info(path);
    // -1 stands for a missing file, which a size of 0 could not tell from an empty one;
    // ChangedOnDisk uses the same values.
    size_ = info.exists() ? info.size() : -1;
    modified_ = info.exists() ? info.lastModified() : QDateTime();
    const QByteArray bytes = info.exists() ? ReadFileBytes(path) : QByteArray();
    const PlanRead read = ReadPlanFile(path);
    problem_ = read.problem;
    rounds_ = read.ok ? read.rounds : QList<PlanRound>();
    const QString sha = Sha256Hex(bytes);
    // Progress belongs to the plan it was drawn by: a plan changed between
    // two openings starts at its first round.
    if (progress_.sha256 != sha || progress_.drawn.size() != rounds_.size())
        progress_ = PlanProgress{sha, QList<int>(rounds_.size(), 0), 0};
    // A plan without rounds still gets index 0, so round() may be called only after checking that
    // the plan is not empty.
    progress_.round = std::clamp(progress_.round, 0, std::max(0, int(rounds_.size()) - 1));
    return !rounds_.isEmpty();
}

void PlanRun::Resume(const QHash<Text, qint64>& given)
{
    for (int i = 0; i < rounds_.size(); ++i) {
        const PlanRound& r = rounds_.at(i);
        // A round absent from `given` counts 0, and 7 places given for a round of 5 count as 5.
        progress_.drawn[i] = int(std::clamp<qint64>(given.value(PlanRoundKey(r.level, r.prize)), 0, r.count));
    }
    // Starts at the last round, which stays on show if the loop finds none with places left.
    progress_.round = std::max(0, int(rounds_.size()) - 1);
    for (int i = 0; i < rounds_.size(); ++i) {
        if (!finished(i)) {
            progress_.round = i;
            break;
        }
    }
    announcement_.clear();
}

void PlanRun::Recount(const QHash<Text, qint64>& given)
{
    if (rounds_.isEmpty())
        return;
    const int at = current();
    // Noted before the counts change: only a round that fills during this recount gives way. A
    // full round the organiser went back to stays on show.
    const bool wasFinished = finished(at);
    // TakeElsewhere leaves the list empty, so it is sized again here.
    if (elsewhere_.size() != rounds_.size())
        elsewhere_ = QList<int>(rounds_.size(), 0);
    for (int i = 0; i < rounds_.size(); ++i) {
        const PlanRound& r = rounds_.at(i);
        const int before = drawn(i);
        progress_.drawn[i] = int(std::clamp<qint64>(given.value(PlanRoundKey(r.level, r.prize)), 0, r.count));
        // Differences add up until they are taken: a count going from 4 to 6 and later to 5 leaves
        // 1.
        elsewhere_[i] += drawn(i) - before;
    }
    if (!wasFinished)
        Finishing(at);
}

bool PlanRun::allFinished() const
{
    for (int i = 0; i < rounds_.size(); ++i)
        if (!finished(i))
            return false;
    return true;
}

int PlanRun::NextCount(qsizetype eligible) const
{
    if (rounds_.isEmpty())
        return 0;
    const PlanRound& r = round();
    // With 5 per stop, 3 left and 10 eligible, the next stop draws 3.
    return int(std::max<qint64>(0, std::min<qint64>({r.perStop, left(current()), eligible})));
}

Text PlanRun::ShortfallToTell(qsizetype eligible)
{
    if (rounds_.isEmpty() || shortfallTold_ == current())
        return {};
    const int places = left(current());
    if (places <= 0 || eligible >= places)
        return {};
    // Marked only once there is something to tell, so a round that had enough people at first can
    // still be reported later. 5 places and 3 people give a shortfall of 2.
    shortfallTold_ = current();
    const PlanRound& r = round();
    return r.level + G(" 还有 ") + IntegerToText(places) + G(" 个名额，可抽取的只有 ") + IntegerToText(eligible)
        + G(" 人，少 ") + IntegerToText(places - eligible) + G(" 人。\r\n本轮只抽取这 ") + IntegerToText(eligible)
        + G(" 人。");
}

void PlanRun::Drew(int winners)
{
    if (rounds_.isEmpty() || winners <= 0)
        return;
    const int at = current();
    // 8 drawn of 10 and 4 more winners end at 10.
    progress_.drawn[at] = std::min(rounds_.at(at).count, progress_.drawn.at(at) + winners);
    Finishing(at);
}

void PlanRun::Finishing(int at)
{
    if (!finished(at))
        return;
    // The next unfinished round after this one; the last round stays on
    // show when every round is full.
    for (int i = at + 1; i < rounds_.size(); ++i) {
        if (!finished(i)) {
            progress_.round = i;
            break;
        }
    }
    // Announce reads the coming round through round(), so the move above has to be done first.
    Announce(at);
}

void PlanRun::Announce(int from)
{
    announcement_ = rounds_.at(from).level + G(" 已抽完！");
    if (allFinished()) {
        announcement_ += G("抽奖计划的奖项全部抽完。");
        return;
    }
    const PlanRound& next = round();
    announcement_ +=
        G("下一轮：") + next.level + G(" ") + next.prize + G(" ") + IntegerToText(left(current())) + G(" 名");
}

void PlanRun::GiveBack(int index, int places)
{
    if (index < 0 || index >= rounds_.size() || places <= 0)
        return;
    progress_.drawn[index] = std::max(0, progress_.drawn.at(index) - places);
    if (!finished(index)) {
        progress_.round = index;
        announcement_.clear();
    }
}

void PlanRun::Stopped(const StopOutcome& stop)
{
    // A stop counts its rounds from 1 and the lists here from 0, hence the subtraction below.
    if (stop.round < 1 || stop.round > rounds_.size())
        return;
    if (stop.forfeit)
        GiveBack(stop.round - 1, int(stop.winners.size()));
    else
        Drew(int(stop.winners.size()));
}

PlanRun::Step PlanRun::Next(bool evenUnfinished)
{
    // Tested before the places left, so at the last round nothing is asked or noted as skipped.
    if (current() + 1 >= rounds_.size())
        return Step::Edge;
    if (!finished(current()) && !evenUnfinished)
        return Step::Unfinished;
    // Noted before the move, while current() is still the round being left. Going back and past it
    // again adds it twice, which PlanReplay takes as one flag.
    if (!finished(current()))
        skipped_ << current() + 1;
    ++progress_.round;
    announcement_.clear();
    return Step::Moved;
}

PlanRun::Step PlanRun::Previous()
{
    if (current() <= 0)
        return Step::Edge;
    --progress_.round;
    announcement_.clear();
    return Step::Moved;
}

Text PlanRun::UnfinishedQuestion() const
{
    const PlanRound& r = round();
    return r.level + G(" 还有 ") + IntegerToText(left(current())) + G(" 个名额没有抽取，确认跳过，进入下一轮？");
}

Text PlanRun::Progress() const
{
    if (rounds_.isEmpty())
        return {};
    return G("已抽 ") + IntegerToText(drawn(current())) + G(" / ") + IntegerToText(round().count);
}

bool PlanRun::ChangedOnDisk()
{
    if (changeTold_ || path_.isEmpty())
        return false;
    const QFileInfo info(path_);
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    // A small file is compared by its bytes every time (an edit within the
    // file system's time resolution keeps size and time); a large one only
    // when its size or time changed.
    constexpr qint64 kAlwaysCompared = 256 * 1024;
    if (size == size_ && modified == modified_ && size > kAlwaysCompared)
        return false;
    // Touched but the same bytes: nothing to tell.
    size_ = size;
    // Kept even when the bytes turn out equal, so a large file that was touched is hashed once and
    // not at every call.
    modified_ = modified;
    if (Sha256Hex(size < 0 ? QByteArray() : ReadFileBytes(path_)) == progress_.sha256)
        return false;
    changeTold_ = true;
    return true;
}

Text PlanRun::ChangedNotice()
{
    return G("抽奖计划文件已被修改。\r\n本次抽奖继续按打开窗口时读取的计划进行；关闭本窗口再打开，即按新的计划抽奖。");
}

} // namespace xl
