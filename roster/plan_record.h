#pragma once
// What drawing by the prize plan adds to the draw record, and its replay by
// the record check:
//   the opening's list "plan", when it draws by the plan: the rounds as
//     read at the opening, one item per round (PlanItems);
//   the opening's list "plan-start", when rounds had given places before
//     the opening (earlier openings of the day): one item per round, the
//     places it had given, so the check goes on from there;
//   a planned stop: "round" (from 1), "level" (its 奖项), "prizeMode": "plan"
//     (or "redraw"), and "planSkipped": the rounds the organiser stepped
//     past with places left since the stop before.
#include "data/prize_plan.h"
#include "data/stop_outcome.h"
#include "journal/draw_record.h"

#include <QJsonObject>
#include <QList>

namespace xl {

class PlanRun;

// The plan's file name as the record names it.
QString PlanFileName();
// The opening draws by `run`'s plan from where it stands (its lists replace
// those of the record, before the first stop); RecordNoPlan: it does not.
void RecordPlan(DrawRecord& record, const PlanRun& run);
void RecordNoPlan(DrawRecord& record);

// The check's walk through the plan of one opening, stop by stop.
class PlanReplay {
public:
    explicit PlanReplay(QList<PlanRound> rounds = {});
    bool hasPlan() const { return !rounds_.isEmpty(); }
    // The places each round had given before the opening (the items of
    // "plan-start"). Returns what does not agree.
    QString Start(const TextList& given);
    // The round a planned stop draws for, the prize it must award: checks
    // its fields and its place in the order of the plan. Returns what does
    // not agree (empty when all does).
    QString Before(const QJsonObject& stop);
    // The round's prize (after Before() agreed).
    const Text& prize() const;
    // The round's 可中奖部门 (after Before() agreed).
    const Text& groups() const;
    // The stop gave `winners`: they must fit in the places left.
    QString After(qsizetype winners);
    // "弃奖重抽": `places` of the last planned stop's round come back.
    void GiveBack(qsizetype places);
    // Round `index` (from 0) gave `places` in another copy of the program
    // (fewer are left; a negative number gives back).
    void GivenElsewhere(qsizetype index, qsizetype places);

private:
    QList<PlanRound> rounds_;
    QList<qsizetype> left_;
    QList<bool> skipped_;
    int round_ = 0; // the stop under check's round (from 1); 0: none
    int lastRound_ = 0; // the last planned stop's
};

} // namespace xl
