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

namespace {

const QString kWheelMethod = QStringLiteral("转盘抽奖");
const QString kGridMethod = QStringLiteral("宫格抽奖");
const QString kRosterMethod = QStringLiteral("姓名号码抽奖");

QStringList LogLines(const Text& log)
{
    QStringList lines;
    for (const Text& line : SplitLines(log)) {
        const QString decoded = FromGbk(line);
        if (!decoded.trimmed().isEmpty())
            lines << decoded;
    }
    return lines;
}

WinnerRow Row(const QString& time, const QString& method, const QString& winner, const QString& prize)
{
    return WinnerRow{ToGbk(time), ToGbk(method), ToGbk(winner), ToGbk(prize)};
}

// The text after `marker` up to an ending `tail` (both left out), trimmed.
QString After(const QString& line, const QString& marker, const QString& tail)
{
    QString rest = line.mid(line.indexOf(marker) + marker.size()).trimmed();
    if (rest.endsWith(tail))
        rest.chop(tail.size());
    return rest.trimmed();
}

} // namespace

ResultsKind ResultsKindOf(const Text& fileName)
{
    const QString name = FromGbk(fileName);
    if (name.endsWith(QStringLiteral("转盘抽奖中奖人员名单.txt")))
        return ResultsKind::Wheel;
    if (name.endsWith(QStringLiteral("宫格抽奖中奖名单.txt")))
        return ResultsKind::Grid;
    if (name.endsWith(QStringLiteral("姓名号码抽奖中奖人员名单.txt")))
        return ResultsKind::Roster;
    return ResultsKind::Other;
}

// "<time>  中出<level> 等奖  一个 ，☆ 奖品为： <prize>  ☆"
QList<WinnerRow> WheelRows(const Text& log)
{
    QList<WinnerRow> rows;
    const QString marker = QStringLiteral("  中出");
    for (const QString& line : LogLines(log)) {
        const qsizetype at = line.indexOf(marker);
        const qsizetype levelEnd = line.indexOf(QStringLiteral(" 等奖"), at + 1);
        if (at < 0 || levelEnd < 0) {
            rows << Row({}, kWheelMethod, line.trimmed(), {});
            continue;
        }
        const QString level = line.mid(at + marker.size(), levelEnd - at - marker.size()).trimmed();
        const QString prize = line.contains(QStringLiteral("奖品为："))
            ? After(line, QStringLiteral("奖品为："), QStringLiteral("☆"))
            : QString();
        rows << Row(line.left(at).trimmed(), kWheelMethod, level + QStringLiteral("等奖"), prize);
    }
    return rows;
}

// "<n>  奖品为： <prize>!" or "<n>   再来一次!"
QList<WinnerRow> GridRows(const Text& log, const Text& time)
{
    QList<WinnerRow> rows;
    const QString when = FromGbk(time);
    for (const QString& line : LogLines(log)) {
        QString prize;
        if (line.contains(QStringLiteral("奖品为：")))
            prize = After(line, QStringLiteral("奖品为："), QStringLiteral("!"));
        else if (line.contains(QStringLiteral("再来一次")))
            prize = QStringLiteral("再来一次");
        else
            prize = line.trimmed();
        rows << Row(when, kGridMethod, {}, prize);
    }
    return rows;
}

// "□  恭喜， <winner> 中奖啦！ □ ", then "☆ 奖品为： <prize>  ☆" when the stop had one.
QList<WinnerRow> RosterRows(const Text& log, const Text& time)
{
    QList<WinnerRow> rows;
    const QString when = FromGbk(time);
    const QString head = QStringLiteral("□  恭喜， ");
    const QString tail = QStringLiteral(" 中奖啦！ □");
    const QString prizeHead = QStringLiteral("☆ 奖品为： ");
    for (const QString& raw : LogLines(log)) {
        QString line = raw;
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (line.startsWith(head) && line.endsWith(tail)) {
            rows << Row(when, kRosterMethod, line.mid(head.size(), line.size() - head.size() - tail.size()), {});
        } else if (line.startsWith(prizeHead) && !rows.isEmpty() && rows.last().prize.isEmpty()) {
            rows.last().prize = ToGbk(After(line, prizeHead, QStringLiteral("☆")));
        } else {
            rows << Row(when, kRosterMethod, line.trimmed(), {});
        }
    }
    return rows;
}

QList<WinnerRow> ResultRows(ResultsKind kind, const Text& log, const Text& time)
{
    switch (kind) {
    case ResultsKind::Wheel: return WheelRows(log);
    case ResultsKind::Grid: return GridRows(log, time);
    case ResultsKind::Roster: return RosterRows(log, time);
    case ResultsKind::Other: break;
    }
    QList<WinnerRow> rows;
    for (const QString& line : LogLines(log))
        rows << Row(FromGbk(time), {}, line.trimmed(), {});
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
        WinnerRow row{read.table.cell(r, 1), read.table.cell(r, 2), read.table.cell(r, 3), read.table.cell(r, 4)};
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
    const char* titles[] = {"序号", "时间", "抽奖方式", "中奖者或号码", "奖品"};
    const double widths[] = {6, 26, 14, 26, 26};
    for (int c = 0; c < 5; ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], bold);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    }
    lxw_row_t r = 1;
    for (const WinnerRow& row : rows) {
        worksheet_write_number(sheet, r, 0, double(r), nullptr);
        const Text cells[] = {row.time, row.method, row.winner, row.prize};
        for (int c = 0; c < 4; ++c)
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

WriteResult SaveWorkbookBeside(const QString& textPath, const Text& fileName, const Text& log, const QDateTime& when)
{
    const Text time = when.isValid() ? DateTimeText(when) : NowText();
    return AppendRowsToWorkbook(WorkbookPathFor(textPath), ResultRows(ResultsKindOf(fileName), log, time));
}

} // namespace xl
