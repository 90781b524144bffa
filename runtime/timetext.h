#pragma once
#include "runtime/text.h"

#include <QDateTime>

namespace xl {

// "2013年3月24日9时5分7秒"-style texts from the platform clock.
Text NowText();
Text TodayText();
// The same forms for a given moment.
Text DateTimeText(const QDateTime& when);
Text DateText(const QDate& date);
// Milliseconds since the system started, wrapping at 32 bits.
std::uint32_t UptimeMs();

} // namespace xl
