#include "data/winners_workbook.h"

#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "runtime/timetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace xl {

QList<WinnerRow> WinnerRowsOf(const QList<StopOutcome>& stops)
{
    QList<WinnerRow> rows;
    qsizetype lastStop = 0; // the first row of the latest stop
    bool redraw = false;
    for (const StopOutcome& stop : stops) {
        if (stop.forfeit) {
            for (qsizetype i = lastStop; i < rows.size(); ++i)
                if (stop.winners.contains(rows[i].winner))
                    rows[i].status = WinnerStatusText(WinnerStatus::Forfeited);
            redraw = true;
            continue;
        }
        const TextList winners = stop.kind == DrawKind::Grid ? TextList{Text()} : stop.winners;
        if (winners.isEmpty())
            continue; // a stop that found nobody to draw
        lastStop = rows.size();
        const Text status = WinnerStatusText(redraw ? WinnerStatus::Redrawn : WinnerStatus::Won);
        for (const Text& winner : winners)
            rows << WinnerRow{DateTimeText(stop.when), DrawMethodText(stop.kind), winner.trimmed(),
                              stop.prize.trimmed(), status};
        redraw = false;
    }
    return rows;
}

QString WorkbookPathFor(const QString& textPath)
{
    const QFileInfo info(textPath);
    const QString base = info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 ? info.completeBaseName()
                                                                                               : info.fileName();
    return info.dir().filePath(base + QStringLiteral(".xlsx"));
}

bool ReadWinnerRows(const QString& path, QList<WinnerRow>& rows, QString& reason)
{
    rows.clear();
    if (!QFileInfo::exists(path))
        return true;
    const TableRead read = ReadXlsxFile(path);
    if (!read.ok) {
        reason = QStringLiteral("原有的中奖工作簿无法读取（%1），没有改动它").arg(read.problem);
        return false;
    }
    for (qsizetype r = 1; r < read.table.rowCount(); ++r) {
        WinnerRow row{read.table.cell(r, 1), read.table.cell(r, 2), read.table.cell(r, 3), read.table.cell(r, 4),
                      read.table.cell(r, 5)};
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
    if (before && !before(rows.size()))
        return WriteResult{false, QStringLiteral("保存被中断")};
    rows += added;

    // libxlsxwriter writes a file of its own; its bytes then go to the target
    // through the program's one write path.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return WriteResult{false, QStringLiteral("无法建立临时文件夹（%1）").arg(scratch.errorString())};
    const QByteArray scratchPath = QFile::encodeName(scratch.filePath(QStringLiteral("winners.xlsx")));
    const QByteArray scratchDir = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(scratchDir.constData());
    lxw_workbook* book = workbook_new_opt(scratchPath.constData(), &options);
    if (!book)
        return WriteResult{false, QStringLiteral("无法生成 Excel 工作簿")};
    lxw_worksheet* sheet = workbook_add_worksheet(book, "中奖名单");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    const char* titles[] = {"序号", "时间", "抽奖方式", "中奖者或号码", "奖品", "状态"};
    const double widths[] = {6, 26, 14, 26, 26, 10};
    for (int c = 0; c < 6; ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], bold);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    }
    lxw_row_t r = 1;
    for (const WinnerRow& row : rows) {
        worksheet_write_number(sheet, r, 0, double(r), nullptr);
        const Text cells[] = {row.time, row.method, row.winner, row.prize, row.status};
        for (int c = 0; c < 5; ++c)
            if (!cells[c].isEmpty())
                worksheet_write_string(sheet, r, lxw_col_t(c + 1), FromGbk(cells[c]).toUtf8().constData(), nullptr);
        ++r;
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return WriteResult{false,
                           QStringLiteral("无法生成 Excel 工作簿（%1）").arg(QString::fromUtf8(lxw_strerror(closed)))};
    QFile made(scratch.filePath(QStringLiteral("winners.xlsx")));
    if (!made.open(QIODevice::ReadOnly))
        return WriteResult{false, QStringLiteral("无法读取生成的 Excel 工作簿（%1）").arg(made.errorString())};
    const QByteArray bytes = made.readAll();
    if (bytes.isEmpty())
        return WriteResult{false, QStringLiteral("生成的 Excel 工作簿是空的")};
    return WriteFileBytes(path, bytes);
}

} // namespace xl
