#include "records/record_kinds.h"

#include "data/paths.h"
#include "grid/grid_draw.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "wheel/wheel_prizes.h"

#include <QJsonArray>

namespace xl {

namespace {

QByteArray JoinedLines(const TextList& items)
{
    QByteArray bytes;
    for (const Text& item : items)
        bytes.append(item).append("\r\n");
    return bytes;
}

void AddFileList(DrawRecord& record, const char* role, const char* utf8File, qsizetype entries)
{
    const QString name = QString::fromUtf8(utf8File).section(QLatin1Char('\\'), -1);
    record.AddList(QString::fromLatin1(role), name, ReadFileBytes(RunPathU8(utf8File)), entries);
}

} // namespace

void RecordRosterLists(DrawRecord& record, const ProgramState& state)
{
    const RosterState& roster = state.roster;
    AddFileList(record, "names", datafile::kNameList, roster.nameList.size());
    AddFileList(record, "numbers", datafile::kNumberList, roster.numberList.size());
    AddFileList(record, "fixed-prizes", datafile::kFixedPrizeList, roster.fixedPrizeList.size());
    // Earlier openings may have taken prizes out of it: kept as it stands.
    const TextList& prizes = state.prizeList;
    record.AddList(QStringLiteral("prizes"), QString::fromUtf8(datafile::kPrizeList).section(QLatin1Char('\\'), -1),
                   JoinedLines(prizes), prizes.size(), &prizes);
}

QJsonObject RosterStopJson(const RosterStopOutcome& stop)
{
    const char* source = stop.prizeSource == RosterStopOutcome::PrizeSource::Rolled ? "rolled"
        : stop.prizeSource == RosterStopOutcome::PrizeSource::Fixed                 ? "fixed"
                                                                                    : "none";
    QJsonObject json{{"mode", stop.mode == RosterMode::Number ? "number" : "name"},
                     {"count", stop.count},
                     {"prizeMode", source},
                     {"prize", RecordText(stop.prize)},
                     {"winners", RecordTexts(stop.winners)}};
    if (stop.allDrawn)
        json.insert("allDrawn", true);
    return json;
}

void RosterListChanges::LeftOut(RosterMode list, const LeftOutEntries& entries)
{
    if (entries.places.empty())
        return;
    QJsonArray pairs;
    for (size_t i = 0; i < entries.places.size(); ++i)
        pairs.append(QJsonArray{double(entries.places[i]), RecordText(entries.entries[qsizetype(i)])});
    leftOut_.append(QJsonObject{{"list", list == RosterMode::Number ? "numbers" : "names"}, {"entries", pairs}});
}

void RosterListChanges::Redrawn(const TextList& absent, const Text& prize, qsizetype place)
{
    redraw_ = QJsonObject{{"absent", RecordTexts(absent)}};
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
    redraw_ = QJsonObject();
    leftOut_ = QJsonArray();
    return stop;
}

void RecordGridLists(DrawRecord& record, const GridDraw& run)
{
    TextList cells;
    for (int cell = 1; run.ringBuilt() && cell <= run.cellCount(); ++cell)
        cells.append(run.prizeOf(cell));
    record.AddList(QStringLiteral("grid-prizes"),
                   QString::fromUtf8(datafile::kGridPrizeList).section(QLatin1Char('\\'), -1), JoinedLines(cells),
                   cells.size(), &cells);
}

QJsonObject GridStopJson(const GridDraw& run, int cell, bool drawn)
{
    return QJsonObject{{"cell", cell},
                       {"drawn", drawn},
                       {"prize", RecordText(run.prizeOf(cell))},
                       {"winners", cell > 0 ? QJsonArray{QString::number(cell)} : QJsonArray{}}};
}

void RecordWheelLists(DrawRecord& record)
{
    const QString file = WheelPrizesPath();
    TextList levels = ReadWheelPrizes();
    record.AddList(QStringLiteral("wheel-prizes"),
                   QString::fromUtf8(datafile::kWheelPrizeFile).section(QLatin1Char('\\'), -1), ReadFileBytes(file),
                   levels.size(), &levels);
}

QJsonObject WheelStopJson(int level, const Text& prize)
{
    return QJsonObject{{"level", level}, {"prize", RecordText(prize)}, {"winners", QJsonArray{QString::number(level)}}};
}

QJsonObject WheelAbandonedStopJson()
{
    return QJsonObject{{"level", 0}, {"abandoned", true}, {"prize", QString()}, {"winners", QJsonArray{}}};
}

} // namespace xl
