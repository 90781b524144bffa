/*
 * Builds Chinese date and time texts in GBK and reads the present moment through the service
 * clock, so replacing that clock changes NowText and TodayText alike.
 */
#include "runtime/timetext.h"

#include "runtime/gbk.h"
#include "runtime/services.h"

namespace xl {

Text DateText(const QDate& date)
{
    return G(QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day()).toUtf8().constData());
}

Text DateTimeText(const QDateTime& when)
{
    const QTime t = when.time();
    QString time;
    // The smallest nonzero unit decides the form: 9:00:07 gives 9时0分7秒, 9:05:00 gives 9时5分, and
    // midnight leaves the date alone.
    if (t.second() != 0)
        time = QStringLiteral("%1时%2分%3秒").arg(t.hour()).arg(t.minute()).arg(t.second());
    else if (t.minute() != 0)
        time = QStringLiteral("%1时%2分").arg(t.hour()).arg(t.minute());
    else if (t.hour() != 0)
        time = QStringLiteral("%1时").arg(t.hour());
    return DateText(when.date()) + ToGbk(time);
}

Text NowText()
{
    return DateTimeText(CurrentServices().clock->Now());
}

Text TodayText()
{
    return DateText(CurrentServices().clock->Now().date());
}

std::uint32_t UptimeMs()
{
    return CurrentServices().clock->UptimeMs();
}

} // namespace xl
