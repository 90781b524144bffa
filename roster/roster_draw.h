#pragma once
// The number and name draw without its window: the lists, the rolling
// display, the prize roll and the stops. The window shows what this object
// holds and forwards its events here; tests drive the ticks directly.
//
// The lists, roll positions and mode live in the program-wide state's roster,
// the prize under way in its currentPrize and the shared prizes in its
// prizeList, so they outlive every opening of the window.
#include "data/draw_key.h"
#include "data/program_state.h"
#include "data/stop_outcome.h"
#include "data/winners.h"
#include "runtime/random.h"
#include "runtime/text.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace xl {


// Who may win the name draw from the people list at a stop: the groups
// allowed and, when only people checked in may win, who is present (by
// person, in the people list's order) as the check-in file's complete lines
// told it.
struct PeoplePool {
    GroupRule groups;
    bool presentOnly = false;
    std::vector<bool> present;
    qsizetype presentCount = 0;
    qsizetype checkInBytes = 0; // the complete lines of the check-in file read
    QString checkInSha256; // their digest
};

// What the prize picture box shows.
enum class RosterPicture { Welcome, Empty, Prize };

// What the draw tells its window. Every member has an empty default, so a
// partial view (or none) is fine.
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
    // The end of every stop of a draw under way, winners or not, and every
    // forfeit (RosterDraw::Forfeit): called before its lines join results()
    // and before any message of the stop, so the view journals it first.
    virtual void Stopped(const StopOutcome& /*stop*/) {}
    // A draw button or key is about to start a draw of `mode` (Start): the
    // view may change the lists before the draw takes its pool, and set the
    // draw for the prize plan's round. False: nothing starts (the view told
    // why).
    virtual bool Starting(RosterMode /*mode*/) { return true; }
    // "停止" or a key is about to stop the draw (Stop), before anything of
    // the stop is drawn.
    virtual void Stopping() {}
    // Tells the organiser `text` (buttons 0: OK; 1: OK and Cancel) and
    // returns 0 for OK, 1 for Cancel. Unless a view answers itself, the
    // program's message boxes ask.
    virtual int Ask(const Text& text, int buttons, const Text& title);
};

class RosterDraw {
public:
    // Draws on the roster state, the prize list and the prize under way of
    // `state`, and tells `view` what changed.
    explicit RosterDraw(ProgramState& state, RosterView* view = nullptr);
    RosterDraw(const RosterDraw&) = delete;
    RosterDraw& operator=(const RosterDraw&) = delete;

    // The window's creation: reads the number, name and fixed-prize lists
    // (blank entries dropped from the first two) and shows the welcome picture.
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
    // Drawing by the prize plan: the draws started from now on are for the
    // plan's round `round` (from 1) named `level`, award `prize` (no prize
    // roll, no prize taken from the prize list) and draw `count` at their
    // stop; when fewer are left, whoever there is, without asking. An empty
    // `level` ends drawing by plan.
    void SetPlanned(const Text& level, int round, const Text& prize, int count);
    bool planned() const { return !planLevel_.isEmpty(); }
    // A draw button: the view's Starting, then (unless it refused) StartDraw. The keys start
    // `mode` from then on. Without effect for the name draw while the prizes
    // have run out (nameButtonEnabled()).
    void Start(RosterMode mode);
    // "停止": the view's Stopping, then StopDraw. Without effect unless
    // stopEnabled().
    void Stop(const Text& countText);
    // Enter, Space and the presenter's "next" stop a draw under way, and
    // otherwise start one in the mode a draw button started last (names
    // first), as that button would. `countText` is the text of the
    // winners-per-stop box. Returns whether the key was one of them.
    bool HandleKey(DrawKey key, const Text& countText);
    // The name draw takes the people list (when the data folder holds one)
    // instead of the name list; both keep their winners out.
    void UsePeople(bool on);
    bool fromPeople() const { return state_.roster.fromPeople; }
    // Who may win from the people list (see PeoplePool); the groups are set
    // before a draw starts, presence at each stop.
    void SetGroups(const GroupRule& groups) { pool_.groups = groups; }
    void SetPresence(bool presentOnly, std::vector<bool> present = {}, qsizetype checkInBytes = 0,
                     const QString& checkInSha256 = {});
    const PeoplePool& pool() const { return pool_; }
    // Whether the pool of the draw in the present mode is narrowed (people
    // list, and groups or presence), and how many of its list may win.
    bool narrowed() const;
    qsizetype EligibleCount() const;
    // How many of the people list left may win under the pool's groups and
    // presence, whatever the mode.
    qsizetype PeoplePoolSize() const { return qsizetype(EligiblePlaces(state_.roster.peopleList).size()); }
    // The same without `out` (earlier winners about to be left out).
    qsizetype PeoplePoolSizeWithout(const QSet<Text>& out) const;
    // The person of the people list a shown name stands for (-1: none).
    qsizetype PersonOf(const Text& shown) const { return personOf_.value(shown, -1); }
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
    // "停止": `countText` is the text of the winners-per-stop box.
    void StopDraw(const Text& countText);
    // The fixed-prize box and the two check boxes.
    void ChooseFixedPrize(const Text& item);
    void ToggleFixedPrize(bool checked);
    void ToggleNoPicture(bool checked);
    // The window closes: the rolls stop and nothing more is drawn.
    void Close();
    // A redraw for absent winners (roster_lines.h, RosterForfeit): told to
    // the view and added to the results as a stop is.
    void Forfeit(const StopOutcome& forfeit);
    // A prize given back after a redraw for absent winners: it returns to
    // its place in the prize list (at < 0: it never left it) and the name
    // draw, closed when the prizes ran out, opens again.
    void ReturnPrize(const Text& prize, qsizetype at);


    // Where the stops take their random choices from (FairRandom() unless
    // set; the source must outlive the draw).
    void SetRandom(RandomSource* source) { random_ = source ? source : &FairRandom(); }

    // What the window shows.
    const Text& label() const { return label_; }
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
    // The one-based places in `list` of the people who may win.
    std::vector<qsizetype> EligiblePlaces(const TextList& list) const;
    // The winners' 工号 and 部门 into the stop's outcome.
    void AddPeopleFields();
    void AddResults(const Text& lines);
    void ShowPicture(RosterPicture kind, const Text& name = {});
    // Returns whether anybody won.
    bool SingleStop();
    bool MultipleStop(int count);
    // Returns whether the prizes ran out.
    bool PrizeStep(const Text& awarded);
    void ShowNow();
    int Say(const Text& text, int buttons = 0, const Text& title = {});

    Text label_;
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
    RosterView fallbackView_;
    RosterView* view_;
    QString rollMusic_;
    QString stopSound_;
    PeoplePool pool_;
    QHash<Text, qsizetype> personOf_;
    QString peopleProblem_;
    RosterPicture picture_ = RosterPicture::Welcome;
    Text pictureName_;
    quint64 pictureSerial_ = 0;
};

} // namespace xl
