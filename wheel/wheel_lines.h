#pragma once
// The wheel's result line and its reader, side by side:
// "<time>  中出<level> 等奖  一个 ，☆ 奖品为： <prize>  ☆"
#include "data/stop_outcome.h"
#include "runtime/text.h"

#include <QDateTime>

namespace xl {

// A spin that stopped on `level` (1..8) at `when`, its line included.
StopOutcome WheelOutcome(const QDateTime& when, int level, const Text& prize);

// The stops of the wheel's result lines (a journal of an earlier version);
// `when` is their time. A line that does not follow the form is kept whole
// as a winner, so nothing is lost.
QList<StopOutcome> WheelStopsFromLines(const Text& lines, const QDateTime& when);

} // namespace xl
