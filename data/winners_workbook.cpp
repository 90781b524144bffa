/*
 * Turns the stops of a draw into winner rows and adds them to an Excel workbook. Since the
 * workbook is written whole each time, AppendRowsToWorkbook reads the old rows back first, puts
 * the new ones after them and numbers everything again, all under one file lock. The column order
 * is shared knowledge: the cells ReadWinnerRows picks by index must match the order in which
 * AppendRowsToWorkbook lays them out.
 */
#include "data/winners_workbook.h"

#include "data/sheet_file.h"
#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "runtime/timetext.h"

#include <QDir>
#include <QFileInfo>

namespace xl {

QList<WinnerRow> WinnerRowsOf(const QList<StopOutcome>& stops)
{
    QList<WinnerRow> rows;
    qsizetype lastStop = 0; // the first row of the latest stop
    bool redraw = false;
    for (const StopOutcome& stop : stops) {
        // Say a stop draws A and B, a forfeit names A, and the next stop draws C: A's row changes
        // to 弃奖, B stays 中奖 and C gets 重抽中奖. If C is absent too, lastStop already points at C's
        // row, so only that one is changed.
        if (stop.forfeit) {
            for (qsizetype i = lastStop; i < rows.size(); ++i)
                if (stop.winners.contains(rows[i].winner))
                    rows[i].status = WinnerStatusText(WinnerStatus::Forfeited);
            redraw = true;
            continue;
        }
        // A grid stop has no winner's name, so one empty name stands in to give it its single row.
        const TextList winners = stop.kind == DrawKind::Grid ? TextList{Text()} : stop.winners;
        // Leaving here keeps lastStop and redraw as they were, so a pending redraw passes on to
        // the next stop that has winners.
        if (winners.isEmpty())
            continue; // a stop that found nobody to draw
        lastStop = rows.size();
        const Text status = WinnerStatusText(redraw ? WinnerStatus::Redrawn : WinnerStatus::Won);
        // value(i) gives empty text where staffNumbers or groups is shorter than winners, as in
        // draws not made from the people list.
        for (qsizetype i = 0; i < winners.size(); ++i)
            rows << WinnerRow{
                DateTimeText(stop.when), DrawMethodText(stop.kind),  winners[i].trimmed(), stop.prize.trimmed(), status,
                stop.level.trimmed(),    stop.staffNumbers.value(i), stop.groups.value(i)};
        redraw = false;
    }
    return rows;
}

QString WorkbookPathFor(const QString& textPath)
{
    const QFileInfo info(textPath);
    // Only a final .txt, in any case, is dropped: "a.b.TXT" gives "a.b.xlsx", while "list.v2"
    // gives "list.v2.xlsx".
    const QString base = info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 ? info.completeBaseName()
                                                                                               : info.fileName();
    return info.dir().filePath(base + QStringLiteral(".xlsx"));
}

bool ReadWinnerRows(const QString& path, QList<WinnerRow>& rows, QString& reason)
{
    // A missing workbook is a success with no rows, which lets the first save create it.
    rows.clear();
    if (!QFileInfo::exists(path))
        return true;
    const TableRead read = ReadXlsxFile(path);
    if (!read.ok) {
        reason = QStringLiteral("原有的中奖工作簿无法读取（%1），没有改动它").arg(read.problem);
        return false;
    }
    // Starts at 1 to pass over the titles. Column 0, the 序号, is not kept in the row because it is
    // counted anew on writing.
    for (qsizetype r = 1; r < read.table.rowCount(); ++r) {
        WinnerRow row{read.table.cell(r, 1), read.table.cell(r, 2), read.table.cell(r, 3), read.table.cell(r, 4),
                      read.table.cell(r, 5), read.table.cell(r, 6), read.table.cell(r, 7), read.table.cell(r, 8)};
        // Drops only rows that are blank throughout; one holding nothing but its 序号 is kept, so
        // the rows after it keep their numbers.
        if (!(row == WinnerRow{}) || !read.table.cell(r, 0).isEmpty())
            rows << row;
    }
    return true;
}

WriteResult AppendRowsToWorkbook(const QString& path, const QList<WinnerRow>& added,
                                 const std::function<bool(qsizetype at)>& before)
{
    const FileLock lock(path);
    if (!lock.held())
        return WriteResult{false, FileLock::BusyReason()};
    QList<WinnerRow> rows;
    QString reason;
    if (!ReadWinnerRows(path, rows, reason))
        return WriteResult{false, reason};
    // Must come before the new rows are added, as it reports the old count: with 3 rows there, the
    // new ones start at 序号 4.
    if (before && !before(rows.size()))
        return WriteResult{false, QStringLiteral("保存被中断")};
    rows += added;

    QList<TextList> cells;
    cells.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const WinnerRow& row = rows[r];
        cells.append({IntegerToText(r + 1), row.time, row.method, row.winner, row.prize, row.status, row.level,
                      row.staffNumber, row.group});
    }
    // Only 序号 is numeric, so drawn numbers and 工号 stay text and keep leading zeros when read back
    // and written again.
    return WriteSheetWorkbook(path, "中奖名单",
                              {{"序号", 6, true},
                               {"时间", 26},
                               {"抽奖方式", 14},
                               {"中奖者或号码", 26},
                               {"奖品", 26},
                               {"状态", 10},
                               {"奖项", 14},
                               {"工号", 12},
                               {"部门", 14}},
                              cells);
}

} // namespace xl
