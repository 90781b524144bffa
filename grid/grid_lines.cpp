/*
 * Builds the text of a grid result and reads it back. GridOutcome puts a number and two spaces
 * before GridResultText and ends the line with CR LF. The two readers split on that same wording
 * and spacing, so a change to either must be made on both sides.
 */
#include "grid/grid_lines.h"

#include "runtime/gbk.h"

namespace xl {

const Text& PrizeSaid()
{
    static const Text text = G("奖品为： ");
    return text;
}

const Text& TryAgain()
{
    static const Text text = G("再来一次");
    return text;
}

Text GridResultText(int cell, const Text& prize)
{
    return (cell > 0 ? PrizeSaid() + prize : " " + TryAgain()) + "!";
}

TextList GridResultTextsIn(const Text& lines)
{
    TextList found;
    for (const Text& line : SplitLines(lines)) {
        qsizetype digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        // In "3   再来一次!" two of the three spaces go with the number; the third stays, as
        // GridResultText writes it for cell 0.
        if (digits > 0 && line.mid(digits, 2) == "  ")
            found.append(line.mid(digits + 2));
    }
    return found;
}

StopOutcome GridOutcome(const QDateTime& when, int number, int cell, const Text& prize, bool drawn)
{
    StopOutcome stop;
    stop.kind = DrawKind::Grid;
    stop.when = when;
    stop.cell = cell;
    stop.drawn = drawn;
    stop.prize = cell > 0 ? prize : TryAgain();
    stop.lines = IntegerToText(number) + "  " + GridResultText(cell, prize) + "\r\n";
    return stop;
}

QList<StopOutcome> GridStopsFromLines(const Text& lines, const QDateTime& when)
{
    // Lacks the closing space of PrizeSaid(), so a line without that space still matches.
    static const Text prizeSaid = G("奖品为：");
    QList<StopOutcome> stops;
    for (const Text& line : SplitLines(lines)) {
        if (line.trimmed().isEmpty())
            continue;
        // A line names no cell, so cell and drawn keep their defaults.
        StopOutcome stop;
        stop.kind = DrawKind::Grid;
        stop.when = when;
        stop.lines = line + "\r\n";
        if (const qsizetype at = line.indexOf(prizeSaid); at >= 0) {
            stop.prize = line.mid(at + prizeSaid.size()).trimmed();
            // Drops one '!' only: "Win!!" gives back the prize "Win!".
            if (stop.prize.endsWith('!'))
                stop.prize.chop(1);
            stop.prize = stop.prize.trimmed();
        } else if (line.contains(TryAgain())) {
            stop.prize = TryAgain();
        } else {
            stop.prize = line.trimmed();
        }
        stops << stop;
    }
    return stops;
}

} // namespace xl
