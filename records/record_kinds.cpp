/*
 * Turns the state and outcomes of the three draws into the lists, settings and stop objects of a
 * draw record. For each draw, one function adds its lists to a DrawRecord and another builds the
 * JSON of a single stop. Changes to the roster lists are gathered in RosterListChanges until Into
 * puts them on a stop.
 */
#include "records/record_kinds.h"

#include "data/paths.h"
#include "grid/grid_draw.h"
#include "grid/grid_lines.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "wheel/wheel_lines.h"
#include "wheel/wheel_prizes.h"

#include <QJsonArray>

namespace xl {

namespace {

QString FileName(const char* utf8File)
{
    // Keeps what follows the last backslash: "a\b.txt" gives "b.txt", and a name without one stays
    // whole.
    return QString::fromUtf8(utf8File).section(QLatin1Char('\\'), -1);
}

} // namespace

QList<StopOutcome> StopsFromResultLines(DrawKind kind, const Text& lines, const QDateTime& when)
{
    switch (kind) {
    case DrawKind::Wheel: return WheelStopsFromLines(lines, when);
    case DrawKind::Grid: return GridStopsFromLines(lines, when);
    case DrawKind::Roster: return RosterStopsFromLines(lines, when);
    }
    return {};
}

void RecordRosterLists(DrawRecord& record, const ProgramState& state)
{
    const RosterState& roster = state.roster;
    // The digests of the bytes the draw's lists were read from.
    record.AddList(QStringLiteral("names"), FileName(datafile::kNameList), roster.nameListSha256,
                   roster.nameList.size());
    record.AddList(QStringLiteral("numbers"), FileName(datafile::kNumberList), roster.numberListSha256,
                   roster.numberList.size());
    // The fixed prizes the box offers at this opening.
    record.AddItemsList(QStringLiteral("fixed-prizes"), FileName(datafile::kFixedPrizeList), roster.fixedPrizeList);
    // Earlier openings may have taken prizes out of it: kept as it stands.
    const TextList& prizes = state.prizeList;
    record.AddItemsList(QStringLiteral("prizes"), FileName(datafile::kPrizeList), prizes);
}

QJsonObject RosterStopJson(const StopOutcome& stop)
{
    const char* source = stop.prizeSource == StopOutcome::PrizeSource::Rolled ? "rolled"
        : stop.prizeSource == StopOutcome::PrizeSource::Fixed                 ? "fixed"
        : stop.prizeSource == StopOutcome::PrizeSource::Redraw                ? "redraw"
        : stop.prizeSource == StopOutcome::PrizeSource::Plan                  ? "plan"
                                                                              : "none";
    QJsonObject json{{"mode", stop.mode == RosterMode::Number ? "number" : "name"},
                     {"count", stop.count},
                     {"prizeMode", source},
                     {"prize", RecordText(stop.prize)},
                     {"winners", RecordTexts(stop.winners)}};
    // Written only when true, so a stop without the field means false.
    if (stop.allDrawn)
        json.insert("allDrawn", true);
    return json;
}

void RosterListChanges::LeftOut(RosterMode list, const LeftOutEntries& entries)
{
    // No empty entry is added, which lets Into omit the field when nothing was left out.
    if (entries.places.empty())
        return;
    QJsonArray pairs;
    // The two lists run in parallel: `entries` needs at least as many elements as `places`. Each
    // pair is [place, text], so place 7 gives [7, "..."].
    for (size_t i = 0; i < entries.places.size(); ++i)
        pairs.append(QJsonArray{double(entries.places[i]), RecordText(entries.entries[qsizetype(i)])});
    leftOut_.append(QJsonObject{{"list", list == RosterMode::Number ? "numbers" : "names"}, {"entries", pairs}});
}

void RosterListChanges::Redrawn(const TextList& absent, const Text& prize, qsizetype place)
{
    // Replaces a redraw not yet taken by Into, while LeftOut adds to what is already waiting.
    redraw_ = QJsonObject{{"absent", RecordTexts(absent)}};
    // Prize and place are written together or not at all; without a positive place and a prize
    // text, only the absent names remain.
    if (place > 0 && !prize.isEmpty()) {
        redraw_.insert("prize", RecordText(prize));
        redraw_.insert("place", double(place));
    }
}

QJsonObject RosterListChanges::Into(QJsonObject stop)
{
    if (!redraw_.isEmpty())
        stop.insert("redraw", redraw_);
    if (!leftOut_.isEmpty())
        stop.insert("leftOut", leftOut_);
    // Emptied here so that the same changes are not written again on the next stop.
    redraw_ = QJsonObject();
    leftOut_ = QJsonArray();
    return stop;
}

void RecordGridLists(DrawRecord& record, const GridDraw& run)
{
    TextList cells;
    // Cells count from 1: a ring of 12 is asked for cells 1 to 12. Without a built ring the loop
    // never runs, leaving an empty list and a `cells` setting of 0.
    for (int cell = 1; run.ringBuilt() && cell <= run.cellCount(); ++cell)
        cells.append(run.prizeOf(cell));
    record.AddItemsList(QStringLiteral("grid-prizes"), FileName(datafile::kGridPrizeList), cells);
    // The draw picks among the ring's cells.
    record.AddSetting(QStringLiteral("cells"), run.ringBuilt() ? run.cellCount() : 0);
}

QJsonObject GridStopJson(const GridDraw& run, int cell, bool drawn)
{
    // The winner is the cell number as text: cell 5 gives ["5"], while 0 or less gives no winners.
    return QJsonObject{{"cell", cell},
                       {"drawn", drawn},
                       {"prize", RecordText(run.prizeOf(cell))},
                       {"winners", cell > 0 ? QJsonArray{QString::number(cell)} : QJsonArray{}}};
}

void RecordWheelLists(DrawRecord& record)
{
    // The levels as read, digested as items: the prizes the spins announce.
    record.AddItemsList(QStringLiteral("wheel-prizes"), FileName(datafile::kWheelPrizeFile), ReadWheelPrizes());
}

QJsonObject WheelStopJson(int level, const Text& prize)
{
    // The level appears twice, as a number and as the winner's text: level 3 gives 3 and ["3"].
    return QJsonObject{{"level", level}, {"prize", RecordText(prize)}, {"winners", QJsonArray{QString::number(level)}}};
}

QJsonObject WheelAbandonedStopJson()
{
    // Keeps the fields of an ordinary wheel stop, with level 0 and no winner, and adds `abandoned`
    // to tell them apart.
    return QJsonObject{{"level", 0}, {"abandoned", true}, {"prize", QString()}, {"winners", QJsonArray{}}};
}

} // namespace xl
