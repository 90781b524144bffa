/*
 * Turns the winners, prizes and forfeits of a name or number draw into lines of text, and parses
 * such text back into stops, sets of winners or short forms for comparison. Writers and readers
 * share the opening pieces of the lines through small accessor functions, so changing a piece also
 * changes what is recognised in results stored earlier. RosterStopsFromLines rebuilds whole stops,
 * and AddPlanPlaces counts the plan's places from them. RosterStageLines just reorders lines for
 * display. Nothing is kept between calls except these constant pieces.
 */
#include "roster/roster_lines.h"

#include "runtime/gbk.h"

namespace xl {

namespace {

// Built on the first call and kept for the whole run, so callers may hold the reference.
const Text& WinnerBefore()
{
    static const Text text = G("□  恭喜， ");
    return text;
}

const Text& WinnerAfter()
{
    static const Text text = G(" 中奖啦！ □ ");
    return text;
}

const Text& PrizeBefore()
{
    static const Text text = G("☆ 奖品为： ");
    return text;
}

// Shares "☆ " with PrizeBefore but differs right after it, so a line can match only one of the
// two.
const Text& LevelBefore()
{
    static const Text text = G("☆ 【");
    return text;
}

const Text& LevelAfter()
{
    static const Text text = G("】 奖品为： ");
    return text;
}

const Text& ForfeitBefore()
{
    static const Text text = G("△ 弃奖重抽： ");
    return text;
}

const Text& ForfeitAbsent()
{
    static const Text text = G(" 未到场，");
    return text;
}

// The winner of a winner line (without its "\r\n"), or false.
bool WinnerOf(const Text& line, Text* winner)
{
    const Text& before = WinnerBefore();
    const Text& after = WinnerAfter();
    // The size test rejects an empty name, and keeps the opening and closing pieces from
    // overlapping in a short line.
    if (line.size() <= before.size() + after.size() || !line.startsWith(before) || !line.endsWith(after))
        return false;
    *winner = line.mid(before.size(), line.size() - before.size() - after.size());
    return true;
}

// A planned forfeit's round and places, from the end of its line after
// " 未到场，": "【<level>】 <prize> 重新抽取 <k> 人 △".
void PlanForfeitOf(const Text& rest, StopOutcome* forfeit)
{
    // These pieces must stay the same as those RosterPlanForfeit writes. The rest of an ordinary
    // forfeit starts with "奖品 " or "重新抽取", fails the test for the opening bracket and leaves the
    // stop as it was.
    static const Text open = G("【");
    static const Text close = G("】 ");
    static const Text redrawn = G(" 重新抽取 ");
    static const Text end = G(" 人 △");
    const qsizetype levelEnd = rest.indexOf(close);
    // Searched from the end, so a prize that itself contains " 重新抽取 " stays whole. A missing piece
    // gives -1, which the comparison with levelEnd below also rejects.
    const qsizetype prizeEnd = rest.lastIndexOf(redrawn);
    if (!rest.startsWith(open) || !rest.endsWith(end) || levelEnd < 0 || prizeEnd < levelEnd + close.size())
        return;
    bool ok = false;
    const qsizetype countAt = prizeEnd + redrawn.size();
    const int count = rest.mid(countAt, rest.size() - end.size() - countAt).toInt(&ok);
    if (!ok || count < 0)
        return;
    // Filled in only after every check has passed, so a malformed line leaves no half-read round.
    // "【一等奖】 电视 重新抽取 2 人 △" gives level 一等奖, prize 电视 and count 2.
    forfeit->level = rest.mid(open.size(), levelEnd - open.size());
    forfeit->prize = rest.mid(levelEnd + close.size(), prizeEnd - levelEnd - close.size()).trimmed();
    forfeit->count = count;
    forfeit->prizeSource = StopOutcome::PrizeSource::Plan;
}

} // namespace

Text RosterWinnerLine(const Text& winner)
{
    Text line;
    line.reserve(WinnerBefore().size() + winner.size() + WinnerAfter().size() + 2);
    return line.append(WinnerBefore()).append(winner).append(WinnerAfter()).append("\r\n");
}

Text RosterPrizeLine(const Text& prize, const Text& level)
{
    if (!level.isEmpty())
        return LevelBefore() + level + LevelAfter() + prize + G("  ☆\r\n");
    return PrizeBefore() + prize + G("  ☆\r\n");
}

namespace {

// A plan's round without a prize still needs its line, since that line carries the level.
bool HasPrizeLine(const Text& prize, const Text& level)
{
    return !prize.isEmpty() || !level.isEmpty();
}

} // namespace

Text RosterStopLines(const TextList& winners, const Text& prize, const Text& level)
{
    const Text prizeLine = HasPrizeLine(prize, level) ? RosterPrizeLine(prize, level) : Text();
    Text lines;
    for (const Text& winner : winners)
        lines += RosterWinnerLine(winner) + prizeLine;
    return lines;
}

Text RosterStageLines(const Text& lines)
{
    // Each line with its "\r\n"; a last line without one stays so.
    QList<Text> split;
    for (qsizetype at = 0; at < lines.size();) {
        const qsizetype end = lines.indexOf("\r\n", at);
        // Without a further "\r\n" the rest of the text is the last piece, and the loop ends
        // there.
        const qsizetype next = end < 0 ? lines.size() : end + 2;
        split << lines.mid(at, next - at);
        at = next;
    }
    auto isWinner = [](const Text& line) { return line.startsWith(WinnerBefore()); };
    auto isPrize = [](const Text& line) { return line.startsWith(PrizeBefore()) || line.startsWith(LevelBefore()); };
    Text shown;
    shown.reserve(lines.size());
    for (qsizetype i = 0; i < split.size();) {
        if (!(i + 1 < split.size() && isWinner(split[i]) && isPrize(split[i + 1]))) {
            shown += split[i++];
            continue;
        }
        const Text& prize = split[i + 1];
        Text winners;
        // The first pass always matches, so i moves on. Winner A, prize, winner B, prize becomes
        // prize, A, B; a different prize line ends the run and starts a new group.
        while (i + 1 < split.size() && isWinner(split[i]) && split[i + 1] == prize) {
            winners += split[i];
            i += 2;
        }
        shown += prize + winners;
    }
    return shown;
}

Text AbsentNames(const TextList& absent)
{
    Text names;
    for (qsizetype i = 0; i < absent.size(); ++i) {
        // With 12 absent the tenth name is followed by " 等 12 人"; with exactly ten this is not
        // reached and all are named.
        if (i == 10) {
            names += G(" 等 ") + QByteArray::number(absent.size()) + G(" 人");
            break;
        }
        names += (i ? G("、") : Text()) + absent[i];
    }
    return names;
}

StopOutcome RosterForfeit(const QDateTime& when, const TextList& absent, const Text& prize, int redrawn)
{
    StopOutcome stop;
    stop.kind = DrawKind::Roster;
    stop.when = when;
    stop.forfeit = true;
    stop.winners = absent;
    stop.prize = prize;
    stop.lines = ForfeitBefore() + AbsentNames(absent) + ForfeitAbsent();
    if (!prize.isEmpty())
        stop.lines += G("奖品 ") + prize + G(" ");
    stop.lines += redrawn > 0 ? G("重新抽取 ") + IntegerToText(redrawn) + G(" 人 △\r\n") : G("重新抽取 △\r\n");
    return stop;
}

StopOutcome RosterPlanForfeit(const QDateTime& when, const TextList& absent, const Text& level, const Text& prize,
                              int round)
{
    // Supplies the common fields; its line is replaced below by the one naming the round.
    StopOutcome stop = RosterForfeit(when, absent, prize);
    stop.level = level;
    stop.round = round;
    // The full number of absent, which the line also states, because the names in it stop at ten.
    stop.count = int(absent.size());
    stop.prizeSource = StopOutcome::PrizeSource::Plan;
    stop.lines = ForfeitBefore() + AbsentNames(absent) + ForfeitAbsent() + G("【") + level + G("】 ") + prize
        + G(" 重新抽取 ") + IntegerToText(absent.size()) + G(" 人 △\r\n");
    return stop;
}

Text PlanRoundKey(const Text& level, const Text& prize)
{
    // The zero byte keeps the pairs "AB", "C" and "A", "BC" apart. Trimming lets a key made from
    // the plan match one read back from a line.
    return level.trimmed() + '\0' + prize.trimmed();
}

void AddPlanPlaces(const Text& results, QHash<Text, qint64>* places)
{
    for (const StopOutcome& stop : RosterStopsFromLines(results, QDateTime())) {
        if (stop.level.isEmpty())
            continue;
        qint64& given = (*places)[PlanRoundKey(stop.level, stop.prize)];
        // A forfeit subtracts its count, not its names: with 12 absent only ten names can be read
        // back. Three winners and a forfeit of one leave 2. The sum is not clamped and goes below
        // zero when the text holds more places given back than won.
        given += stop.forfeit ? -qint64(stop.count) : qint64(stop.winners.size());
    }
}

Text RosterShownResult(const Text& winner, const Text& prize, const Text& level)
{
    if (!HasPrizeLine(prize, level))
        return winner;
    Text line = RosterPrizeLine(prize, level);
    line.chop(2); // "\r\n"
    return winner + ' ' + line;
}

TextList RosterShownResultsIn(const Text& results)
{
    TextList found;
    bool underWinner = false;
    for (const Text& line : SplitLines(results)) {
        Text winner;
        // A winner line whose last blank was lost still counts.
        if (WinnerOf(line, &winner) || WinnerOf(line + ' ', &winner)) {
            found.append(winner);
            underWinner = true;
            continue;
        }
        if (underWinner && (line.startsWith(PrizeBefore()) || line.startsWith(LevelBefore())))
            found.last() += ' ' + line;
        // Cleared after any line that is not a winner line, so a second prize line or one after a
        // gap is not joined on.
        underWinner = false;
    }
    return found;
}

Text RosterShownForfeit(const TextList& absent)
{
    // Cut before the comma, where ordinary, partial and planned forfeits still read alike.
    return ForfeitBefore() + AbsentNames(absent) + ForfeitAbsent().chopped(G("，").size());
}

TextList RosterShownForfeitsIn(const Text& results)
{
    TextList found;
    for (const Text& line : SplitLines(results))
        if (const qsizetype end = line.indexOf(ForfeitAbsent()); line.startsWith(ForfeitBefore()) && end > 0)
            found.append(line.left(end + ForfeitAbsent().size() - G("，").size()));
    return found;
}

QSet<Text> WinnersIn(const Text& results)
{
    QSet<Text> winners;
    for (Text line : results.split('\n')) {
        // Splitting at '\n' leaves the '\r' in place, and WinnerOf would then miss the closing
        // piece.
        if (line.endsWith('\r'))
            line.chop(1);
        if (Text winner; WinnerOf(line, &winner))
            winners.insert(winner);
    }
    return winners;
}

QList<StopOutcome> RosterStopsFromLines(const Text& lines, const QDateTime& when)
{
    QList<StopOutcome> stops;
    const auto add = [&](const Text& line, TextList winners) {
        StopOutcome stop;
        stop.kind = DrawKind::Roster;
        stop.when = when;
        stop.winners = std::move(winners);
        stop.lines = line + "\r\n";
        stops << stop;
        // Points into the list, so it is good only until the next stop is added.
        return &stops.last();
    };
    // The order of the branches matters: a prize line joins the stop before it if that is no
    // forfeit and has no such detail yet, and otherwise falls through to be kept as a winner.
    // Blank lines are skipped without ending the stop.
    for (const Text& line : SplitLines(lines)) {
        Text winner;
        const qsizetype levelEnd = line.startsWith(LevelBefore()) ? line.indexOf(LevelAfter()) : -1;
        if (WinnerOf(line, &winner)) {
            add(line, {winner});
        } else if (levelEnd > 0 && !stops.isEmpty() && !stops.last().forfeit && stops.last().level.isEmpty()) {
            // A planned stop's prize line: its round's 奖项 and prize.
            StopOutcome& stop = stops.last();
            stop.level = line.mid(LevelBefore().size(), levelEnd - LevelBefore().size());
            // Trimmed on both sides of removing the star: "电视  ☆" loses one "☆", then the two
            // blanks before it.
            Text prize = line.mid(levelEnd + LevelAfter().size()).trimmed();
            if (prize.endsWith(G("☆")))
                prize.chop(G("☆").size());
            stop.prize = prize.trimmed();
            stop.prizeSource = StopOutcome::PrizeSource::Plan;
            stop.lines += line + "\r\n";
        } else if (line.startsWith(PrizeBefore()) && !stops.isEmpty() && !stops.last().forfeit
                   && stops.last().prize.isEmpty()) {
            Text prize = line.mid(PrizeBefore().size()).trimmed();
            if (prize.endsWith(G("☆")))
                prize.chop(G("☆").size());
            stops.last().prize = prize.trimmed();
            stops.last().lines += line + "\r\n";
        } else if (line.startsWith(ForfeitBefore()) && line.contains(ForfeitAbsent())) {
            // The names before " 未到场，" (the first ten when there were more).
            Text names = line.mid(ForfeitBefore().size(), line.indexOf(ForfeitAbsent()) - ForfeitBefore().size());
            // Drops the " 等 N 人" tail, which would otherwise stick to the tenth name.
            if (const qsizetype more = names.indexOf(G(" 等 ")); more >= 0)
                names.truncate(more);
            StopOutcome* forfeit = add(line, {});
            forfeit->winners = SplitText(names, G("、"));
            forfeit->forfeit = true;
            PlanForfeitOf(line.mid(line.indexOf(ForfeitAbsent()) + ForfeitAbsent().size()), forfeit);
        } else if (!line.trimmed().isEmpty()) {
            add(line, {line.trimmed()});
        }
    }
    return stops;
}

} // namespace xl
