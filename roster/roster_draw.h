#pragma once
// The number and name draw without its window: the lists, the rolling
// display, the prize roll and the stops. The window shows what this object
// holds and forwards its clicks here; its session takes the stops, runs the
// timers and passes the draw keys (DrawModel). Tests drive the ticks
// directly.
//
// The lists, roll positions and mode live in the program-wide state's roster,
// the prize under way in its currentPrize and the shared prizes in its
// prizeList, so they outlive every opening of the window.
#include "data/draw_key.h"
#include "data/draw_music.h"
#include "data/program_state.h"
#include "data/stop_outcome.h"
#include "data/winners.h"
#include "journal/draw_model.h"
#include "roster/roster_stop.h"
#include "runtime/random.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace xl {

class CheckInStore;
class PlanRun;

// What the prize picture box shows.
enum class RosterPicture { Welcome, Empty, Prize };

// What the draw tells its window. Every member but Ask has an empty
// default, so a partial view is fine.
class RosterView {
public:
    virtual ~RosterView() = default;
    // The rolling entry on show changed (RosterDraw::label()).
    virtual void LabelChanged() {}
    // The picture box's content changed (picture(), pictureName()).
    virtual void PictureChanged() {}
    // Anything else on show may have changed: the label, the caption, the
    // results, the buttons, the fixed-prize box, whether the rolls run. Also
    // called as soon as a stop has settled what the screen must show, before
    // any message box or journal write, so every message is seen over the
    // recorded winner and prize.
    virtual void Changed() {}
    // The text of the winners-per-stop box, which a stop by the draw's step
    // reads (see RosterDraw::StopDraw); "1" without one.
    virtual Text WinnersPerStop() const { return "1"; }
    // A draw button or key is about to start a draw of `mode` (Start): the
    // view may change the lists before the draw takes its pool, and set the
    // draw for the prize plan's round. False: nothing starts (the view told
    // why).
    virtual bool Starting(RosterMode /*mode*/) { return true; }
    // "停止" or a key is about to stop the draw (Stop), before anything of
    // the stop is drawn.
    virtual void Stopping() {}
    // That stop is over, whether it drew anybody or not: once it is
    // recorded, or, drawing nobody, before it says why. Before any message
    // of the stop, so nothing the view holds for it waits on the organiser.
    virtual void StopOver() {}
    // Tells the organiser `text` (buttons 0: OK; 1: OK and Cancel) and
    // returns 0 for OK, 1 for Cancel: the window asks with the program's
    // message boxes. The draw asks nothing itself.
    virtual int Ask(const Text& text, int buttons, const Text& title) = 0;
};

// The draw's stopped() signal comes at the end of every stop of a draw
// under way that drew somebody, and for every forfeit (Forfeit): before its
// lines join results() and before any message of the stop, so the session
// journals it first. Its entry is the stop's entry for the draw record, as
// the stop rule made it (empty for a forfeit, which the next stop's entry
// carries). A press that draws nobody is not a stop: the results, the
// journal and the record stay as they were. Its timers run while the
// window is open: the roll and the prize roll while they roll, the
// working-set trim from the opening on.
class RosterDraw final : public DrawModel {
    Q_OBJECT
public:
    static constexpr int kRollTimer = 0; // `时钟13`
    static constexpr int kPrizeTimer = 1; // `时钟14`
    static constexpr int kTrimTimer = 2; // `时钟优化`
    static constexpr int kRollMs = 5;
    static constexpr int kPrizeMs = 100;
    static constexpr int kTrimMs = 500;

    // Draws on the roster state, the prize list and the prize under way of
    // `state`, and tells `view` what changed (it must outlive the draw).
    RosterDraw(ProgramState& state, RosterView* view);
    ~RosterDraw() override;
    RosterDraw(const RosterDraw&) = delete;
    RosterDraw& operator=(const RosterDraw&) = delete;

    // The window's creation: reads the number, name and fixed-prize lists
    // (blank entries dropped from the first two), shows the welcome picture
    // and starts the working-set trim.
    void Open();
    // A draw button. Copies the list of `mode` into the draw pool, starts the
    // roll (and the prize roll unless a fixed prize or no prize is chosen).
    void StartDraw(RosterMode mode);
    // "弃奖重抽" for some of the last stop's winners: a draw of `count`
    // more from the list of `mode` for `prize`, which that stop took
    // already. The roll starts as a draw button starts it; its stop awards
    // `prize` again without taking it from the prize list. A draw button
    // pressed before that stop makes it an ordinary draw.
    void StartRedraw(RosterMode mode, int count, const Text& prize);
    // The prize plan of the window (null: none), whose rounds PrepareRound
    // draws and whose steps past unfinished rounds the next stop records.
    void SetPlan(PlanRun* run) { plan_ = run; }
    // Before a draw by the plan starts in `mode`: for a round whose
    // 排除已中奖 is on, `leaveOut` takes the day's earlier winners out of
    // the lists; a round with fewer people than places left says how many
    // are short; the draw is set for the round (SetPlanned) with its count.
    // False when the round has nothing left to draw (told why).
    bool PrepareRound(RosterMode mode, const std::function<void()>& leaveOut);
    // Drawing by the prize plan: the draws started from now on are for the
    // plan's round `round` (from 1) named `level`, award `prize` (no prize
    // roll, no prize taken from the prize list) and draw `count` at their
    // stop; when fewer are left, whoever there is, without asking. An empty
    // `level` ends drawing by plan.
    // `groups`: who may win the round from the people list.
    void SetPlanned(const Text& level, int round, const Text& prize, int count, const GroupRule& groups = {});
    bool planned() const { return !planLevel_.isEmpty(); }
    // The round (from 1), count and groups SetPlanned set.
    int planRound() const { return planRound_; }
    int planCount() const { return planCount_; }
    const GroupRule& planGroups() const { return planGroups_; }
    // A draw button: who is present is read, then the view's Starting, then
    // (unless it refused) StartDraw. The keys start `mode` from then on.
    // Without effect for the name draw while the prizes have run out
    // (nameButtonEnabled()).
    void Start(RosterMode mode);
    // "停止": the rolls' timers stop, then the view's Stopping, then who is
    // present is read again, then StopDraw with `countText`, or the view's
    // WinnersPerStop (which tells the view's StopOver). Without effect unless
    // stopEnabled().
    void Stop(const Text& countText);
    void Stop() { Stop(view_->WinnersPerStop()); }

    // DrawModel. The step (Enter, Space and the presenter's "next") stops a
    // draw under way, and otherwise starts one in the mode a draw button
    // started last (names first), as that button would.
    bool Step() override;
    std::vector<DrawTimerSpec> Timers() const override { return {{"时钟13"}, {"时钟14"}, {"时钟优化"}}; }
    void Tick(int timer) override;
    bool busy() const override { return rolling_; }
    // Where the stops take their random choices from (FairRandom() unless
    // set; the source must outlive the draw).
    void SetRandom(RandomSource* source) override { random_ = source ? source : &FairRandom(); }
    // The name draw takes the people list (when the data folder holds one)
    // instead of the name list; both keep their winners out.
    void UsePeople(bool on);
    bool fromPeople() const { return state_.roster.fromPeople; }
    // Who may win from the people list (see PeoplePool). The organiser's
    // choice of groups holds for draws without the plan; a round of the plan
    // names its own (PrepareRound, SetPlanned). SetPresence sets presence
    // as given; UsePresent reads it from the check-in file.
    void SetGroups(const GroupRule& groups);
    const GroupRule& chosenGroups() const { return chosenGroups_; }
    void SetPresence(bool presentOnly, std::vector<bool> present = {}, qsizetype checkInBytes = 0,
                     const QString& checkInSha256 = {});
    // "只抽已签到": only people checked in may win. Who is present is read
    // from the check-in file of the data folder (its complete lines) when
    // a draw starts and again at its stop, since check-ins go on all
    // evening. Off without a people list.
    void UsePresent(bool on);
    bool presentOnly() const { return pool_.presentOnly; }
    // "按权重抽取": drawing from a people list that has a 权重 column, a
    // person's chance is their weight over the total of those who may win
    // (weight 0 never wins). Off without such a list, and then every draw
    // is uniform.
    void UseWeights(bool on);
    bool byWeight() const { return pool_.byWeight; }
    // Whether the draw of the present mode (the one rolling, else the one
    // the keys start) goes by weight: the name draw from the people list
    // with "按权重抽取" on.
    bool weighted() const;
    // How many the check-in file marks present (0 without a people list).
    qsizetype CheckedIn();
    // The lines of the check-in file its last reading left out, one plain
    // sentence each (CheckInStore::Load): for the window to tell.
    const QStringList& checkInProblems() const { return checkInProblems_; }
    const PeoplePool& pool() const { return pool_; }
    // Whether the pool of the draw in the present mode is narrowed (people
    // list, and groups or presence), and how many of its list may win.
    bool narrowed() const;
    qsizetype EligibleCount() const;
    // How many of the people list left may win under the pool's groups and
    // presence, whatever the mode.
    qsizetype PeoplePoolSize() const { return PeoplePoolSize(pool_.groups); }
    // The same under `groups` instead of the pool's.
    qsizetype PeoplePoolSize(const GroupRule& groups) const;
    // The same without `out` (earlier winners about to be left out).
    qsizetype PeoplePoolSizeWithout(const GroupRule& groups, const QSet<Text>& out) const;
    // Why the people file could not be read at the opening (empty: it was,
    // or there is none).
    const QString& peopleProblem() const { return peopleProblem_; }
    const ProgramState& state() const { return state_; }
    // The mode the keys start.
    RosterMode keyMode() const { return keyMode_; }
    // A redraw started and not stopped yet.
    bool redrawing() const { return redrawCount_ > 0; }
    // 5 ms: the next entry of the pool, then one pause tick, round and round.
    void RollTick();
    // 100 ms: the next prize of the prize list with its picture.
    void PrizeRollTick();
    // "停止": `countText` is the text of the winners-per-stop box. The stop
    // rule (DecideRosterStop) draws the stop; asked for at least as many as
    // may win, the organiser is asked first whether to draw them all. A
    // stop that draws nobody tells why and is no stop (no stopped()).
    void StopDraw(const Text& countText);
    // The fixed-prize box and the two check boxes.
    void ChooseFixedPrize(const Text& item);
    void ToggleFixedPrize(bool checked);
    void ToggleNoPicture(bool checked);
    // The window closes: the rolls stop and nothing more is drawn.
    void Close();
    // A redraw for absent winners (roster_lines.h, RosterForfeit): reported
    // and added to the results as a stop is.
    void Forfeit(const StopOutcome& forfeit);
    // The changes of the lists since the last stop ("排除已中奖", "弃奖重抽"),
    // which the next stop's record entry carries.
    RosterListChanges& changes() { return changes_; }
    // Leaves every entry named in `winners` out of the list of `role`
    // ("names", "numbers", "people"), and the changes note it.
    LeftOutEntries LeaveOut(const char* role, const QSet<Text>& winners);
    // Tells the organiser `text` through the view (see RosterView::Ask).
    int Ask(const Text& text, int buttons = 0, const Text& title = {}) { return Say(text, buttons, title); }
    // A prize given back after a redraw for absent winners: it returns to
    // its place in the prize list (at < 0: it never left it) and the name
    // draw, closed when the prizes ran out, opens again.
    void ReturnPrize(const Text& prize, qsizetype at);

    // What the window shows.
    const Text& label() const { return label_; }
    // Whether the label shows an entry of a list (rolling, or the winner of
    // a single stop) rather than a text of the draw's own.
    bool labelIsEntry() const { return !label_.isEmpty() && label_ == labelEntry_; }
    const Text& caption() const { return caption_; }
    const Text& results() const { return results_; }
    bool stopEnabled() const { return stopEnabled_; }
    bool nameButtonEnabled() const { return nameButtonEnabled_; }
    bool rolling() const { return rolling_; }
    bool prizeRolling() const { return prizeRolling_; }
    bool comboVisible() const { return comboVisible_; }
    const TextList& comboItems() const { return comboItems_; }
    // The item shown in the fixed-prize box (empty: none chosen).
    const Text& comboText() const { return comboText_; }
    bool noPicture() const { return noPicture_; }
    RosterPicture picture() const { return picture_; }
    // The prize whose picture is on show when picture() is Prize.
    const Text& pictureName() const { return pictureName_; }
    // Changes whenever the picture changes.
    quint64 pictureSerial() const { return pictureSerial_; }

    // The one-based positions of `count` distinct entries of a list of `size`
    // entries, drawn as "RandomInt(1, current size), remove that entry" would
    // draw them, but in O(count log size) after one O(size) set-up. The
    // returned positions refer to the list before any removal.
    static std::vector<qsizetype> DrawPositions(qsizetype size, qsizetype count, RandomSource& random = FairRandom());
    // The file of a prize's picture ("\奖品\" + name + ".png").
    static QString PrizePicturePath(const Text& prize);

private:
    TextList& CurrentList();
    const TextList& CurrentList() const { return const_cast<RosterDraw*>(this)->CurrentList(); }
    // The stop as the stop rule is asked for it.
    RosterStopRequest Request(int count, StopOutcome::PrizeSource source) const;
    // Reads who is present from the check-in file, when it changed.
    void ReadPresence();
    // The rolls and their timers.
    void SetRolling(bool on);
    void SetPrizeRolling(bool on);
    void AddResults(const Text& lines);
    void ShowPicture(RosterPicture kind, const Text& name = {});
    void ShowNow();
    // A press of "停止" that draws nobody.
    // `why` is told after the view's StopOver (empty: nothing is told).
    void Nobody(const Text& why);
    int Say(const Text& text, int buttons = 0, const Text& title = {});

    Text label_;
    Text labelEntry_; // the entry last put on the label
    Text caption_;
    Text results_;
    bool stopEnabled_ = false;
    bool nameButtonEnabled_ = true;
    bool rolling_ = false;
    bool prizeRolling_ = false;
    bool comboVisible_ = false;
    TextList comboItems_;
    Text comboText_;
    bool noPicture_ = false;
    bool fixedPrize_ = false;
    RandomSource* random_ = &FairRandom();
    StopOutcome outcome_;
    Text planLevel_;
    int planRound_ = 0;
    Text planPrize_;
    int planCount_ = 0;
    RosterMode keyMode_ = RosterMode::Name; // the mode the keys start
    int redrawCount_ = 0; // winners the running redraw gives (0: an ordinary draw)
    Text redrawPrize_;
    ProgramState& state_;
    RosterView* view_;
    DrawMusic music_;
    PeoplePool pool_;
    GroupRule chosenGroups_;
    GroupRule planGroups_;
    bool usePresent_ = false;
    std::unique_ptr<CheckInStore> checkIns_;
    QStringList checkInProblems_;
    qint64 checkInSize_ = -1; // the check-in file when last read
    QDateTime checkInTime_;
    RosterListChanges changes_;
    PlanRun* plan_ = nullptr;
    QString peopleProblem_;
    RosterPicture picture_ = RosterPicture::Welcome;
    Text pictureName_;
    quint64 pictureSerial_ = 0;
};

} // namespace xl
