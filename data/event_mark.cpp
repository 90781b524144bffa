/*
 * Stores when the current event began and how many bytes of results were there before it, in a
 * small GBK ini file, and moves the check-in log of an ended event out of the way. ReadEventMark
 * looks up the same section and keys that WriteEventMark writes, so the two must change together.
 */
#include "data/event_mark.h"

#include "data/paths.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "runtime/timetext.h"

#include <QFile>
#include <QFileInfo>

namespace xl {

namespace {

const Text& Section()
{
    static const Text section = G("活动");
    return section;
}

} // namespace

QString EventMarkPath()
{
    // A rehearsal keeps an event of its own.
    if (!RehearsalFolder().isEmpty())
        return WorkFolder() + QStringLiteral("/当前活动.ini");
    return RunPathU8(datafile::kEventMark);
}

std::optional<EventMark> ReadEventMark()
{
    const Text content = ReadFileText(EventMarkPath());
    if (content.isEmpty())
        return std::nullopt;
    EventMark mark;
    mark.start = QDateTime::fromString(QString::fromLatin1(IniValueIn(content, Section(), G("开始"))), Qt::ISODate);
    // Without a valid start there is no mark at all, whereas a bad count below only falls back.
    if (!mark.start.isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 before = QString::fromLatin1(IniValueIn(content, Section(), G("已有中奖名单"))).toLongLong(&ok);
    // A missing, unreadable or negative count becomes 0, so the results file then counts from its
    // first byte.
    mark.resultsBefore = ok && before > 0 ? before : 0;
    return mark;
}

WriteResult WriteEventMark(const EventMark& mark)
{
    const Text text = G("[活动]\r\n开始=") + mark.start.toString(Qt::ISODate).toLatin1() + G("\r\n已有中奖名单=")
        + QByteArray::number(mark.resultsBefore) + "\r\n";
    return WriteFileText(EventMarkPath(), text);
}

QString KeepCheckInsAside(const QDate& day, QString* problem)
{
    const QString path = RunPathU8(datafile::kCheckInLog);
    if (!QFileInfo::exists(path))
        return {};
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const QString dated = QStringLiteral("签到记录（%1）").arg(FromGbk(DateText(day)));
    QString kept = folder + dated + QStringLiteral(".csv");
    // The first name has no number; when it is taken the next tries end in "-2.csv", "-3.csv" and
    // so on until one is free, so an earlier kept log is not replaced.
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = folder + dated + QStringLiteral("-%1.csv").arg(n);
    QFile file(path);
    if (!file.rename(kept)) {
        if (problem)
            *problem = file.errorString();
        return {};
    }
    return kept;
}

} // namespace xl
