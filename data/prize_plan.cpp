/*
 * Turns prize plans into checked rounds and back. A plan file or the items of a draw record are
 * parsed as CSV and handed to PlanFromTable, which finds the columns by title, converts row by row
 * and ends with CheckRounds, the same check PlanProblem runs on rounds edited on the page. Writing
 * starts from RoundCells, whose cells stand in the order of PlanTitles, and gives CSV text, record
 * items or a workbook. Cells stay in GBK while problems are QStrings, so a cell quoted in a
 * message goes through FromGbk first. A failed read returns a problem and no rounds.
 */
#include "data/prize_plan.h"

#include "data/list_file.h"
#include "data/people.h"
#include "data/sheet_file.h"
#include "runtime/gbk.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// The values index PlanTitles() and the at[] array of PlanFromTable, and RoundCells lists its
// cells in the same order, so a new column has to go into all three. kGroups must stay the last
// real column, because the writers leave it out with removeLast(); kColumns is the count.
enum Column { kLevel, kPrize, kCount, kPerStop, kExclude, kGroups, kColumns };

QString RowName(qsizetype row)
{
    return QStringLiteral("第 %1 行").arg(row);
}

// A whole number typed or stored as one ("10", "１０", "10.0" as Excel keeps
// it); -1 when the cell holds anything else.
qint64 WholeNumber(const Text& cell)
{
    const CountParse parsed = ParseCount(cell);
    if (parsed.valid)
        return parsed.value;
    // Second try, for text ParseCount does not take: "10.0" converts to 10.0, equals its own floor
    // and gives 10, while "2.5" fails the floor test.
    const Text plain = FullWidthToAscii(cell).trimmed();
    bool ok = false;
    const double number = plain.toDouble(&ok);
    // The finite test keeps out infinities and NaN. Below 1e15 a double still holds whole numbers
    // exactly, and the cast to qint64 cannot overflow.
    if (ok && std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
        return qint64(number);
    // Both callers refuse anything below 1, so -1 needs no separate test there; a typed negative
    // number is refused the same way.
    return -1;
}

// 排除已中奖: blank is the default (yes).
bool ReadYesNo(const Text& cell, bool* value)
{
    // Lower case lets "YES" and "Y" match the lists below, which hold lower-case forms only.
    const QString text = FromGbk(cell).trimmed().toLower();
    if (text.isEmpty()) {
        *value = true;
        return true;
    }
    static const QStringList yes{QStringLiteral("是"),  QStringLiteral("1"),    QStringLiteral("y"),
                                 QStringLiteral("yes"), QStringLiteral("true"), QStringLiteral("√"),
                                 QStringLiteral("✓"),   QStringLiteral("排除")};
    static const QStringList no{QStringLiteral("否"), QStringLiteral("0"),     QStringLiteral("n"),
                                QStringLiteral("no"), QStringLiteral("false"), QStringLiteral("×"),
                                QStringLiteral("x"),  QStringLiteral("不排除")};
    if (yes.contains(text)) {
        *value = true;
        return true;
    }
    if (no.contains(text)) {
        *value = false;
        return true;
    }
    // *value is left as it was; the caller refuses the plan and quotes the cell.
    return false;
}

// A cell of the plan as the people list's cells are bounded: one line, no
// longer than a list entry (a prize goes into every result line, record and
// workbook row of its winners).
QString CellProblem(const Text& cell, qsizetype row, int column)
{
    const QString problem = EntryCellProblem(cell);
    return problem.isEmpty() ? problem : RowName(row) + QStringLiteral("：") + FromGbk(PlanTitles()[column]) + problem;
}

// Checks one round by itself and returns the first problem, or an empty string. Repeats need the
// other rounds and are left to CheckRounds.
QString CheckRound(const PlanRound& round, qsizetype row)
{
    for (const auto& [cell, column] :
         {std::pair{&round.level, kLevel}, {&round.prize, kPrize}, {&round.groups, kGroups}})
        if (QString problem = CellProblem(*cell, row, column); !problem.isEmpty())
            return problem;
    if (round.level.trimmed().isEmpty())
        return RowName(row) + QStringLiteral("：奖项是空的");
    if (round.prize.trimmed().isEmpty())
        return RowName(row) + QStringLiteral("：奖品是空的");
    if (round.count < 1 || round.count > kMaxPlanCount)
        return RowName(row) + QStringLiteral("：数量应为 1 到 %1 之间的整数").arg(kMaxPlanCount);
    if (round.perStop < 1)
        return RowName(row) + QStringLiteral("：每次抽取应为 1 以上的整数");
    // Equal numbers pass: 5 places at 5 per stop is a round of one stop, while 6 per stop is
    // refused.
    if (round.perStop > round.count)
        return RowName(row) + QStringLiteral("：每次抽取 %1 人多于本轮数量 %2 人").arg(round.perStop).arg(round.count);
    return {};
}

// The first check that fails over the rounds, with their rows; repeats of a
// round (the same 奖项 and 奖品) included.
QString CheckRounds(const QList<PlanRound>& rounds, const QList<qsizetype>& rows)
{
    if (rounds.size() > kMaxPlanRounds)
        return QStringLiteral("抽奖计划最多 %1 轮，这里有 %2 轮").arg(kMaxPlanRounds).arg(rounds.size());
    // Maps each round's key to the row it was first seen on, so that the message can name both
    // rows.
    QHash<QByteArray, qsizetype> seen;
    for (qsizetype i = 0; i < rounds.size(); ++i) {
        const QString problem = CheckRound(rounds[i], rows[i]);
        if (!problem.isEmpty())
            return problem;
        // The zero byte keeps the two parts apart: without it "ab" + "c" and "a" + "bc" would be
        // one key. Counts are not in the key, so two rows differing only in 数量 are still repeats.
        const QByteArray key = rounds[i].level.trimmed() + '\0' + rounds[i].prize.trimmed();
        const auto earlier = seen.constFind(key);
        if (earlier != seen.constEnd())
            return RowName(rows[i])
                + QStringLiteral("与第 %1 行是同一轮（%2 %3）：请合并为一行，或改个奖项名")
                      .arg(*earlier)
                      .arg(FromGbk(rounds[i].level.trimmed()), FromGbk(rounds[i].prize.trimmed()));
        seen.insert(key, rows[i]);
    }
    return {};
}

// One cell per entry of PlanTitles, with the groups last even when empty; callers that write the
// short form drop that last cell.
TextList RoundCells(const PlanRound& round)
{
    return {round.level,
            round.prize,
            IntegerToText(round.count),
            IntegerToText(round.perStop),
            round.excludeWinners ? G("是") : G("否"),
            round.groups};
}

} // namespace

const QList<Text>& PlanTitles()
{
    static const QList<Text> titles{G("奖项"), G("奖品"), G("数量"), G("每次抽取"), G("排除已中奖"), G("可中奖部门")};
    return titles;
}

// Numbers the rounds without gaps from firstRow, so with firstRow 1 the third round is reported as
// row 3.
QString PlanProblem(const QList<PlanRound>& rounds, int firstRow)
{
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < rounds.size(); ++i)
        rows << firstRow + i;
    return CheckRounds(rounds, rows);
}

PlanRead PlanFromTable(const TextTable& table)
{
    PlanRead read;
    // A table without rows is an empty plan, not an error; one with a first row must have the
    // titles.
    if (table.rowCount() == 0) {
        read.ok = true;
        return read;
    }
    // at[k] is the table column holding plan column k, or -1 when its title is missing. A new
    // column needs its own -1 here, since an element left out would be 0 and point at the first
    // table column.
    int at[kColumns] = {-1, -1, -1, -1, -1, -1};
    for (int c = 0; c < table.columnCount(); ++c) {
        const Text title = table.cell(0, c).trimmed();
        // The at[k] < 0 test lets the leftmost of two equal titles win.
        for (int k = 0; k < kColumns; ++k)
            if (title == PlanTitles()[k] && at[k] < 0)
                at[k] = c;
    }
    for (int k : {kLevel, kPrize, kCount}) {
        if (at[k] < 0) {
            read.problem = QStringLiteral("第 1 行应是标题，至少有“奖项”“奖品”“数量”三栏，找不到“%1”")
                               .arg(FromGbk(PlanTitles()[k]));
            return read;
        }
    }
    // A missing optional column reads as empty cells, which then take the defaults: 1 per stop,
    // earlier winners excluded, no groups.
    const auto cell = [&](qsizetype r, int k) { return at[k] < 0 ? Text() : table.cell(r, at[k]).trimmed(); };
    QList<qsizetype> rows;
    for (qsizetype r = 1; r < table.rowCount(); ++r) {
        bool blank = true;
        for (int k = 0; k < kColumns; ++k)
            blank = blank && cell(r, k).isEmpty();
        // Only the plan's own columns count, so a row with text solely under an unknown title is
        // skipped too.
        if (blank)
            continue;
        // Table rows count from 0 and sheet rows from 1: r = 1, the first row under the titles, is
        // row 2 in messages.
        const qsizetype row = r + 1;
        for (int k = 0; k < kColumns; ++k) {
            // Runs over all six columns before anything is parsed, so the cells quoted in the
            // messages below are already known to be one line of bounded length.
            if (QString problem = CellProblem(cell(r, k), row, k); !problem.isEmpty()) {
                read.rounds.clear();
                read.problem = problem;
                return read;
            }
        }
        if (read.rounds.size() >= kMaxPlanRounds) {
            read.rounds.clear();
            read.problem = QStringLiteral("抽奖计划最多 %1 轮，%2 起的行没有读入；请分成几份计划")
                               .arg(kMaxPlanRounds)
                               .arg(RowName(row));
            return read;
        }
        PlanRound round;
        round.level = cell(r, kLevel);
        round.prize = cell(r, kPrize);
        // Kept as qint64 until the range tests below have passed; narrowing to int first could
        // turn a huge number into one that looks valid.
        const qint64 count = WholeNumber(cell(r, kCount));
        const Text perStop = cell(r, kPerStop);
        const qint64 per = perStop.isEmpty() ? 1 : WholeNumber(perStop);
        if (count < 1 || count > kMaxPlanCount) {
            read.rounds.clear();
            read.problem = RowName(row)
                + QStringLiteral("：数量“%1”应为 1 到 %2 之间的整数").arg(FromGbk(cell(r, kCount))).arg(kMaxPlanCount);
            return read;
        }
        if (per < 1 || per > kMaxPlanCount) {
            read.rounds.clear();
            read.problem = RowName(row) + QStringLiteral("：每次抽取“%1”应为 1 以上的整数").arg(FromGbk(perStop));
            return read;
        }
        round.count = int(count);
        round.perStop = int(per);
        if (!ReadYesNo(cell(r, kExclude), &round.excludeWinners)) {
            read.rounds.clear();
            read.problem =
                RowName(row) + QStringLiteral("：排除已中奖“%1”应为“是”或“否”").arg(FromGbk(cell(r, kExclude)));
            return read;
        }
        // Parsing and writing the rule back stores the groups in GroupRule's own form instead of
        // as typed.
        round.groups = GroupRule::Parse(cell(r, kGroups)).ToText();
        read.rounds << round;
        // Skipped blank rows make a round's index useless as its row number: with row 3 blank, the
        // rounds of rows 2 and 4 give rows {2, 4}.
        rows << row;
    }
    // Adds what the loop does not test: an empty 奖项 or 奖品, more per stop than the round has
    // places, and repeated rounds.
    read.problem = CheckRounds(read.rounds, rows);
    read.ok = read.problem.isEmpty();
    if (!read.ok)
        read.rounds.clear();
    return read;
}

Text PlanFileText(const QList<PlanRound>& rounds)
{
    // The 可中奖部门 column only when a round names groups: a plan without
    // them is written as plans were before the column.
    const bool groups =
        std::any_of(rounds.begin(), rounds.end(), [](const PlanRound& r) { return !r.groups.isEmpty(); });
    Text text;
    // A copy, because removeLast() below must not shorten the shared title list.
    TextList titles(PlanTitles().begin(), PlanTitles().end());
    if (!groups)
        titles.removeLast();
    text += titles.join(',') + "\r\n";
    for (const PlanRound& round : rounds) {
        TextList cells;
        for (const Text& c : RoundCells(round))
            cells << CsvField(c);
        if (!groups)
            cells.removeLast();
        text += cells.join(',') + "\r\n";
    }
    return text;
}

// The groups cell is dropped round by round here, not for the plan as a whole as in PlanFileText,
// so one list can mix items of five and six cells.
TextList PlanItems(const QList<PlanRound>& rounds)
{
    TextList items;
    for (const PlanRound& round : rounds) {
        TextList cells;
        for (const Text& c : RoundCells(round))
            cells << CsvField(c);
        // A round open to everyone keeps the item plans had before groups.
        if (round.groups.isEmpty())
            cells.removeLast();
        items << cells.join(',');
    }
    return items;
}

// Puts the title line in front of the items and reads the whole as CSV, so the first item is row 2
// in a problem's text.
PlanRead PlanFromItems(const TextList& items)
{
    Text text = TextList(PlanTitles().begin(), PlanTitles().end()).join(',') + "\r\n";
    for (const Text& item : items)
        text += item + "\r\n";
    const TableRead table = ReadCsvText(text);
    if (!table.ok) {
        PlanRead read;
        read.problem = table.problem;
        return read;
    }
    PlanRead read = PlanFromTable(table.table);
    // Every item is a round: a blank one is no plan of the program's.
    if (read.ok && read.rounds.size() != items.size()) {
        // PlanFromTable skips blank rows, so three items with one blank come back as two rounds;
        // the reset discards those and the ok flag.
        read = PlanRead();
        read.problem = QStringLiteral("抽奖计划中有空行");
    }
    return read;
}

QList<PlanRound> ExamplePlan()
{
    return {{G("三等奖"), G("蓝牙耳机"), 10, 5, true, Text()},
            {G("二等奖"), G("空气炸锅"), 5, 5, true, Text()},
            {G("一等奖"), G("笔记本电脑"), 2, 1, true, Text()},
            {G("特等奖"), G("现金红包"), 1, 1, true, Text()}};
}

PlanRead ReadPlanFile(const QString& path)
{
    PlanRead read;
    if (!QFileInfo::exists(path)) {
        read.ok = true;
        return read;
    }
    const Bytes bytes = ReadFileBytes(path);
    // Empty bytes can mean an empty file or a failed read; a size above zero on disk tells that it
    // failed.
    if (bytes.isEmpty() && QFileInfo(path).size() > 0) {
        read.problem = QStringLiteral("抽奖计划文件无法读取");
        return read;
    }
    // Looks at the raw bytes, before decoding; a result above 0 is the line to name.
    if (const qsizetype line = ZeroByteLine(bytes); line > 0) {
        read.problem = ZeroByteProblem(line);
        return read;
    }
    const TableRead table = ReadCsvText(DecodeTextFile(bytes));
    if (!table.ok) {
        read.problem = table.problem;
        return read;
    }
    return PlanFromTable(table.table);
}

// Writes the rounds as given. Run PlanProblem beforehand, since one bad round makes ReadPlanFile
// refuse the whole file.
WriteResult WritePlanFile(const QString& path, const QList<PlanRound>& rounds)
{
    return WriteFileText(path, PlanFileText(rounds));
}

// Keeps all six columns even when no round names groups, unlike PlanFileText. The headings are
// written out again here and must follow the cell order of RoundCells.
WriteResult WritePlanWorkbook(const QString& path, const QList<PlanRound>& rounds)
{
    QList<TextList> rows;
    for (const PlanRound& round : rounds)
        rows << RoundCells(round);
    return WriteSheetWorkbook(
        path, "抽奖计划",
        {{"奖项", 14}, {"奖品", 24}, {"数量", 8, true}, {"每次抽取", 10, true}, {"排除已中奖", 12}, {"可中奖部门", 16}},
        rows);
}

} // namespace xl
