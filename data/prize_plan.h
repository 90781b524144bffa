#pragma once
// The evening's prize plan: rounds of prizes in the order they are drawn
// (奖项, 奖品, 数量, 每次抽取, 排除已中奖, 可中奖部门), kept as a CSV file in the data
// folder so that it opens in Excel as it is and is read by the same reader
// as a roster import. A plan is read whole or not at all: any row that does
// not make sense refuses the file, naming the row.
#include "runtime/files.h"
#include "runtime/table_read.h"
#include "runtime/text.h"

#include <QList>
#include <QString>

namespace xl {

struct PlanRound {
    Text level; // 奖项, e.g. 三等奖
    Text prize; // 奖品
    int count = 0; // places in the round
    int perStop = 1; // places drawn by one press of the main key
    bool excludeWinners = true; // earlier winners of the evening cannot win here
    Text groups; // 可中奖部门 (GroupRule's text): who may win here; empty: everyone
    bool operator==(const PlanRound&) const = default;
};

// More rounds than any evening has; a file with more is refused, not read.
inline constexpr int kMaxPlanRounds = 1000;
// More places in one round than any roster holds.
inline constexpr int kMaxPlanCount = 1000000;

// The column titles, in the order the file and the page keep them.
const QList<Text>& PlanTitles();

struct PlanRead {
    bool ok = false;
    QString problem; // one plain sentence naming the row, when !ok
    QList<PlanRound> rounds;
};

// The rounds of a table whose first row holds the titles (in any order;
// 每次抽取, 排除已中奖 and 可中奖部门 may be left out). Rows are numbered as the sheet
// numbers them (the title row is row 1). Blank rows are skipped.
PlanRead PlanFromTable(const TextTable& table);
// The same checks for rounds edited on the page: `firstRow` is the number the
// first round is shown with.
QString PlanProblem(const QList<PlanRound>& rounds, int firstRow = 1);

// The plan as the file holds it: the titles, then one row per round, CSV
// with CRLF line ends (GB18030, as every text of the program).
Text PlanFileText(const QList<PlanRound>& rounds);
// The rounds as a draw record keeps them: one item per round, the round's
// row of the plan file (without its line end; without the 可中奖部门 cell
// when the round lets everyone win, as plans before that column were); and back, with the file's
// checks (a broken item refuses them all).
TextList PlanItems(const QList<PlanRound>& rounds);
PlanRead PlanFromItems(const TextList& items);
// A few rounds showing how a plan is filled in (the template export).
QList<PlanRound> ExamplePlan();

// The plan file of the data folder: missing reads as an empty plan.
PlanRead ReadPlanFile(const QString& path);
WriteResult WritePlanFile(const QString& path, const QList<PlanRound>& rounds);
// The rounds as a one-sheet Excel workbook ("抽奖计划"), titles in bold.
WriteResult WritePlanWorkbook(const QString& path, const QList<PlanRound>& rounds);

} // namespace xl
