/*
 * Writes a spin's result line and reads such lines back into stops. The reader searches for the
 * same fixed phrases that WheelOutcome writes, so a change to the wording must be made in both.
 */
#include "wheel/wheel_lines.h"

#include "runtime/gbk.h"
#include "runtime/timetext.h"
#include "wheel/wheel_draw.h"

namespace xl {

namespace {

Text LevelName(int level)
{
    return LevelCharacter(level) + G("等奖");
}

} // namespace

StopOutcome WheelOutcome(const QDateTime& when, int level, const Text& prize)
{
    StopOutcome stop;
    stop.kind = DrawKind::Wheel;
    stop.when = when;
    stop.wheelLevel = level;
    stop.prize = prize;
    stop.winners = {LevelName(level)};
    stop.lines = DateTimeText(when) + G("  中出") + LevelCharacter(level) + G(" 等奖  一个 ，☆ 奖品为： ") + prize
        + G("  ☆\r\n");
    return stop;
}

QList<StopOutcome> WheelStopsFromLines(const Text& lines, const QDateTime& when)
{
    static const Text marker = G("  中出");
    static const Text levelEnd = G(" 等奖");
    static const Text prizeSaid = G("奖品为：");
    static const Text prizeEnd = G("☆");
    QList<StopOutcome> stops;
    for (const Text& line : SplitLines(lines)) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype at = line.indexOf(marker);
        // The level lies between the two phrases: "中出三 等奖" leaves "三", which the loop matches to
        // level 3. If either phrase is absent, end is -1, the loop does not run and the level
        // stays 0.
        const qsizetype end = at < 0 ? -1 : line.indexOf(levelEnd, at + marker.size());
        int level = 0;
        for (int l = 1; l <= 8 && end >= 0; ++l)
            if (line.mid(at + marker.size(), end - at - marker.size()).trimmed() == LevelCharacter(l))
                level = l;
        if (level == 0) {
            StopOutcome odd;
            odd.kind = DrawKind::Wheel;
            odd.when = when;
            odd.winners = {line.trimmed()};
            odd.lines = line + "\r\n";
            stops << odd;
            continue;
        }
        Text prize;
        if (const qsizetype p = line.indexOf(prizeSaid, end); p >= 0) {
            // Trimming first brings the closing star to the end, where one is cut off: " 茶杯  ☆"
            // becomes "茶杯".
            prize = line.mid(p + prizeSaid.size()).trimmed();
            if (prize.endsWith(prizeEnd))
                prize.chop(prizeEnd.size());
            prize = prize.trimmed();
        }
        StopOutcome stop = WheelOutcome(when, level, prize);
        // WheelOutcome composed a line with the time passed in; the original replaces it to keep
        // its own time.
        stop.lines = line + "\r\n"; // as it was logged
        stops << stop;
    }
    return stops;
}

} // namespace xl
