/*
 * Writes the prize plan of a draw into its record, and walks a recorded opening through that plan
 * again while keeping the places left in each round. For each stop, Before fixes the round under
 * check, prize() and groups() then read from it, and After takes the winners off. GiveBack and
 * GivenElsewhere correct the counts between stops, and Start, when used, comes ahead of the first
 * stop. Start, Before and After return a sentence on the first disagreement, or an empty string.
 */
#include "roster/plan_record.h"

#include "data/paths.h"
#include "roster/plan_run.h"
#include "runtime/gbk.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace xl {

QString PlanFileName()
{
    return QString::fromUtf8(datafile::kPrizePlan).section(QLatin1Char('\\'), -1);
}

void RecordNoPlan(DrawRecord& record)
{
    record.RemoveList(QStringLiteral("plan"));
    record.RemoveList(QStringLiteral("plan-start"));
}

void RecordPlan(DrawRecord& record, const PlanRun& run)
{
    // Both lists are removed first, so an empty run, or one without progress, leaves nothing of an
    // earlier plan behind.
    RecordNoPlan(record);
    if (run.empty())
        return;
    record.AddItemsList(QStringLiteral("plan"), PlanFileName(), PlanItems(run.rounds()));
    TextList given;
    bool any = false;
    for (int i = 0; i < run.rounds().size(); ++i) {
        given << IntegerToText(run.drawn(i));
        any = any || run.drawn(i) > 0;
    }
    // Drawn counts of 0, 0, 0 write no list; 2, 0, 0 write all three items, since Start wants one
    // per round.
    if (any)
        record.AddItemsList(QStringLiteral("plan-start"), PlanFileName(), given);
}

// Members are initialised in their declared order, so left_ and skipped_ take their size from a
// rounds_ that is already filled.
PlanReplay::PlanReplay(QList<PlanRound> rounds)
    : rounds_(std::move(rounds)), left_(rounds_.size()), skipped_(rounds_.size(), false)
{
    for (qsizetype i = 0; i < rounds_.size(); ++i)
        left_[i] = rounds_[i].count;
}

QString PlanReplay::Start(const TextList& given)
{
    if (given.size() != rounds_.size())
        return QStringLiteral("记录中抽奖计划的进度有 %1 项，计划有 %2 轮").arg(given.size()).arg(rounds_.size());
    for (qsizetype i = 0; i < rounds_.size(); ++i) {
        bool ok = false;
        const int places = given[i].toInt(&ok);
        // The text must also be spelled as RecordPlan writes it: "03" converts to 3 but is
        // refused.
        if (!ok || places < 0 || places > rounds_[i].count || given[i] != IntegerToText(places))
            return QStringLiteral("记录中抽奖计划第 %1 轮的进度“%2”无效").arg(i + 1).arg(FromGbk(given[i]));
        left_[i] = rounds_[i].count - places;
    }
    return {};
}

QString PlanReplay::Before(const QJsonObject& stop)
{
    // Cleared first, so that after a stop outside the plan prize() and groups() are empty and
    // After takes no places.
    round_ = 0;
    for (const QJsonValue& value : stop.value("planSkipped").toArray()) {
        const int skipped = value.toInt();
        if (skipped < 1 || skipped > rounds_.size())
            return QStringLiteral("跳过的第 %1 轮不在抽奖计划中").arg(value.toVariant().toString());
        // The flag stays set for the rest of the walk, because the record carries a skip only at
        // the stop that followed it.
        skipped_[skipped - 1] = true;
    }
    const bool planned = stop.contains("round");
    const QString prizeMode = stop.value("prizeMode").toString();
    if (!planned) {
        if (prizeMode == QLatin1String("plan"))
            return QStringLiteral("按计划抽取的这一次没有记录是哪一轮");
        return {};
    }
    const double round = stop.value("round").toDouble();
    if (rounds_.isEmpty())
        return QStringLiteral("这次打开没有抽奖计划，却记录为按计划抽取");
    // A JSON number may have a fraction; 1.5 has to fail here, as the cast below would turn it
    // into round 1.
    if (round != std::floor(round) || round < 1 || round > double(rounds_.size()))
        return QStringLiteral("第 %1 轮不在抽奖计划中").arg(stop.value("round").toVariant().toString());
    round_ = int(round);
    const PlanRound& plan = rounds_[round_ - 1];
    const Text level = FromRecordText(stop.value("level").toString());
    if (level != plan.level)
        return QStringLiteral("第 %1 轮的奖项是“%2”，记录为“%3”").arg(round_).arg(FromGbk(plan.level), FromGbk(level));
    if (prizeMode != QLatin1String("plan") && prizeMode != QLatin1String("redraw"))
        return QStringLiteral("第 %1 轮记录了计划之外的奖品来源").arg(round_);
    if (prizeMode == QLatin1String("plan") && FromRecordText(stop.value("prize").toString()) != plan.prize)
        return QStringLiteral("第 %1 轮的奖品是“%2”，记录为“%3”")
            .arg(round_)
            .arg(FromGbk(plan.prize), stop.value("prize").toString());
    // The rounds go in the plan's order: an earlier round with places
    // left must have been stepped past by the organiser.
    for (int earlier = 1; earlier < round_; ++earlier)
        if (left_[earlier - 1] > 0 && !skipped_[earlier - 1])
            return QStringLiteral("抽取第 %1 轮（%2）时，第 %3 轮（%4）还有 %5 个名额，没有跳过")
                .arg(round_)
                .arg(FromGbk(plan.level))
                .arg(earlier)
                .arg(FromGbk(rounds_[earlier - 1].level))
                .arg(left_[earlier - 1]);
    if (prizeMode == QLatin1String("plan") && stop.value("count").toDouble() > double(plan.perStop))
        return QStringLiteral("第 %1 轮每次抽取 %2 人，记录为 %3 人")
            .arg(round_)
            .arg(plan.perStop)
            .arg(stop.value("count").toVariant().toString());
    return {};
}

const Text& PlanReplay::prize() const
{
    static const Text none;
    return round_ > 0 ? rounds_[round_ - 1].prize : none;
}

const Text& PlanReplay::groups() const
{
    static const Text none;
    return round_ > 0 ? rounds_[round_ - 1].groups : none;
}

QString PlanReplay::After(qsizetype winners)
{
    // Copied even when it is 0, so a GiveBack that follows a stop outside the plan changes
    // nothing.
    lastRound_ = round_;
    if (round_ < 1)
        return {};
    qsizetype& left = left_[round_ - 1];
    if (winners > left)
        return QStringLiteral("第 %1 轮（%2）只剩 %3 个名额，这一次抽出 %4 人")
            .arg(round_)
            .arg(FromGbk(rounds_[round_ - 1].level))
            .arg(left)
            .arg(winners);
    left -= winners;
    return {};
}

void PlanReplay::GiveBack(qsizetype places)
{
    // The cap keeps the places left within the round: with a count of 5 and 4 left, giving back 2
    // ends at 5.
    if (lastRound_ >= 1)
        left_[lastRound_ - 1] = std::min<qsizetype>(rounds_[lastRound_ - 1].count, left_[lastRound_ - 1] + places);
}

void PlanReplay::GivenElsewhere(qsizetype index, qsizetype places)
{
    // Both ends are held: 3 places taken from 2 left give 0, and -3 on 4 left of 5 gives 5.
    if (index >= 0 && index < rounds_.size())
        left_[index] = std::clamp<qsizetype>(left_[index] - places, 0, rounds_[index].count);
}

} // namespace xl
