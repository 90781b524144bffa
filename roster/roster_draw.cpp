#include "roster/roster_draw.h"

#include "data/list_file.h"
#include "data/paths.h"
#include "data/winners.h"
#include "roster/remaining_entries.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/random.h"
#include "runtime/seeded_random.h"
#include "runtime/timetext.h"

#include <algorithm>

namespace xl {

namespace {

TextList ReadList(const char* utf8File, QString* sha256Hex)
{
    TextList list = LoadListFile(RunPathU8(utf8File), sha256Hex);
    RemoveBlankEntries(list);
    return list;
}

// What a stop says when nobody can be drawn.
Text NobodyLeft(bool narrowed, bool numbers)
{
    return narrowed ? G("本轮可中奖的人员中没有可抽取的人，无人可抽！")
        : numbers   ? G("号码名单中没有可抽取的号码，无人可抽！")
                    : G("姓名名单中没有可抽取的姓名，无人可抽！");
}

// Moves the entries at `places` (1-based) out of `list` onto `winners`, in
// the order of `places`; the others keep their order. One pass: the list
// usually shares its entries with the draw pool, so a fresh list costs no
// more than the copy an in-place removal would make first.
void TakeOut(TextList& list, const std::vector<qsizetype>& places, TextList& winners)
{
    std::vector<char> won(static_cast<size_t>(list.size()), 0);
    for (qsizetype at : places) {
        winners.append(At(list, at));
        won[static_cast<size_t>(at - 1)] = 1;
    }
    TextList kept;
    kept.reserve(list.size() - qsizetype(places.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!won[static_cast<size_t>(i)])
            kept.append(list.at(i));
    list = std::move(kept);
}

} // namespace

RosterDraw::RosterDraw(ProgramState& state, RosterView* view)
    : state_(state), view_(view ? view : &fallbackView_), rollMusic_(SoundPath("音效10.mp3")),
      stopSound_(SoundPath("dong.wav"))
{}

QString RosterDraw::PrizePicturePath(const Text& prize)
{
    return PicturePath(datafile::kWheelPrizeFolder, prize, ".png");
}

void RosterDraw::Open()
{
    ShowPicture(RosterPicture::Welcome);
    RosterState& roster = state_.roster;
    roster.nameList = ReadList(datafile::kNameList, &roster.nameListSha256);
    roster.numberList = ReadList(datafile::kNumberList, &roster.numberListSha256);
    TextList fixed = LoadListFile(RunPathU8(datafile::kFixedPrizeList));
    if (!fixed.isEmpty())
        roster.fixedPrizeList = std::move(fixed);
    // The people list, with the digest of the bytes it was read from.
    const QString peoplePath = RunPathU8(datafile::kPeopleList);
    const Bytes peopleBytes = ReadFileBytes(peoplePath);
    PeopleRead people = PeopleFromBytes(peopleBytes);
    peopleProblem_ = people.problem;
    roster.people = std::move(people.people);
    roster.peopleSha256 = roster.people.isEmpty() ? QString() : Sha256Hex(peopleBytes);
    roster.peopleList = ShownNames(roster.people);
    personOf_.clear();
    personOf_.reserve(roster.peopleList.size());
    for (qsizetype i = 0; i < roster.peopleList.size(); ++i)
        personOf_.insert(roster.peopleList[i], i);
    roster.fromPeople = roster.fromPeople && !roster.people.isEmpty();
    view_->Changed();
}

void RosterDraw::UsePeople(bool on)
{
    state_.roster.fromPeople = on && !state_.roster.people.isEmpty();
    view_->Changed();
}

void RosterDraw::SetPresence(bool presentOnly, std::vector<bool> present, qsizetype checkInBytes,
                             const QString& checkInSha256)
{
    pool_.presentOnly = presentOnly;
    pool_.present = presentOnly ? std::move(present) : std::vector<bool>();
    pool_.presentCount = qsizetype(std::count(pool_.present.begin(), pool_.present.end(), true));
    pool_.checkInBytes = presentOnly ? checkInBytes : 0;
    pool_.checkInSha256 = presentOnly ? checkInSha256 : QString();
}

qsizetype RosterDraw::PeoplePoolSizeWithout(const QSet<Text>& out) const
{
    if (out.isEmpty())
        return PeoplePoolSize();
    TextList left;
    left.reserve(state_.roster.peopleList.size());
    for (const Text& entry : state_.roster.peopleList)
        if (!out.contains(entry))
            left.append(entry);
    return qsizetype(EligiblePlaces(left).size());
}

bool RosterDraw::narrowed() const
{
    const RosterState& roster = state_.roster;
    return roster.drawMode == 0 && roster.fromPeople && (pool_.presentOnly || !pool_.groups.everyone());
}

std::vector<qsizetype> RosterDraw::EligiblePlaces(const TextList& list) const
{
    const QList<Person>& people = state_.roster.people;
    std::vector<qsizetype> places;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const qsizetype person = PersonOf(list[i]);
        if (person < 0 || !pool_.groups.Allows(people[person].group))
            continue;
        if (pool_.presentOnly && !(size_t(person) < pool_.present.size() && pool_.present[size_t(person)]))
            continue;
        places.push_back(i + 1);
    }
    return places;
}

qsizetype RosterDraw::EligibleCount() const
{
    return narrowed() ? qsizetype(EligiblePlaces(CurrentList()).size()) : CurrentList().size();
}

void RosterDraw::AddPeopleFields()
{
    const RosterState& roster = state_.roster;
    if (roster.drawMode != 0 || !roster.fromPeople)
        return;
    for (const Text& winner : outcome_.winners) {
        const qsizetype person = PersonOf(winner);
        outcome_.staffNumbers.append(person < 0 ? Text() : roster.people[person].staffNumber);
        outcome_.groups.append(person < 0 ? Text() : roster.people[person].group);
    }
}

TextList& RosterDraw::CurrentList()
{
    RosterState& roster = state_.roster;
    return roster.drawMode == 1 ? roster.numberList : roster.fromPeople ? roster.peopleList : roster.nameList;
}

void RosterDraw::ShowPicture(RosterPicture kind, const Text& name)
{
    picture_ = kind;
    pictureName_ = name;
    ++pictureSerial_;
    view_->PictureChanged();
}

void RosterDraw::AddResults(const Text& lines)
{
    if (lines.isEmpty())
        return;
    results_.append(lines);
    view_->Changed();
}

void RosterDraw::StartDraw(RosterMode mode)
{
    redrawCount_ = 0;
    RosterState& roster = state_.roster;
    roster.drawMode = mode == RosterMode::Number ? 1 : 0;
    // The pool shares the list's entries (no copy until the list changes);
    // narrowed, the hall sees only those who may win roll by.
    roster.drawPool = CurrentList();
    if (narrowed()) {
        TextList pool;
        for (qsizetype at : EligiblePlaces(roster.drawPool))
            pool.append(At(roster.drawPool, at));
        roster.drawPool = std::move(pool);
    }
    stopEnabled_ = true;
    static const Text numberCaption = G("号码： ");
    static const Text nameCaption = G("姓名： ");
    caption_ = mode == RosterMode::Number ? numberCaption : nameCaption;
    StopSound();
    ShowPicture(RosterPicture::Empty);
    rolling_ = true;
    if (planned()) {
        prizeRolling_ = false;
        state_.currentPrize = planPrize_;
        if (!planPrize_.isEmpty())
            ShowPicture(RosterPicture::Prize, planPrize_);
    } else if (noPicture_) {
        prizeRolling_ = false;
        state_.currentPrize.clear();
    } else if (fixedPrize_) {
        prizeRolling_ = false;
        // The prize is the item on show in the fixed-prize box, never one
        // left over from an earlier rolled draw.
        state_.currentPrize = comboText_;
        if (!comboText_.isEmpty())
            ShowPicture(RosterPicture::Prize, comboText_);
    } else {
        prizeRolling_ = true;
        // A stop before the first prize tick must not award the prize of the
        // previous stop again.
        state_.currentPrize.clear();
    }
    PlayMp3(10, rollMusic_);
    view_->Changed();
}

void RosterDraw::SetPlanned(const Text& level, int round, const Text& prize, int count)
{
    planLevel_ = level;
    planRound_ = level.isEmpty() ? 0 : round;
    planPrize_ = level.isEmpty() ? Text() : prize;
    planCount_ = std::max(0, count);
}

void RosterDraw::Start(RosterMode mode)
{
    if (mode == RosterMode::Name && !nameButtonEnabled_)
        return;
    if (!view_->Starting(mode))
        return;
    StartDraw(mode);
    keyMode_ = mode;
}

void RosterDraw::Stop(const Text& countText)
{
    if (!stopEnabled_)
        return;
    view_->Stopping();
    StopDraw(countText);
}

bool RosterDraw::HandleKey(DrawKey key, const Text& countText)
{
    if (key != DrawKey::Enter && key != DrawKey::Space && key != DrawKey::Main)
        return false;
    stopEnabled_ ? Stop(countText) : Start(keyMode_);
    return true;
}

void RosterDraw::StartRedraw(RosterMode mode, int count, const Text& prize)
{
    StartDraw(mode);
    redrawCount_ = std::max(1, count);
    redrawPrize_ = prize;
    // The prize is known: it does not roll.
    prizeRolling_ = false;
    state_.currentPrize = prize;
    ShowPicture(prize.isEmpty() ? RosterPicture::Empty : RosterPicture::Prize, prize);
    view_->Changed();
}

void RosterDraw::RollTick()
{
    // A tick that arrives after the stop changes nothing on show.
    if (!rolling_)
        return;
    RosterState& roster = state_.roster;
    if (roster.rollIndex >= roster.drawPool.size()) {
        roster.rollIndex = 0;
        return;
    }
    ++roster.rollIndex;
    label_ = At(roster.drawPool, roster.rollIndex);
    view_->LabelChanged();
}

void RosterDraw::PrizeRollTick()
{
    if (!prizeRolling_)
        return;
    ProgramState& state = state_;
    RosterState& roster = state.roster;
    if (roster.prizeRollIndex >= state.prizeList.size()) {
        roster.prizeRollIndex = 0;
        return;
    }
    ++roster.prizeRollIndex;
    const Text& prize = At(state.prizeList, roster.prizeRollIndex);
    state.currentPrize = prize;
    ShowPicture(RosterPicture::Prize, prize);
}

std::vector<qsizetype> RosterDraw::DrawPositions(qsizetype size, qsizetype count, RandomSource& random)
{
    std::vector<qsizetype> positions;
    if (size <= 0 || count <= 0)
        return positions;
    count = std::min(count, size);
    positions.reserve(static_cast<size_t>(count));
    RemainingEntries remaining(size);
    for (qsizetype drawn = 0; drawn < count; ++drawn) {
        const qsizetype found = remaining.Find(random.Int(1, static_cast<int>(remaining.size())));
        positions.push_back(found);
        remaining.Remove(found);
    }
    return positions;
}

void RosterDraw::ShowNow()
{
    view_->Changed();
}

int RosterView::Ask(const Text& text, int buttons, const Text& title)
{
    return ShowMessage(text, buttons, title);
}

int RosterDraw::Say(const Text& text, int buttons, const Text& title)
{
    ShowNow();
    return view_->Ask(text, buttons, title);
}

bool RosterDraw::SingleStop()
{
    const bool numbers = state_.roster.drawMode == 1;
    TextList& list = CurrentList();
    // Narrowed to some groups or to those present, the draw picks among them.
    const bool narrow = narrowed();
    const std::vector<qsizetype> places = narrow ? EligiblePlaces(list) : std::vector<qsizetype>();
    if (list.isEmpty() || (narrow && places.empty())) {
        Say(NobodyLeft(narrow, numbers));
        return false;
    }
    // The winner is drawn from the whole list at the stop: the moment of
    // the key press plays no part. The label then shows that entry.
    const int drawn = random_->Int(1, narrow ? int(places.size()) : int(list.size()));
    const int at = narrow ? int(places[size_t(drawn - 1)]) : drawn;
    const Text winner = At(list, at);
    label_ = winner;
    outcome_.winners.append(winner);
    list.removeAt(at - 1);
    ShowNow();
    if (list.isEmpty()) {
        // The last entry has won: it leaves the list like every other
        // winner, so it cannot win a second time.
        label_ = numbers ? G("号码已抽取完毕，再次回来！") : G("姓名已抽取完毕，再次回来！");
        state_.currentPrize.clear();
    }
    return true;
}

bool RosterDraw::MultipleStop(int count)
{
    TextList& list = CurrentList();
    // Narrowed to some groups or to those present, the draw picks among them.
    const bool narrow = narrowed();
    const std::vector<qsizetype> places = narrow ? EligiblePlaces(list) : std::vector<qsizetype>();
    const auto place = [&](qsizetype k) { return narrow ? places[size_t(k - 1)] : k; };
    const qsizetype n = narrow ? qsizetype(places.size()) : list.size();
    if (count < n) {
        std::vector<qsizetype> positions = DrawPositions(n, count, *random_);
        for (qsizetype& pos : positions)
            pos = place(pos);
        TakeOut(list, positions, outcome_.winners);
        // The display names none of this stop's winners: say how many won
        // instead of leaving an entry on show that may not have won.
        if (!positions.empty())
            label_ = G("本轮共抽出 ") + IntegerToText(qint64(positions.size())) + G(" 人，恭喜中奖！");
        ShowNow();
        return !positions.empty();
    }
    if (n < 1) {
        Say(NobodyLeft(narrow, state_.roster.drawMode == 1));
        return false;
    }
    // A round of the plan with fewer people than places was told so before
    // it started: it draws whoever there is.
    if (!planned() && Say(G("剩余人员小于设定人次，是否将剩余人员一次性抽取？"), 1) != 0)
        return false;
    label_ = G("本轮共抽出 ") + IntegerToText(qint64(n)) + G(" 人，恭喜中奖！");
    outcome_.allDrawn = true;
    if (!narrow) {
        outcome_.winners = list;
        ShowNow();
        list.clear();
        state_.currentPrize.clear();
        return true;
    }
    // Everyone who may win has won; the others stay in the list.
    TakeOut(list, places, outcome_.winners);
    ShowNow();
    state_.currentPrize.clear();
    return true;
}

bool RosterDraw::PrizeStep(const Text& awarded)
{
    TextList& prizes = state_.prizeList;
    if (prizes.size() == 1) {
        nameButtonEnabled_ = false;
        label_ = G("奖品全部抽取完毕，再次回来！");
        return true;
    }
    if (awarded.isEmpty())
        return false;
    const qsizetype at = prizes.indexOf(awarded);
    if (at >= 0) {
        prizes.removeAt(at);
        outcome_.prizePlace = at;
    }
    return false;
}

void RosterDraw::ReturnPrize(const Text& prize, qsizetype at)
{
    TextList& prizes = state_.prizeList;
    if (at >= 0 && !prize.isEmpty())
        prizes.insert(std::min(at, prizes.size()), prize);
    nameButtonEnabled_ = true;
    view_->Changed();
}

void RosterDraw::StopDraw(const Text& countText)
{
    // Stop means stop: nothing rolls from here on, whatever is asked below.
    const bool wasDrawing = rolling_;
    const bool prizeWasRolling = prizeRolling_;
    const int redrawCount = redrawCount_;
    redrawCount_ = 0;
    rolling_ = false;
    prizeRolling_ = false;
    stopEnabled_ = false;
    // The roll is over: the pool lets go of the entries it shares with the
    // list, so taking a winner out of a long list does not copy it first.
    state_.roster.drawPool = TextList();
    if (!wasDrawing) {
        // "停止" with no draw under way: nobody is drawn, the prize is kept.
        Say(G("还没有开始抽奖，无人可抽！\r\n请先点【号码抽奖】或【姓名抽奖】开始抽奖。"));
        StopSound();
        view_->Changed();
        return;
    }
    ProgramState& state = state_;
    outcome_ = StopOutcome();
    outcome_.kind = DrawKind::Roster;
    outcome_.mode = state.roster.drawMode == 1 ? RosterMode::Number : RosterMode::Name;
    outcome_.prizeSource = redrawCount > 0 ? StopOutcome::PrizeSource::Redraw
        : planned()                        ? StopOutcome::PrizeSource::Plan
        : prizeWasRolling                  ? StopOutcome::PrizeSource::Rolled
        : noPicture_                       ? StopOutcome::PrizeSource::None
                                           : StopOutcome::PrizeSource::Fixed;
    if (redrawCount > 0)
        state.currentPrize = redrawPrize_;
    // A rolled prize is drawn from the whole prize list at the stop, like
    // the winner, and the picture shows it.
    if (prizeWasRolling && !state.prizeList.isEmpty() && EligibleCount() > 0) {
        state.currentPrize = At(state.prizeList, random_->Int(1, int(state.prizeList.size())));
        ShowPicture(RosterPicture::Prize, state.currentPrize);
    }
    // The prize of this stop, kept for the prize step even when the stop
    // empties the prize (list drawn out).
    const Text awarded = state.currentPrize;
    // A redraw gives as many winners as were absent, whatever the box says.
    const int count = redrawCount > 0 ? redrawCount : planned() ? planCount_ : TextToInteger(countText);
    outcome_.count = count;
    outcome_.prize = awarded;
    outcome_.level = planLevel_;
    outcome_.round = planRound_;
    // Counts of 1 or less (empty and non-numeric text read as 0) are single stops.
    // A round of the plan with nobody left to draw draws nobody.
    const bool anybody = planned() && count < 1 ? false : count <= 1 ? SingleStop() : MultipleStop(count);
    // A stop without a winner awards nothing, so it keeps its prize; a
    // redraw's prize left the list with the stop it completes.
    // A plan's prize is the round's, not one of the prize list.
    const bool prizesOut = anybody && redrawCount == 0 && !planned() && PrizeStep(awarded);
    if (!anybody)
        outcome_.winners.clear();
    AddPeopleFields();
    outcome_.when = CurrentServices().clock->Now();
    outcome_.lines = RosterStopLines(outcome_.winners, awarded, planLevel_);
    // The view journals the stop before its lines show; the messages come
    // after, over the recorded winners.
    view_->Stopped(outcome_);
    AddResults(outcome_.lines);
    if (outcome_.allDrawn)
        Say(narrowed() ? G("本轮可中奖的人员全部抽取完毕！恭喜中奖人员！") : G("所有人员全部抽取完毕！恭喜中奖人员！"));
    if (prizesOut)
        Say(G("奖品已全部抽取完毕，谢谢参与！"), 0, G("温馨提示"));
    StopSound();
    if (anybody)
        PlayWave(stopSound_);
    view_->Changed();
}

void RosterDraw::Forfeit(const StopOutcome& forfeit)
{
    // The places given back belong to the plan's round of the stop before.
    StopOutcome given = forfeit;
    if (given.round == 0) {
        given.round = outcome_.round;
        given.level = outcome_.level;
    }
    view_->Stopped(given);
    AddResults(given.lines);
}

void RosterDraw::ChooseFixedPrize(const Text& item)
{
    comboText_ = item;
    state_.currentPrize = item;
    ShowPicture(RosterPicture::Prize, item);
    view_->Changed();
}

void RosterDraw::ToggleFixedPrize(bool checked)
{
    fixedPrize_ = checked;
    const TextList& fixed = state_.roster.fixedPrizeList;
    if (checked && !fixed.isEmpty()) {
        // The box lists the fixed prizes once, however often it is ticked.
        comboItems_ = fixed;
        if (!comboText_.isEmpty() && !comboItems_.contains(comboText_))
            comboText_.clear();
        comboVisible_ = true;
    } else {
        comboVisible_ = false;
    }
    view_->Changed();
}

void RosterDraw::ToggleNoPicture(bool checked)
{
    noPicture_ = checked;
    if (!fixedPrize_)
        comboVisible_ = false;
    view_->Changed();
}

void RosterDraw::Close()
{
    rolling_ = false;
    prizeRolling_ = false;
    stopEnabled_ = false;
    view_->Changed();
}

} // namespace xl
