#include "roster/roster_draw.h"

#include "data/checkin.h"
#include "data/draw_hold.h"
#include "data/list_file.h"
#include "data/paths.h"
#include "data/winners.h"
#include "roster/earlier_winners.h"
#include "roster/plan_progress.h"
#include "roster/plan_run.h"
#include "roster/remaining_entries.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/random.h"
#include "runtime/seeded_random.h"
#include "runtime/timetext.h"
#include "runtime/working_set.h"

#include <QFileInfo>

#include <algorithm>

namespace xl {

namespace {

// A list file's entries, blanks removed; `told` gets what to tell of the
// lines left out (empty: none).
TextList ReadList(const char* utf8File, QString* sha256Hex, Text* told)
{
    const QString path = RunPathU8(utf8File);
    ListFileRead read = LoadListFile(path, sha256Hex);
    *told = RefusedEntriesMessage(path, read);
    RemoveBlankEntries(read.entries);
    return std::move(read.entries);
}

// What a stop says when nobody can be drawn.
Text NobodyLeft(bool narrowed, bool numbers)
{
    return narrowed ? G("本轮可中奖的人员中没有可抽取的人，无人可抽！")
        : numbers   ? G("号码名单中没有可抽取的号码，无人可抽！")
                    : G("姓名名单中没有可抽取的姓名，无人可抽！");
}

// Moves the entries at `places` (1-based) out of `list` onto `winners`, in
// the order of `places`; the others keep their order, and so do the
// persons of `persons` when it is the people list's. One pass: the list
// usually shares its entries with the draw pool, so a fresh list costs no
// more than the copy an in-place removal would make first.
void TakeOut(TextList& list, QList<qsizetype>* persons, const std::vector<qsizetype>& places)
{
    if (places.size() == 1) {
        // One winner: removed in place, no second list made.
        list.removeAt(places.front() - 1);
        if (persons)
            persons->removeAt(places.front() - 1);
        return;
    }
    std::vector<char> won(static_cast<size_t>(list.size()), 0);
    for (qsizetype at : places)
        won[static_cast<size_t>(at - 1)] = 1;
    TextList kept;
    kept.reserve(list.size() - qsizetype(places.size()));
    QList<qsizetype> keptPersons;
    if (persons)
        keptPersons.reserve(kept.capacity());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (won[static_cast<size_t>(i)])
            continue;
        kept.append(list.at(i));
        if (persons)
            keptPersons.append(persons->at(i));
    }
    list = std::move(kept);
    if (persons)
        *persons = std::move(keptPersons);
}

// The list a live stop draws from.
class ListPool final : public RosterPool {
public:
    ListPool(const TextList& list, const QList<qsizetype>* persons, const QList<Person>* everyone)
        : list_(list), persons_(persons)
    {
        people = everyone;
    }
    qsizetype size() const override { return list_.size(); }
    Text Entry(qsizetype k) const override { return list_.at(k - 1); }
    qsizetype PersonAt(qsizetype k) const override
    {
        return persons_ && k - 1 < persons_->size() ? persons_->at(k - 1) : -1;
    }

private:
    const TextList& list_;
    const QList<qsizetype>* persons_;
};

} // namespace

RosterDraw::RosterDraw(ProgramState& state, RosterView* view) : state_(state), view_(view)
{
    connect(&music_, &DrawMusic::fellBack, this, &DrawModel::note);
}

RosterDraw::~RosterDraw() = default;

QString RosterDraw::PrizePicturePath(const Text& prize)
{
    return PicturePath(datafile::kWheelPrizeFolder, prize, ".png");
}

void RosterDraw::Open()
{
    ShowPicture(RosterPicture::Welcome);
    RosterState& roster = state_.roster;
    // Lines left out of a list are told through the view, list by list.
    const auto tell = [this](const Text& told) {
        if (!told.isEmpty())
            view_->Ask(told, 0, G(kRefusedEntriesTitle));
    };
    Text told;
    roster.nameList = ReadList(datafile::kNameList, &roster.nameListSha256, &told);
    tell(told);
    roster.numberList = ReadList(datafile::kNumberList, &roster.numberListSha256, &told);
    tell(told);
    // The fixed prizes keep their blank entries.
    const QString fixedPath = RunPathU8(datafile::kFixedPrizeList);
    ListFileRead fixedRead = LoadListFile(fixedPath);
    tell(RefusedEntriesMessage(fixedPath, fixedRead));
    TextList fixed = std::move(fixedRead.entries);
    if (!fixed.isEmpty())
        roster.fixedPrizeList = std::move(fixed);
    // The people list, with the digest of the bytes it was read from.
    const QString peoplePath = RunPathU8(datafile::kPeopleList);
    const Bytes peopleBytes = ReadFileBytes(peoplePath);
    PeopleRead people = PeopleFromBytes(peopleBytes);
    peopleProblem_ = people.problem;
    roster.people = std::move(people.people);
    roster.peopleSha256 = roster.people.isEmpty() ? QString() : Sha256Hex(peopleBytes);
    roster.peopleWeighted = people.weighted && !roster.people.isEmpty();
    roster.peopleWeightsSha256 = roster.peopleWeighted ? PeopleWeightsSha256(roster.people) : QString();
    pool_.byWeight = pool_.byWeight && roster.peopleWeighted;
    pool_.weightsSha256 = roster.peopleWeightsSha256;
    roster.peopleList = ShownNames(roster.people);
    roster.peoplePlaces.clear();
    roster.peoplePlaces.reserve(roster.people.size());
    for (qsizetype i = 0; i < roster.people.size(); ++i)
        roster.peoplePlaces.append(i);
    checkIns_ = roster.people.isEmpty() ? nullptr : std::make_unique<CheckInStore>(roster.people);
    checkInSize_ = -1;
    checkInProblems_.clear();
    roster.fromPeople = roster.fromPeople && !roster.people.isEmpty();
    emit timerChanged(kTrimTimer, kTrimMs);
    view_->Changed();
    music_.Play(DrawCue::RosterOpening);
}

void RosterDraw::SetRolling(bool on)
{
    if (on == rolling_)
        return;
    rolling_ = on;
    emit timerChanged(kRollTimer, on ? kRollMs : 0);
}

void RosterDraw::SetPrizeRolling(bool on)
{
    if (on == prizeRolling_)
        return;
    prizeRolling_ = on;
    emit timerChanged(kPrizeTimer, on ? kPrizeMs : 0);
}

void RosterDraw::Tick(int timer)
{
    switch (timer) {
    case kRollTimer: RollTick(); break;
    case kPrizeTimer: PrizeRollTick(); break;
    case kTrimTimer: TrimWorkingSet(); break;
    default: break;
    }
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

void RosterDraw::UsePresent(bool on)
{
    usePresent_ = on && checkIns_;
    if (!usePresent_)
        SetPresence(false);
    ReadPresence();
}

void RosterDraw::UseWeights(bool on)
{
    pool_.byWeight = on && state_.roster.peopleWeighted;
    pool_.weightsSha256 = state_.roster.peopleWeightsSha256;
    view_->Changed();
}

bool RosterDraw::weighted() const
{
    const RosterState& roster = state_.roster;
    return pool_.byWeight && roster.fromPeople && (rolling_ ? roster.drawMode == 0 : keyMode_ == RosterMode::Name);
}

qsizetype RosterDraw::CheckedIn()
{
    if (!checkIns_)
        return 0;
    const Bytes bytes = ReadFileBytes(RunPathU8(datafile::kCheckInLog));
    checkInProblems_ = checkIns_->Load(bytes.left(CheckInStore::CompleteSize(bytes)));
    return checkIns_->PresentCount();
}

void RosterDraw::ReadPresence()
{
    if (!usePresent_ || !checkIns_)
        return;
    const QFileInfo info(RunPathU8(datafile::kCheckInLog));
    if (pool_.presentOnly && checkInSize_ >= 0 && info.size() == checkInSize_ && info.lastModified() == checkInTime_)
        return;
    checkInSize_ = info.size();
    checkInTime_ = info.lastModified();
    // Only the complete lines: a check-in being written as the draw stops
    // counts from the next stop on.
    const Bytes bytes = ReadFileBytes(info.filePath());
    const Bytes lines = bytes.left(CheckInStore::CompleteSize(bytes));
    checkInProblems_ = checkIns_->Load(lines);
    std::vector<bool> present(size_t(checkIns_->People().size()));
    for (qsizetype i = 0; i < checkIns_->People().size(); ++i)
        present[size_t(i)] = checkIns_->IsPresent(i);
    SetPresence(true, std::move(present), lines.size(), Sha256Hex(lines));
}

RosterStopRequest RosterDraw::Request(int count, StopOutcome::PrizeSource source) const
{
    const RosterState& roster = state_.roster;
    RosterStopRequest request;
    request.mode = roster.drawMode == 1 ? RosterMode::Number : RosterMode::Name;
    request.fromPeople = request.mode == RosterMode::Name && roster.fromPeople;
    request.count = count;
    request.prizeSource = source;
    request.prizes = &state_.prizeList;
    request.round = planned() ? planRound_ : 0;
    request.level = planLevel_;
    if (request.fromPeople)
        request.who = pool_;
    return request;
}

bool RosterDraw::narrowed() const
{
    return RosterStopNarrowed(Request(0, StopOutcome::PrizeSource::None));
}

qsizetype RosterDraw::EligibleCount() const
{
    const RosterState& roster = state_.roster;
    const bool people = roster.drawMode == 0 && roster.fromPeople;
    const ListPool pool(CurrentList(), people ? &roster.peoplePlaces : nullptr, &roster.people);
    return RosterEligibleCount(pool, Request(0, StopOutcome::PrizeSource::None));
}

void RosterDraw::SetGroups(const GroupRule& groups)
{
    chosenGroups_ = groups;
    if (!planned())
        pool_.groups = groups;
}

qsizetype RosterDraw::PeoplePoolSize(const GroupRule& groups) const
{
    const RosterState& roster = state_.roster;
    RosterStopRequest request;
    request.fromPeople = true;
    request.who = pool_;
    request.who.groups = groups;
    const ListPool pool(roster.peopleList, &roster.peoplePlaces, &roster.people);
    return RosterEligibleCount(pool, request);
}

qsizetype RosterDraw::PeoplePoolSizeWithout(const GroupRule& groups, const QSet<Text>& out) const
{
    if (out.isEmpty())
        return PeoplePoolSize(groups);
    const RosterState& roster = state_.roster;
    TextList left;
    QList<qsizetype> places;
    left.reserve(roster.peopleList.size());
    places.reserve(roster.peopleList.size());
    for (qsizetype i = 0; i < roster.peopleList.size(); ++i) {
        if (out.contains(roster.peopleList[i]))
            continue;
        left.append(roster.peopleList[i]);
        places.append(roster.peoplePlaces.value(i, -1));
    }
    RosterStopRequest request;
    request.fromPeople = true;
    request.who = pool_;
    request.who.groups = groups;
    const ListPool pool(left, &places, &roster.people);
    return RosterEligibleCount(pool, request);
}

LeftOutEntries RosterDraw::LeaveOut(const char* role, const QSet<Text>& winners)
{
    RosterState& roster = state_.roster;
    const QByteArray name(role);
    const bool people = name == "people";
    TextList& list = people ? roster.peopleList : name == "numbers" ? roster.numberList : roster.nameList;
    const LeftOutEntries out = LeaveOutWinners(list, winners);
    if (people && !out.places.empty()) {
        QList<qsizetype> kept;
        kept.reserve(roster.peoplePlaces.size());
        size_t next = 0;
        for (qsizetype i = 0; i < roster.peoplePlaces.size(); ++i) {
            if (next < out.places.size() && out.places[next] == i + 1) {
                ++next;
                continue;
            }
            kept.append(roster.peoplePlaces[i]);
        }
        roster.peoplePlaces = std::move(kept);
    }
    changes_.LeftOut(role, out);
    return out;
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
        const ListPool all(roster.drawPool, &roster.peoplePlaces, &roster.people);
        TextList pool;
        for (qsizetype at : RosterEligible(all, Request(0, StopOutcome::PrizeSource::None)))
            pool.append(At(roster.drawPool, at));
        roster.drawPool = std::move(pool);
    }
    stopEnabled_ = true;
    static const Text numberCaption = G("号码： ");
    static const Text nameCaption = G("姓名： ");
    caption_ = mode == RosterMode::Number ? numberCaption : nameCaption;
    StopSound();
    ShowPicture(RosterPicture::Empty);
    SetRolling(true);
    if (planned()) {
        SetPrizeRolling(false);
        state_.currentPrize = planPrize_;
        if (!planPrize_.isEmpty())
            ShowPicture(RosterPicture::Prize, planPrize_);
    } else if (noPicture_) {
        SetPrizeRolling(false);
        state_.currentPrize.clear();
    } else if (fixedPrize_) {
        SetPrizeRolling(false);
        // The prize is the item on show in the fixed-prize box, never one
        // left over from an earlier rolled draw.
        state_.currentPrize = comboText_;
        if (!comboText_.isEmpty())
            ShowPicture(RosterPicture::Prize, comboText_);
    } else {
        SetPrizeRolling(true);
        // A stop before the first prize tick must not award the prize of the
        // previous stop again.
        state_.currentPrize.clear();
    }
    music_.Play(DrawCue::RosterRoll, planned() ? planLevel_ : Text());
    view_->Changed();
}

void RosterDraw::SetPlanned(const Text& level, int round, const Text& prize, int count, const GroupRule& groups)
{
    planLevel_ = level;
    planRound_ = level.isEmpty() ? 0 : round;
    planPrize_ = level.isEmpty() ? Text() : prize;
    planCount_ = std::max(0, count);
    planGroups_ = level.isEmpty() ? GroupRule() : groups;
    pool_.groups = level.isEmpty() ? chosenGroups_ : planGroups_;
}

bool RosterDraw::PrepareRound(RosterMode mode, const std::function<void()>& leaveOut)
{
    if (!plan_ || plan_->empty()) {
        SetPlanned({}, 0, {}, 0);
        return true;
    }
    PlanRun& run = *plan_;
    if (run.allFinished()) {
        Say(G("抽奖计划的奖项已全部抽完。\r\n如需继续抽奖，请取消勾选“按计划抽奖”。"), 0, G("温馨提示："));
        return false;
    }
    if (run.finished(run.current())) {
        Say(run.round().level + G(" 已抽完，请按 ↓ 进入下一轮。"), 0, G("温馨提示："));
        return false;
    }
    if (run.round().excludeWinners && leaveOut)
        leaveOut();
    const RosterState& roster = state_.roster;
    // From the people list, those of the round's groups (and present) count.
    const GroupRule groups = GroupRule::Parse(run.round().groups);
    const qsizetype eligible = mode == RosterMode::Number ? roster.numberList.size()
        : fromPeople()                                    ? PeoplePoolSize(groups)
                                                          : roster.nameList.size();
    if (const Text shortfall = run.ShortfallToTell(eligible); !shortfall.isEmpty())
        Say(shortfall, 0, G("温馨提示："));
    const int count = run.NextCount(eligible);
    if (count < 1) {
        Say(run.round().level + G(" 没有可抽取的人了。"), 0, G("温馨提示："));
        return false;
    }
    run.ClearAnnouncement();
    SetPlanned(run.round().level, run.current() + 1, run.round().prize, count, groups);
    return true;
}

void RosterDraw::Start(RosterMode mode)
{
    // Another laptop draws this evening now (备用电脑): none starts here.
    if (!DrawHold().isEmpty()) {
        emit note(FromGbk(DrawHold()));
        return;
    }
    if (mode == RosterMode::Name && !nameButtonEnabled_)
        return;
    if (!MayDraw())
        return;
    // Who is present first: the plan's round counts them.
    ReadPresence();
    if (!view_->Starting(mode))
        return;
    StartDraw(mode);
    keyMode_ = mode;
}

void RosterDraw::Stop(const Text& countText)
{
    if (!stopEnabled_ || !MayDraw())
        return;
    // Both rolls stand before anything else, so no tick can change the
    // label or the picture while a message of the stop is open.
    emit timerChanged(kRollTimer, 0);
    emit timerChanged(kPrizeTimer, 0);
    view_->Stopping();
    // Who is present is read at each stop: check-ins go on all evening.
    ReadPresence();
    StopDraw(countText);
}

bool RosterDraw::Step()
{
    if (stopEnabled_) {
        Stop();
        return true;
    }
    Start(keyMode_);
    return rolling_;
}

void RosterDraw::StartRedraw(RosterMode mode, int count, const Text& prize)
{
    StartDraw(mode);
    redrawCount_ = std::max(1, count);
    redrawPrize_ = prize;
    // The prize is known: it does not roll.
    SetPrizeRolling(false);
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
    label_ = labelEntry_ = At(roster.drawPool, roster.rollIndex);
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

int RosterDraw::Say(const Text& text, int buttons, const Text& title)
{
    ShowNow();
    return view_->Ask(text, buttons, title);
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
    SetRolling(false);
    SetPrizeRolling(false);
    stopEnabled_ = false;
    // The roll is over: the pool lets go of the entries it shares with the
    // list, so taking a winner out of a long list does not copy it first.
    state_.roster.drawPool = TextList();
    if (!wasDrawing) {
        // "停止" with no draw under way: nobody is drawn, the prize is kept.
        Nobody(G("还没有开始抽奖，无人可抽！\r\n请先点【号码抽奖】或【姓名抽奖】开始抽奖。"));
        return;
    }
    ProgramState& state = state_;
    RosterState& roster = state.roster;
    const StopOutcome::PrizeSource source = redrawCount > 0 ? StopOutcome::PrizeSource::Redraw
        : planned()                                         ? StopOutcome::PrizeSource::Plan
        : prizeWasRolling                                   ? StopOutcome::PrizeSource::Rolled
        : noPicture_                                        ? StopOutcome::PrizeSource::None
                                                            : StopOutcome::PrizeSource::Fixed;
    // A redraw gives as many winners as were absent, whatever the box says.
    const int count = redrawCount > 0 ? redrawCount : planned() ? planCount_ : TextToInteger(countText);
    RosterStopRequest request = Request(count, source);
    request.prize = redrawCount > 0                 ? redrawPrize_
        : planned()                                 ? planPrize_
        : source == StopOutcome::PrizeSource::Fixed ? state.currentPrize
                                                    : Text();
    const bool numbers = request.mode == RosterMode::Number;
    TextList& list = CurrentList();
    QList<qsizetype>* persons = request.fromPeople ? &roster.peoplePlaces : nullptr;
    const ListPool pool(list, persons, &roster.people);
    const qsizetype eligible = RosterEligibleCount(pool, request);
    const bool narrow = RosterStopNarrowed(request);
    // Counts of 1 or less (empty and non-numeric text read as 0) are single
    // stops; asked for at least as many as may win, the organiser says
    // whether to draw them all (a round of the plan was told so before it
    // started: it draws whoever there is).
    if (planned() && count < 1) {
        Nobody({});
        return;
    }
    if (eligible < 1) {
        Nobody(NobodyLeft(narrow, numbers));
        return;
    }
    // Asked only off the plan: nothing of the view is held for the stop.
    if (count > 1 && count >= eligible && !planned()
        && Say(G("剩余人员小于设定人次，是否将剩余人员一次性抽取？"), 1) != 0) {
        Nobody({});
        return;
    }
    request.allOnRequest = true;
    request.changes = changes_.Into(QJsonObject());
    if (plan_)
        request.planSkipped = plan_->TakeSkipped();
    const RosterStopDecision decision = DecideRosterStop(pool, request, *random_);
    outcome_ = decision.outcome;
    outcome_.when = CurrentServices().clock->Now();
    if (decision.prizeRolled) {
        state.currentPrize = outcome_.prize;
        ShowPicture(RosterPicture::Prize, outcome_.prize);
    } else if (redrawCount > 0) {
        state.currentPrize = redrawPrize_;
    }
    TakeOut(list, persons, decision.taken);
    if (decision.taken.size() == 1 && !outcome_.allDrawn) {
        // The label shows the one winner.
        label_ = labelEntry_ = outcome_.winners.first();
    } else {
        // The display names none of this stop's winners: say how many won
        // instead of leaving an entry on show that may not have won.
        label_ = G("本轮共抽出 ") + IntegerToText(qint64(decision.taken.size())) + G(" 人，恭喜中奖！");
    }
    if (outcome_.allDrawn)
        state.currentPrize.clear();
    ShowNow();
    if (count <= 1 && list.isEmpty()) {
        // The last entry has won: it leaves the list like every other
        // winner, so it cannot win a second time.
        label_ = numbers ? G("号码已抽取完毕，再次回来！") : G("姓名已抽取完毕，再次回来！");
        state.currentPrize.clear();
    }
    if (decision.prizesOut) {
        nameButtonEnabled_ = false;
        label_ = G("奖品全部抽取完毕，再次回来！");
    } else if (outcome_.prizePlace >= 0) {
        state.prizeList.removeAt(outcome_.prizePlace);
    }
    // The winners count for the plan's round; the session journals and
    // records the stop before its lines show; the messages come after, over
    // the recorded winners.
    if (plan_)
        plan_->Stopped(outcome_);
    // The event this stop belongs to holds past midnight.
    KeepEvent();
    // With the places another copy of the program gave meanwhile.
    emit stopped({.outcome = outcome_,
                  .entry = plan_ ? WithPlanElsewhere(decision.entry, plan_->TakeElsewhere()) : decision.entry});
    view_->StopOver();
    AddResults(outcome_.lines);
    if (outcome_.allDrawn)
        Say(narrow ? G("本轮可中奖的人员全部抽取完毕！恭喜中奖人员！") : G("所有人员全部抽取完毕！恭喜中奖人员！"));
    if (decision.prizesOut)
        Say(G("奖品已全部抽取完毕，谢谢参与！"), 0, G("温馨提示"));
    StopSound();
    // The round drawn (the plan may have moved on to the next by now).
    music_.Play(DrawCue::RosterStop, outcome_.round > 0 ? outcome_.level : Text());
    view_->Changed();
}

void RosterDraw::Nobody(const Text& why)
{
    // Nobody drawn: no stop. The results, the journal and the record stay
    // as they were, and the changes of the lists wait for the next stop.
    // The stop is over before it says why, so that nothing the view holds
    // for it waits on the organiser.
    view_->StopOver();
    if (!why.isEmpty())
        Say(why);
    StopSound();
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
    if (plan_)
        plan_->Stopped(given);
    KeepEvent();
    // The changes noted with it are kept with the opening until the next
    // stop's entry carries them.
    emit stopped({.outcome = given, .entry = {}, .pending = changes_.Pending()});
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
    SetRolling(false);
    SetPrizeRolling(false);
    emit timerChanged(kTrimTimer, 0);
    stopEnabled_ = false;
    view_->Changed();
}

} // namespace xl
