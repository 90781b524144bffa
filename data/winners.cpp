/*
 * Appends a draw's results to a text file on the desktop, remembers in memory where results went,
 * and reads dates back out of the file names to notice a clock that was set back. A desktop save
 * finds its path first and then hands over to AppendResultsToFile, which reads and rewrites the
 * file under one lock. Saving does not record the path; the caller does that through
 * SetSavedResultsPath.
 */
#include "data/winners.h"

#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include "runtime/timetext.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>

namespace xl {

WriteResult AppendResultsToFile(const QString& path, const Text& log, const BeforeAppend& before)
{
    // Must come before the read: two copies that both read first would each write back the old
    // content plus their own log, and the later write would drop the other's results.
    const FileLock lock(path);
    if (!lock.held())
        return WriteResult{false, FileLock::BusyReason()};
    Text content;
    if (const QFileInfo earlier(path); earlier.exists()) {
        // A second save of the same day keeps the first one's results; an
        // earlier file that cannot be read is never replaced.
        content = ReadFileBytes(path);
        // No bytes from a file with a size means that the read failed; a truly empty file has size
        // 0 and goes on.
        if (content.isEmpty() && earlier.size() > 0)
            return WriteResult{false, QStringLiteral("原有的同名文件无法读取，为免覆盖其中的中奖信息，没有写入")};
        if (!content.isEmpty() && !content.endsWith('\n'))
            content.append("\r\n");
    }
    // The offset includes a line break added above: a 10-byte file without one reports 12.
    if (before && !before(content.size()))
        return WriteResult{false, QStringLiteral("保存被中断")};
    content.append(log);
    return WriteFileText(path, content);
}

QString DesktopResultsPath(const Text& fileName)
{
    const QString desktop = GetDesktopDirectory();
    if (desktop.isEmpty())
        return {};
    QDir().mkpath(desktop); // a desktop folder that was never made is made now
    return desktop + FromGbk(fileName);
}

WriteResult SaveResultsToDesktop(const Text& fileName, const Text& log)
{
    const QString path = DesktopResultsPath(fileName);
    if (path.isEmpty())
        return WriteResult{false, QStringLiteral("找不到桌面文件夹")};
    return AppendResultsToFile(path, log);
}

namespace {

QHash<Text, QString>& SavedPaths()
{
    static QHash<Text, QString> paths;
    // A rehearsal's places are its own: its results never go where the
    // evening's went, and the evening's never count in it.
    static QHash<Text, QString> rehearsal;
    return RehearsalFolder().isEmpty() ? paths : rehearsal;
}

} // namespace

QString SavedResultsPath(const Text& fileName)
{
    return SavedPaths().value(fileName);
}

void SetSavedResultsPath(const Text& fileName, const QString& path)
{
    SavedPaths().insert(fileName, path);
}

void ForgetSavedResults()
{
    SavedPaths().clear();
}

QDateTime LatestSavedDraw(const Text& nameEnd)
{
    const QString desktop = GetDesktopDirectory();
    if (desktop.isEmpty())
        return {};
    // "2013年3月24日姓名号码抽奖中奖人员名单.txt", "2013年3月24日9时5分7秒宫格抽奖中奖名单.txt"
    static const QRegularExpression named(QStringLiteral(
        "^(\\d{4})年(\\d{1,2})月(\\d{1,2})日(?:(\\d{1,2})时(?:(\\d{1,2})分(?:(\\d{1,2})秒)?)?)?.*抽奖中奖.*名单\\.txt$"));
    const QString end = FromGbk(nameEnd);
    QDateTime latest;
    for (const QString& name : QDir(desktop).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        if (!end.isEmpty() && !name.endsWith(end))
            continue;
        const QRegularExpressionMatch m = named.match(name);
        if (!m.hasMatch())
            continue;
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Groups that did not match convert to 0, so a name with only a day counts as midnight,
        // while "9时5分7秒" gives 9:05:07.
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        const QDateTime when(day, time.isValid() ? time : QTime(0, 0));
        if (when.isValid() && (!latest.isValid() || when > latest))
            latest = when;
    }
    return latest;
}

Text ClockBehindWarning()
{
    const QDateTime now = CurrentServices().clock->Now();
    const QDateTime latest = LatestSavedDraw();
    // Since day-only names count as midnight, a file of the same day never sets off the warning;
    // one dated tomorrow does.
    if (!latest.isValid() || latest <= now)
        return {};
    return G("电脑的时钟现在是 ") + DateTimeText(now) + G("，比桌面上最近一次抽奖的中奖名单（") + DateTimeText(latest)
        + G("）还早，电脑的日期或时间可能被调慢了。\r\n")
        + G("请先核对电脑的日期和时间，否则中奖名单会记在错误的日期下，“排除已中奖”也可能漏掉今天已中奖的人。");
}

} // namespace xl
