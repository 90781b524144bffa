/*
 * Puts the level prizes into a draw's record and later replays recorded spins against them.
 * RecordWheelLists stores the list as "wheel-prizes"; the replay and the kind's list of needed
 * lists ask for it by that same name, so the name must change in all three places together. For an
 * opening, WheelKind hands out a WheelReplay, which decides each stop anew with DecideWheelStop,
 * and it also words the stops and reads results back from text.
 */
#include "wheel/wheel_record.h"

#include "data/paths.h"
#include "runtime/gbk.h"
#include "wheel/wheel_draw.h"
#include "wheel/wheel_prizes.h"
#include "wheel/wheel_stop_rule.h"

namespace xl {

namespace {

class WheelReplay final : public OpeningReplay {
public:
    WheelReplay(const QJsonObject& opening, RecordForm form, const RecordLists& lists)
    {
        // Records before version 3 digested the wheel's prize file, not
        // its levels as kept in the record.
        prizes_ = FindList(opening, "wheel-prizes", true, lists, form == RecordForm::Bound);
        // A problem with the list is passed on rather than ending the replay; Stop still decides
        // from whatever entries were found.
        if (!prizes_.problem.isEmpty())
            listProblems_.append(prizes_.problem);
    }

    // Through the draw's own stop rule.
    ReplayedStop Stop(const QJsonObject& stop, RandomSource& random, qsizetype, qsizetype) override
    {
        ReplayedStop replayed;
        // Runs before the abandoned test, so that a spin cut off still takes its choices from
        // `random`.
        const WheelStopDecision decided = DecideWheelStop({prizes_.entries}, {}, random);
        // A spin cut off before its announcement took its choices and won nothing.
        if (stop.value("abandoned").toBool())
            return replayed;
        // Winners and prize come from the decision made anew, not from `stop`, so they do not
        // depend on what the record claims.
        replayed.winners = FromRecordTexts(decided.stop.entry.value("winners").toArray());
        replayed.prize = FromRecordText(decided.stop.entry.value("prize").toString());
        // The level the check names is the one drawn, not only its winner.
        if (stop.value("level").toInt() != decided.level)
            replayed.mismatch = QStringLiteral("等奖不符：记录为 %1 等奖，应为 %2 等奖")
                                    .arg(stop.value("level").toVariant().toString())
                                    .arg(decided.level);
        return replayed;
    }

private:
    ListFound prizes_;
};

class WheelKind final : public RecordKind {
public:
    std::vector<RecordList> Lists() const override { return {{QStringLiteral("wheel-prizes"), true}}; }
    Fields StopFields() const override
    {
        return {{"level", IsWhole, true},
                {"abandoned", IsBool, false},
                {"prize", IsString, true},
                {"winners", AllStrings, true}};
    }
    std::unique_ptr<OpeningReplay> Replay(const QJsonObject& opening, qsizetype, RecordForm form,
                                          const RecordLists& lists) const override
    {
        return std::make_unique<WheelReplay>(opening, form, lists);
    }
    QString Said(const QJsonObject& stop) const override
    {
        return QStringLiteral("%1 等奖，%2")
            .arg(FromGbk(LevelCharacter(int(stop.value("level").toDouble()))), PrizeSaid(stop));
    }
    QString Agreed(const QJsonObject& stop) const override
    {
        if (stop.value("abandoned").toBool())
            return QStringLiteral("一致（转盘未停稳即中止，无人中奖）");
        return RecordKind::Agreed(stop);
    }
    // The level with its prize; a spin cut off has none.
    TextList Results(const QJsonObject& stop) const override
    {
        if (stop.value("abandoned").toBool())
            return {};
        // Keeps the same shape, spaces included, as the entries ResultsIn builds; a change to one
        // alone would make equal results differ as text.
        return {LevelCharacter(int(stop.value("level").toDouble())) + G(" 等奖 ")
                + FromRecordText(stop.value("prize").toString())};
    }
    TextList ResultsIn(const Text& text) const override
    {
        TextList found;
        static const Text wheelLevel = G("  中出");
        static const Text wheelMiddle = G(" 等奖  一个 ，☆ 奖品为： ");
        static const Text wheelAfter = G("  ☆");
        for (const Text& raw : SplitLines(text)) {
            const qsizetype at = raw.indexOf(wheelLevel);
            const qsizetype middle = raw.indexOf(wheelMiddle);
            // A missing middle is -1 and fails `middle > at`, so lines of another form are
            // skipped. "<time>  中出三 等奖  一个 ，☆ 奖品为： 笔  ☆" yields "三 等奖 笔". The first middle counts,
            // so a prize that repeats those words stays whole.
            if (at >= 0 && middle > at && raw.endsWith(wheelAfter)) {
                const Text level = raw.mid(at + wheelLevel.size(), middle - at - wheelLevel.size());
                const qsizetype prizeAt = middle + wheelMiddle.size();
                found.append(level + G(" 等奖 ") + raw.mid(prizeAt, raw.size() - prizeAt - wheelAfter.size()));
            }
        }
        return found;
    }
};

} // namespace

void RecordWheelLists(DrawRecord& record, const TextList& levelPrizes)
{
    // The levels as read, digested as items: the prizes the spins announce.
    record.AddItemsList(QStringLiteral("wheel-prizes"), ListFileName(datafile::kWheelPrizeFile), levelPrizes);
}

std::unique_ptr<RecordKind> WheelRecordKind(const QJsonArray& /*openings*/)
{
    // The openings are not needed: the wheel's one list has the same name whatever they hold.
    return std::make_unique<WheelKind>();
}

} // namespace xl
