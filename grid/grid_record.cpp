/*
 * Writes the ring's prizes and cell count into a draw record, and later checks such a record by
 * deciding its stops again. RecordGridLists supplies the list and the setting; GridKind describes
 * the stop fields, compares the two counts and hands out a GridReplay for an opening. The replay
 * feeds each recorded stop to DecideGridStop, so a change to that rule also changes how existing
 * records check.
 */
#include "grid/grid_record.h"

#include "data/paths.h"
#include "grid/grid_draw.h"
#include "grid/grid_lines.h"
#include "grid/grid_stop_rule.h"
#include "runtime/gbk.h"

namespace xl {

namespace {

class GridReplay final : public OpeningReplay {
public:
    GridReplay(const QJsonObject& opening, const RecordLists& lists)
    {
        // The prizes are looked up once per opening; a problem with the list is reported apart
        // from the stops.
        prizes_ = FindList(opening, "grid-prizes", true, lists, true);
        if (!prizes_.problem.isEmpty())
            listProblems_.append(prizes_.problem);
    }

    // Through the draw's own stop rule.
    ReplayedStop Stop(const QJsonObject& stop, RandomSource& random, qsizetype, qsizetype) override
    {
        // Only the entry and the cell of the decision are used, so the time stays empty and the
        // line number keeps its default. A stop without "drawn" counts as drawn. For an undrawn
        // stop the recorded cell is passed back in: with 8 prizes a recorded 9 is decided as 0 and
        // so reported as a mismatch.
        const GridStopDecision decided = DecideGridStop(
            {prizes_.entries},
            {.when = {}, .draw = stop.value("drawn").toBool(true), .shownCell = stop.value("cell").toInt()}, random);
        ReplayedStop replayed;
        replayed.prize = FromRecordText(decided.stop.entry.value("prize").toString());
        replayed.winners = FromRecordTexts(decided.stop.entry.value("winners").toArray());
        // The cell the check names is the one drawn, not only its winner.
        if (stop.value("cell").toInt() != decided.cell)
            replayed.mismatch = QStringLiteral("格子不符：记录为第 %1 格，应为第 %2 格")
                                    .arg(stop.value("cell").toVariant().toString())
                                    .arg(decided.cell);
        return replayed;
    }

private:
    ListFound prizes_;
};

class GridKind final : public RecordKind {
public:
    std::vector<RecordList> Lists() const override { return {{QStringLiteral("grid-prizes"), true}}; }
    // The draw picks among the ring's cells.
    QStringList Settings() const override { return {QStringLiteral("cells")}; }
    Fields StopFields() const override
    {
        return {
            {"cell", IsWhole, true}, {"drawn", IsBool, true}, {"prize", IsString, true}, {"winners", AllStrings, true}};
    }
    QString OpeningProblem(const QJsonObject& opening) const override
    {
        // RecordGridLists takes both numbers from the same ring. The draw's range is the list's
        // length, so a differing count would mean another range.
        if (opening.value("settings").toObject().value("cells").toDouble()
            != ListByRole(opening, "grid-prizes").value("entries").toDouble())
            return QStringLiteral("记录中的格数与宫格奖品的条目数不符");
        return {};
    }
    std::unique_ptr<OpeningReplay> Replay(const QJsonObject& opening, qsizetype, RecordForm,
                                          const RecordLists& lists) const override
    {
        return std::make_unique<GridReplay>(opening, lists);
    }
    QString Said(const QJsonObject& stop) const override
    {
        // This PrizeSaid takes the stop; it is not the one in grid_lines.h, which has no
        // parameters.
        return QStringLiteral("第 %1 格，%2").arg(qint64(stop.value("cell").toDouble())).arg(PrizeSaid(stop));
    }
    // What the cell's result line says after its number, as the draw
    // wrote it.
    TextList Results(const QJsonObject& stop) const override
    {
        // For cell 0 the recorded prize is ignored and the text is " 再来一次!".
        return {GridResultText(stop.value("cell").toInt(), FromRecordText(stop.value("prize").toString()))};
    }
    // Yields texts in the form Results gives, without their numbers.
    TextList ResultsIn(const Text& text) const override { return GridResultTextsIn(text); }
};

} // namespace

void RecordGridLists(DrawRecord& record, const GridDraw& run)
{
    TextList cells;
    // Cells count from 1, so cell 1 becomes entry 0, the order DecideGridStop indexes by. A ring
    // not yet built gives an empty list and a count of 0.
    for (int cell = 1; run.ringBuilt() && cell <= run.cellCount(); ++cell)
        cells.append(run.prizeOf(cell));
    record.AddItemsList(QStringLiteral("grid-prizes"), ListFileName(datafile::kGridPrizeList), cells);
    // The draw picks among the ring's cells.
    record.AddSetting(QStringLiteral("cells"), run.ringBuilt() ? run.cellCount() : 0);
}

std::unique_ptr<RecordKind> GridRecordKind(const QJsonArray& /*openings*/)
{
    return std::make_unique<GridKind>();
}

} // namespace xl
