#pragma once
// The number and name draw's result lines and their reader, side by side:
//   "□  恭喜， <winner> 中奖啦！ □ "   a winner
//   "☆ 奖品为： <prize>  ☆"          the prize of the winner line above it
//   "☆ 【<level>】 奖品为： <prize>  ☆"   the same, drawn by the prize plan
//   "△ 弃奖重抽： <names> 未到场，奖品 <prize> 重新抽取 △"   a forfeit
//   "△ 弃奖重抽： <names> 未到场，重新抽取 <k> 人 △"          a partial one
//   "△ 弃奖重抽： <names> 未到场，【<level>】 <prize> 重新抽取 <k> 人 △"
//                                  either, drawn by the prize plan: <k>
//                                  places go back to the round
// The stored results text holds these lines; the look for earlier winners
// and the recovery of journals of earlier versions read them back here.
#include "data/stop_outcome.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace xl {

Text RosterWinnerLine(const Text& winner);
// `level`: the plan round's 奖项 (empty without a plan).
Text RosterPrizeLine(const Text& prize, const Text& level = {});

// The lines of a stop's winners, each followed by the prize line when there
// is a prize (or a plan's round).
Text RosterStopLines(const TextList& winners, const Text& prize, const Text& level = {});

// Result lines as the stage's column shows them, read from the top: the
// prize line of each stop first, then its winners; the stored text keeps a
// prize line after each winner line. A run of winner lines each followed by
// the same prize line becomes that prize line, then the winners; every
// other line stays where it is. (Given one stop's lines at a time, two
// stops of one prize stay apart.)
Text RosterStageLines(const Text& lines);

// A forfeit ("弃奖重抽") of `absent` at `when`, its line included: the
// line names the first ten and how many there were. `redrawn` > 0 is a
// partial forfeit: only the absent are drawn again, the others keep the
// prize, and the line says how many are drawn again.
StopOutcome RosterForfeit(const QDateTime& when, const TextList& absent, const Text& prize, int redrawn = 0);
// The same for a stop drawn by the prize plan's round `round` (from 1),
// `level` and `prize`: its line names the round, and the places of the
// absent go back to it (its `count`).
StopOutcome RosterPlanForfeit(const QDateTime& when, const TextList& absent, const Text& level, const Text& prize,
                              int round);

// What identifies a round of the prize plan in result lines: its 奖项 and
// 奖品 (a plan holds each pair once).
Text PlanRoundKey(const Text& level, const Text& prize);
// Adds the places of the plan's rounds given in `results` to `places`
// (by PlanRoundKey): one for each winner of a round, less the places its
// forfeits gave back.
void AddPlanPlaces(const Text& results, QHash<Text, qint64>* places);

// The names a forfeit's question and line give: the first ten, then
// " 等 N 人".
Text AbsentNames(const TextList& absent);

// What the results file shows of one winner of a stop: the winner, and
// when the stop has a prize (or a plan's round) a blank and its prize line
// as written under the winner line, without its line end
// ("张三 ☆ 奖品为： 电视  ☆"). The check compares these with
// RosterShownResultsIn.
Text RosterShownResult(const Text& winner, const Text& prize, const Text& level = {});
// The same read from the lines of a results text, one per winner line in
// their order (a prize line counts only right under its winner line).
TextList RosterShownResultsIn(const Text& results);

// What the results file shows of a forfeit of `absent`: its line up to the
// names and " 未到场" ("△ 弃奖重抽： 张三、李四 未到场"). The check compares
// these with RosterShownForfeitsIn, both ways.
Text RosterShownForfeit(const TextList& absent);
// The same read from the forfeit lines of a results text, in their order.
TextList RosterShownForfeitsIn(const Text& results);

// The winners named by the winner lines of a results text.
QSet<Text> WinnersIn(const Text& results);

// The stops of result lines (a journal of an earlier version); `when` is
// their time. Each winner line is a stop of its own; a line that does not
// follow the forms is kept whole as a winner, so nothing is lost. A
// planned forfeit's stop has its round's level and prize, and the places it
// gave back as its `count`.
QList<StopOutcome> RosterStopsFromLines(const Text& lines, const QDateTime& when);

} // namespace xl
