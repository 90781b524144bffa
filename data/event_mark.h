#pragma once
// The event ("活动") the draws of an evening belong to: how far the prize
// plan got and who already won ("排除已中奖") count the results of the event,
// not of the calendar day, so that a party past midnight goes on where it
// stood. "新的活动" in the main window starts the next one. The mark lies in
// the data folder, "奖品名单\当前活动.ini":
//   [活动]
//   开始=2027-01-03T19:30:00        when the event began (local time)
//   已有中奖名单=1234               the bytes of the number and name draw's
//                                   results file of that day on the desktop
//                                   that were there before (an earlier event's)
#include "runtime/files.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace xl {

struct EventMark {
    QDateTime start;
    qint64 resultsBefore = 0;
};

QString EventMarkPath();
// The stored mark; empty when there is none or it cannot be read.
std::optional<EventMark> ReadEventMark();
WriteResult WriteEventMark(const EventMark& mark);

// The check-in file of the event that ends is kept beside, named by `day`
// ("签到记录（2027年1月3日）.csv", numbered when that name is taken), so that
// the next event's check-in begins afresh. Returns the kept file's path,
// empty when there was no check-in file; `*problem` says why it could not
// be moved (the file then stays).
QString KeepCheckInsAside(const QDate& day, QString* problem);

} // namespace xl
