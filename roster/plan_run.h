#pragma once
// Drawing by the evening's prize plan, without a window: the rounds as read
// when the draw window opened, the round on show, how many places each round
// has drawn and has left, how many the next stop draws, and the steps from
// round to round. The winners themselves come from RosterDraw's picking.
//
// How far the evening got lives in the program-wide state, and the window
// counts it again at its opening from the day's result lines (Resume), so
// a restart of the program goes on where the evening stood.
#include "data/prize_plan.h"
#include "data/program_state.h"
#include "data/stop_outcome.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace xl {

class PlanRun {
public:
    explicit PlanRun(PlanProgress& progress) : progress_(progress) {}

    // Reads the plan file at `path` (the data folder's plan). Returns
    // whether it holds at least one round; a broken file gives no rounds and
    // problem() says why. Progress kept for another plan file starts afresh.
    bool Load(const QString& path);
    // The places each round gave today, by PlanRoundKey (AddPlanPlaces over
    // the day's result lines), become the rounds' counts, and the round on
    // show is the first with places left (the last when all are full): a
    // round the organiser stepped past before is stepped past again, with
    // the question, never silently.
    void Resume(const QHash<Text, qint64>& given);
    // The same before a draw, while the window is open: the counts follow
    // `given` (another copy may have drawn since), and the round on show
    // stays unless it is now full, when it gives way as after Drew. What
    // changed was drawn (or given back) elsewhere: this opening's own stops
    // were counted already.
    void Recount(const QHash<Text, qint64>& given);
    const QString& problem() const { return problem_; }
    bool empty() const { return rounds_.isEmpty(); }
    const QList<PlanRound>& rounds() const { return rounds_; }
    // SHA-256 (hex) of the plan file's bytes as read.
    const QString& sha256() const { return progress_.sha256; }

    // The round on show (from 0) and its plan.
    int current() const { return progress_.round; }
    const PlanRound& round() const { return rounds_.at(progress_.round); }
    int drawn(int index) const { return progress_.drawn.value(index); }
    int left(int index) const { return rounds_.at(index).count - drawn(index); }
    bool finished(int index) const { return left(index) <= 0; }
    // Every round has drawn all its places.
    bool allFinished() const;

    // The places the next stop of the round on show draws with `eligible`
    // people in the list: min(每次抽取, left in the round, eligible).
    int NextCount(qsizetype eligible) const;
    // When the round on show has more places left than `eligible` people:
    // the sentence that says how many are short, told once per round (an
    // empty text otherwise, and after it was told).
    Text ShortfallToTell(qsizetype eligible);

    // A stop of the round on show drew `winners`. A round that is then full
    // gives way to the next unfinished one, and announcement() says so.
    void Drew(int winners);
    // 弃奖重抽: `places` of round `index` go back to it. An unfinished
    // round becomes the round on show again, so its places are drawn next.
    void GiveBack(int index, int places);

    // A stop (or a forfeit) of the draw: its winners count for their round
    // (Drew), a forfeit's go back to it (GiveBack). Stops of no round count
    // for none.
    void Stopped(const StopOutcome& stop);

    // The organiser's steps. Stepping past a round with places left needs
    // `evenUnfinished` (the window asks first); false when nothing moved.
    enum class Step { Moved, Unfinished, Edge };
    Step Next(bool evenUnfinished = false);
    Step Previous();
    // The rounds (from 1) stepped past with places left since the last
    // call: the next stop's record carries them.
    QList<int> TakeSkipped() { return std::exchange(skipped_, {}); }
    // The places each round gave in another copy of the program since the
    // last call, as Recount found them: the next stop's record carries them.
    QList<int> TakeElsewhere() { return std::exchange(elsewhere_, {}); }
    // The question asked before stepping past the round on show unfinished.
    Text UnfinishedQuestion() const;

    // "已抽 4 / 10" for the round on show.
    Text Progress() const;
    // What the last full round handed over to ("三等奖 已抽完！下一轮：…"),
    // empty once a draw started or the organiser stepped.
    const Text& announcement() const { return announcement_; }
    void ClearAnnouncement() { announcement_.clear(); }

    // True the first time the plan file is seen changed on disk since it was
    // read (the window says so once and keeps its copy).
    bool ChangedOnDisk();
    // What the window says then.
    static Text ChangedNotice();

private:
    // Once round `at` is full: the plan moves on to the next unfinished
    // round and says so (nothing while `at` has places left).
    void Finishing(int at);
    void Announce(int from);

    PlanProgress& progress_;
    QList<PlanRound> rounds_;
    QString problem_;
    QString path_;
    qint64 size_ = -1;
    QDateTime modified_;
    bool changeTold_ = false;
    int shortfallTold_ = -1; // the round whose shortfall was told
    Text announcement_;
    QList<int> skipped_;
    QList<int> elsewhere_; // per round
};

} // namespace xl
