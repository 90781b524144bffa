#include "roster/roster_record.h"

#include "data/checkin.h"
#include "data/paths.h"
#include "roster/plan_progress.h"
#include "roster/plan_record.h"
#include "roster/remaining_entries.h"
#include "roster/roster_lines.h"
#include "roster/roster_stop.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/seeded_random.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace xl {

namespace {

// Stop times are compared as times (an invalid one, from a stop without a
// time, counts as any time).
QDateTime StopTime(const QString& time)
{
    return QDateTime::fromString(time, Qt::ISODate);
}

// The winners of the roster openings of a record, indexed once. An opening
// may leave out a winner of another opening saved before it in the file
// (its winners were there before this one began, even when the clock was
// set back in between), or of any opening that drew it no later than the
// draw at hand. For each winner the index keeps the first two openings of
// the file that drew it, and the two openings that drew it earliest.
class RecordedWinners {
public:
    explicit RecordedWinners(const QJsonArray& openings)
    {
        for (qsizetype o = 0; o < openings.size(); ++o) {
            const QJsonObject opening = openings[o].toObject();
            if (opening.value("kind").toString() != QLatin1String("roster"))
                continue;
            for (const QJsonValue& stop : opening.value("stops").toArray()) {
                const QDateTime time = StopTime(stop.toObject().value("time").toString());
                for (const QJsonValue& winner : stop.toObject().value("winners").toArray())
                    Add(FromRecordText(winner.toString()), time, o);
            }
        }
    }

    // Drawn in an opening other than `opening` that was saved before it, or
    // that drew it no later than `time`.
    bool DrawnElsewhere(const Text& text, const QString& time, qsizetype opening) const
    {
        const auto it = first_.constFind(text);
        if (it == first_.constEnd())
            return false;
        const qsizetype saved = it->inFile[0] != opening ? it->inFile[0] : it->inFile[1];
        if (saved >= 0 && saved < opening)
            return true;
        const int k = it->opening[0] != opening ? 0 : 1;
        if (it->opening[k] < 0)
            return false;
        const QDateTime when = StopTime(time);
        return !when.isValid() || !it->time[k].isValid() || it->time[k] <= when;
    }

private:
    struct Drawn {
        qsizetype inFile[2] = {-1, -1}; // the first two openings in the file that drew it
        QDateTime time[2];
        qsizetype opening[2] = {-1, -1}; // two different openings, the first drawing it first
    };
    // An invalid time counts as any time, so as the earliest.
    static bool Before(const QDateTime& a, const QDateTime& b)
    {
        if (!a.isValid())
            return b.isValid();
        return b.isValid() && a < b;
    }
    void Add(const Text& text, const QDateTime& time, qsizetype opening)
    {
        Drawn& d = first_[text];
        if (d.inFile[0] < 0)
            d.inFile[0] = opening;
        else if (d.inFile[0] != opening && d.inFile[1] < 0)
            d.inFile[1] = opening;
        if (d.opening[0] == opening || d.opening[0] < 0) {
            if (d.opening[0] < 0 || Before(time, d.time[0]))
                d.time[0] = time;
            d.opening[0] = opening;
        } else if (d.opening[1] == opening || d.opening[1] < 0) {
            if (d.opening[1] < 0 || Before(time, d.time[1]))
                d.time[1] = time;
            d.opening[1] = opening;
        } else if (Before(time, d.time[1])) {
            d.time[1] = time;
            d.opening[1] = opening;
        }
        if (d.opening[1] >= 0 && Before(d.time[1], d.time[0])) {
            std::swap(d.time[0], d.time[1]);
            std::swap(d.opening[0], d.opening[1]);
        }
    }
    QHash<Text, Drawn> first_;
};

bool IsRosterMode(const QJsonValue& v)
{
    return v == QLatin1String("name") || v == QLatin1String("number");
}
bool IsPrizeMode(const QJsonValue& v)
{
    return v == QLatin1String("rolled") || v == QLatin1String("fixed") || v == QLatin1String("none")
        || v == QLatin1String("redraw") || v == QLatin1String("plan");
}

// The list a replayed stop draws from: the entries left of the opening's
// list, by their places in it.
class ReplayPool final : public RosterPool {
public:
    ReplayPool(const RemainingEntries& left, const ListFound& list, bool persons, const QList<Person>* everyone)
        : left_(left), list_(list), persons_(persons)
    {
        people = persons ? everyone : nullptr;
    }
    qsizetype size() const override { return left_.size(); }
    Text Entry(qsizetype k) const override { return list_.known ? At(list_.entries, left_.Find(k)) : Text(); }
    qsizetype PersonAt(qsizetype k) const override { return persons_ ? left_.Find(k) - 1 : -1; }

private:
    const RemainingEntries& left_;
    const ListFound& list_;
    bool persons_;
};

class RosterReplay final : public OpeningReplay {
public:
    // `earlier` holds the winners of every roster opening of the record, this
    // one (`index`) among them.
    RosterReplay(const QJsonObject& opening, qsizetype index, RecordForm form, const RecordLists& lists,
                 const RecordedWinners& earlier, const QJsonArray& openings)
        : openingLists_(opening), openings_(openings), earlier_(&earlier), index_(index), form_(form)
    {
        // The event the opening belongs to: when it began, and the records
        // of its earlier days (their winners and plan places count).
        if (!ListByRole(opening, "event").isEmpty()) {
            const ListFound event = FindList(opening, "event", true, lists, true);
            eventStart_ = event.entries.isEmpty()
                ? QDateTime()
                : QDateTime::fromString(QString::fromLatin1(event.entries.first()), Qt::ISODate);
            if (!event.problem.isEmpty() || !eventStart_.isValid())
                listProblems_.append(QStringLiteral("记录中的活动开始时间无法读取"));
        }
        if (!ListByRole(opening, "event-records").isEmpty())
            FindEventWinners(opening, lists);
        names_ = FindList(opening, "names", false, lists, true);
        numbers_ = FindList(opening, "numbers", false, lists, true);
        prizes_ = FindList(opening, "prizes", true, lists, true);
        fixedPrizes_ = FindList(opening, "fixed-prizes", true, lists, true);
        if (form == RecordForm::Bound && !fixedPrizes_.problem.isEmpty())
            listProblems_.append(fixedPrizes_.problem);
        if (!ListByRole(opening, "plan").isEmpty()) {
            const ListFound rounds = FindList(opening, "plan", true, lists, true);
            const PlanRead read = PlanFromItems(rounds.entries);
            if (!rounds.problem.isEmpty())
                listProblems_.append(rounds.problem);
            else if (!read.ok || read.rounds.isEmpty())
                listProblems_.append(QStringLiteral("记录中的抽奖计划无法读取：") + read.problem);
            else
                plan_ = PlanReplay(read.rounds);
            // Where the day stood in the plan at this opening.
            if (plan_.hasPlan() && !ListByRole(opening, "plan-start").isEmpty()) {
                const ListFound given = FindList(opening, "plan-start", true, lists, true);
                const QString problem = given.problem.isEmpty() ? plan_.Start(given.entries) : given.problem;
                if (!problem.isEmpty())
                    listProblems_.append(problem);
            }
            if (plan_.hasPlan()) {
                planRounds_ = read.rounds;
                const TextList given = ListByRole(opening, "plan-start").isEmpty()
                    ? TextList()
                    : FromRecordTexts(ListByRole(opening, "plan-start").value("items").toArray());
                for (qsizetype i = 0; i < planRounds_.size(); ++i)
                    planCounted_.append(i < given.size() ? given[i].toLongLong() : 0);
            }
            if (plan_.hasPlan() && form >= RecordForm::Stops)
                if (const QString problem = PlanStartProblem(opening); !problem.isEmpty())
                    listProblems_.append(problem);
        }
        if (!ListByRole(opening, "people").isEmpty())
            FindPeople(ListByRole(opening, "people"), lists);
        namesLeft_ = RemainingEntries(names_.count);
        numbersLeft_ = RemainingEntries(numbers_.count);
        peopleLeft_ = RemainingEntries(people_.count);
        for (const ListFound* l : {&names_, &numbers_, &prizes_})
            if (!l->problem.isEmpty())
                listProblems_.append(l->problem);
    }

    ReplayedStop Stop(const QJsonObject& stop, RandomSource& random, qsizetype recordedValues,
                      qsizetype recordedWinners) override
    {
        ReplayedStop replayed;
        RosterStop(stop, random, recordedValues, recordedWinners, &replayed.winners, &replayed.prize,
                   &replayed.compareWinners, &replayed.problem);
        return replayed;
    }

    // Version 4: the pool the stop code commits to is the one replayed
    // (`entries` could win).
    QString PoolProblem(const QJsonObject& stop, qsizetype entries) const
    {
        if (form_ < RecordForm::Stops)
            return {};
        const QJsonObject pool = stop.value("pool").toObject();
        if (!stop.contains("pool"))
            return QStringLiteral("记录中没有这一次的抽取范围（本次校验码无从算起）");
        if (pool.value("entries").toDouble(-1) != double(entries))
            return QStringLiteral("抽取范围不符：记录为 %1 人可中奖，应为 %2 人")
                .arg(pool.value("entries").toVariant().toString())
                .arg(entries);
        if (pool.value("sha256").toString() != RosterPoolSha256(stop))
            return QStringLiteral("抽取范围的校验值与这一次记录的名单、部门、签到、排除和重抽不符");
        return {};
    }

    // A redraw after the last stop, which no stop carried.
    QString Pending(const QJsonObject& changes) override
    {
        if (!changes.contains("redraw") || !changes.value("redraw").isObject())
            return QStringLiteral("最后一次之后的弃奖重抽一栏无法读取");
        return ReplayRedraw(changes.value("redraw").toObject());
    }

private:
    // An earlier winner of the day: of an earlier stop of this opening, or
    // drawn no later than `time` in another opening of the record.
    bool EarlierWinner(const Text& text, const QString& time) const
    {
        return ownWinners_.contains(text) || earlier_->DrawnElsewhere(text, time, index_)
            || eventWinners_.contains(text);
    }

    // The winners of the event's earlier days: the records the opening
    // names ("<file name>|<sha256>"), read beside this one; each must be
    // there with the bytes the opening saw.
    void FindEventWinners(const QJsonObject& opening, const RecordLists& lists)
    {
        const ListFound named = FindList(opening, "event-records", true, lists, true);
        if (!named.problem.isEmpty()) {
            listProblems_.append(named.problem);
            return;
        }
        for (const Text& item : named.entries) {
            const qsizetype bar = item.lastIndexOf('|');
            const Text name = bar > 0 ? item.left(bar) : Text();
            const QString shown = FromGbk(name);
            if (name.isEmpty() || !IsSafeFileName(name)) {
                listProblems_.append(QStringLiteral("记录中列出的本次活动此前的记录无法读取"));
                continue;
            }
            const QString path =
                lists.recordFolder.isEmpty() ? QString() : lists.recordFolder + QLatin1Char('/') + shown;
            const QByteArray bytes = path.isEmpty() ? QByteArray() : ReadFileBytes(path);
            if (bytes.isEmpty()) {
                listProblems_.append(
                    QStringLiteral("本次活动此前的记录 %1 不在这份记录旁边，无法核对排除已中奖").arg(shown));
                continue;
            }
            if (Sha256Hex(bytes).toLatin1() != item.mid(bar + 1)) {
                listProblems_.append(QStringLiteral("本次活动此前的记录 %1 与抽奖时不同（被改过）").arg(shown));
                continue;
            }
            const QJsonArray openings = QJsonDocument::fromJson(bytes).object().value("openings").toArray();
            for (const QJsonValue& earlier : openings) {
                if (earlier.toObject().value("kind").toString() != QLatin1String("roster"))
                    continue;
                eventOpenings_.append(earlier);
                for (const QJsonValue& stop : earlier.toObject().value("stops").toArray())
                    for (const QJsonValue& winner : stop.toObject().value("winners").toArray())
                        eventWinners_.insert(FromRecordText(winner.toString()));
            }
        }
    }

    // The places the record's other roster openings gave each round (by
    // PlanRoundKey): `least`, those before this one in the record strictly
    // before `time`, less whatever they gave back (whenever: it may have been
    // seen already); `most`, any of them by `time`.
    void PlacesElsewhere(const QDateTime& time, QHash<Text, qint64>* least, QHash<Text, qint64>* most) const
    {
        // The openings of the event's earlier days' records were all saved
        // before this one opened.
        for (const QJsonValue& earlier : eventOpenings_)
            for (const PlanPlaceChange& change : PlanPlaceChanges(earlier.toObject())) {
                if (eventStart_.isValid() && change.when.isValid() && change.when < eventStart_)
                    continue;
                (*least)[change.round] += change.places;
                (*most)[change.round] += change.places;
            }
        for (qsizetype o = 0; o < openings_.size(); ++o) {
            if (o == index_)
                continue;
            for (const PlanPlaceChange& change : PlanPlaceChanges(openings_[o].toObject())) {
                // An earlier event's places are not this one's.
                if (eventStart_.isValid() && change.when.isValid() && change.when < eventStart_)
                    continue;
                const bool before = time.isValid() && change.when.isValid() && change.when < time;
                const bool byThen = !time.isValid() || !change.when.isValid() || change.when <= time;
                if (o < index_ && (change.places < 0 || before))
                    (*least)[change.round] += change.places;
                if (byThen)
                    (*most)[change.round] += change.places;
            }
        }
    }

    // Where the opening says the day stood in the plan ("plan-start", none:
    // nowhere) against the record's other roster openings: at least what
    // those before it in the record had given before it opened, and no more
    // than what any of them had given by then (two copies drawing at the
    // same time open before each other's saves).
    QString PlanStartProblem(const QJsonObject& opening)
    {
        QHash<Text, qint64> least, most;
        PlacesElsewhere(StopTime(opening.value("opened").toString()), &least, &most);
        const TextList given = ListByRole(opening, "plan-start").isEmpty()
            ? TextList()
            : FromRecordTexts(ListByRole(opening, "plan-start").value("items").toArray());
        for (qsizetype i = 0; i < planRounds_.size(); ++i) {
            const PlanRound& round = planRounds_[i];
            const Text key = PlanRoundKey(round.level, round.prize);
            const qint64 start = i < given.size() ? given[i].toLongLong() : 0;
            const qint64 low = std::clamp<qint64>(least.value(key), 0, round.count);
            const qint64 high = std::clamp<qint64>(most.value(key), 0, round.count);
            if (start < low || start > high)
                return QStringLiteral(
                           "打开时抽奖计划第 %1 轮（%2）记录为已抽 %3 个名额，记录中此前各次打开抽出的是 %4 个")
                    .arg(i + 1)
                    .arg(FromGbk(round.level))
                    .arg(start)
                    .arg(start < low ? low : high);
        }
        return {};
    }

    // "planElsewhere": the places another copy of the program gave the
    // rounds while this opening was open, as it counted them again before
    // the stop. They must be among the places the record's other openings
    // gave by the stop's time; the rounds have as many fewer left.
    QString ReplayElsewhere(const QJsonObject& stop)
    {
        const QJsonArray elsewhere = stop.value("planElsewhere").toArray();
        if (!plan_.hasPlan() || elsewhere.size() != planRounds_.size() || planCounted_.size() != planRounds_.size())
            return QStringLiteral("记录中另一个程序抽出的名额一栏无法读取");
        QHash<Text, qint64> least, most;
        PlacesElsewhere(StopTime(stop.value("time").toString()), &least, &most);
        for (qsizetype i = 0; i < planRounds_.size(); ++i) {
            const PlanRound& round = planRounds_[i];
            const double places = elsewhere[i].toDouble();
            if (!elsewhere[i].isDouble() || places != std::floor(places))
                return QStringLiteral("记录中另一个程序抽出的名额一栏无法读取");
            planCounted_[i] += qint64(places);
            const qint64 high = std::clamp<qint64>(most.value(PlanRoundKey(round.level, round.prize)), 0, round.count);
            if (planCounted_[i] > high)
                return QStringLiteral(
                           "记录为另一个程序抽出了第 %1 轮（%2）的 %3 个名额，记录中其他各次打开此前只抽出 %4 个")
                    .arg(i + 1)
                    .arg(FromGbk(round.level))
                    .arg(planCounted_[i])
                    .arg(high);
            plan_.GivenElsewhere(i, qint64(places));
        }
        return {};
    }

    // The people list of the opening from its file in the lists folder: its
    // digest and size must agree.
    void FindPeople(const QJsonObject& list, const RecordLists& lists)
    {
        const double recorded = list.value("entries").toDouble(-1);
        if (!(recorded >= 0 && recorded <= double(kMaxPeople)) || recorded != double(qint64(recorded))) {
            listProblems_.append(QStringLiteral("记录中人员名单的条目数无效"));
            return;
        }
        people_.count = qsizetype(recorded);
        folder_ = lists.folder;
        const QString file = list.value("file").toString();
        const QString path = ListFilePath(lists.folder, file, &people_.problem);
        if (path.isEmpty()) {
            if (!people_.problem.isEmpty())
                listProblems_.append(people_.problem);
            return;
        }
        const Bytes bytes = ReadFileBytes(path);
        PeopleRead read = PeopleFromBytes(bytes);
        if (Sha256Hex(bytes) != list.value("sha256").toString() || !read.ok || read.people.size() != people_.count) {
            listProblems_.append(
                QStringLiteral("人员名单文件“%1”与记录的校验值不符（文件被改过或不是这次用的名单）").arg(file));
            // A stop drawn by weight can still tell whether the weights changed.
            if (read.ok && read.weighted)
                changedWeightsSha256_ = PeopleWeightsSha256(read.people);
            return;
        }
        people_.entries = ShownNames(read.people);
        people_.known = true;
        peopleWeighted_ = read.weighted;
        weightsSha256_ = read.weighted ? PeopleWeightsSha256(read.people) : QString();
        persons_ = std::move(read.people);
        for (qsizetype i = 0; i < people_.entries.size(); ++i)
            personOf_.insert(people_.entries[i], i);
    }

    // Who was present at a stop drawn only among people checked in: the
    // complete lines of the check-in file the stop read, by their length and
    // digest, replayed from the check-in file in the lists folder. Returns
    // what does not agree.
    QString ReplayCheckIn(const QJsonObject& checkIn, const QString& time)
    {
        const double bytes = checkIn.value("bytes").toDouble(-1);
        const QString sha256 = checkIn.value("sha256").toString();
        if (!(bytes >= 0 && bytes <= double(kMaxReadableFileBytes)) || bytes != std::floor(bytes)
            || !checkIn.value("present").isDouble())
            return QStringLiteral("记录中的签到一栏无法读取");
        if (!people_.known)
            return QStringLiteral("人员名单不在或与记录不符，无法核对签到");
        // The check-in file only grows through the evening: a stop reads at
        // least the lines the stop before read.
        if (form_ >= RecordForm::Stops && qsizetype(bytes) < checkedBytes_)
            return QStringLiteral("这一次读到的签到记录（%1 字节）比上一次（%2 字节）短，签到记录只会增加")
                .arg(qsizetype(bytes))
                .arg(checkedBytes_);
        if (qsizetype(bytes) == checkedBytes_ && sha256 == checkedSha256_)
            return LaterCheckIn(time); // the same check-in lines as the stop before
        if (!checkInRead_) {
            checkInRead_ = true;
            QString problem;
            const QString path = ListFilePath(folder_, ListFileName(datafile::kCheckInLog), &problem);
            checkInBytes_ = path.isEmpty() ? Bytes() : ReadFileBytes(path);
            checkInFound_ = !path.isEmpty();
        }
        if (!checkInFound_)
            return QStringLiteral("名单文件夹中没有签到记录文件“%1”，无法核对签到")
                .arg(ListFileName(datafile::kCheckInLog));
        if (checkInBytes_.size() < qsizetype(bytes) || Sha256Hex(checkInBytes_.left(qsizetype(bytes))) != sha256)
            // The program only appends to it: lines that are no longer what
            // this stop read were rewritten since (Excel saves the whole file).
            return QStringLiteral("签到记录文件与这一次停止时读到的不同：它在这次停止之后被改写过"
                                  "（例如在 Excel 中打开后保存过），或不是这次用的；这一次的签到无法再核对");
        if (!checkIns_)
            checkIns_ = std::make_unique<CheckInStore>(persons_);
        checkIns_->Load(checkInBytes_.left(qsizetype(bytes)));
        present_.assign(size_t(persons_.size()), false);
        for (qsizetype i = 0; i < persons_.size(); ++i)
            present_[size_t(i)] = checkIns_->IsPresent(i);
        if (double(checkIns_->PresentCount()) != checkIn.value("present").toDouble())
            return QStringLiteral("签到人数不符：记录为 %1 人，签到记录中为 %2 人")
                .arg(checkIn.value("present").toVariant().toString())
                .arg(checkIns_->PresentCount());
        checkedBytes_ = qsizetype(bytes);
        checkedSha256_ = sha256;
        return LaterCheckIn(time);
    }

    // A check-in line inside the prefix a stop read that is dated after the
    // stop (version 4): the stop cannot have read it. Lines whose time
    // cannot be read are left to the digest.
    QString LaterCheckIn(const QString& time)
    {
        if (form_ < RecordForm::Stops)
            return {};
        if (checkedBytes_ < datedUpTo_) {
            datedUpTo_ = 0;
            latestCheckIn_ = QDateTime();
        }
        while (datedUpTo_ < checkedBytes_) {
            qsizetype end = checkInBytes_.indexOf('\n', datedUpTo_);
            if (end < 0 || end >= checkedBytes_)
                end = checkedBytes_ - 1;
            const Bytes line = checkInBytes_.mid(datedUpTo_, end + 1 - datedUpTo_);
            datedUpTo_ = end + 1;
            const qsizetype comma = line.indexOf(',');
            const QDateTime at = comma < 0 ? QDateTime()
                                           : QDateTime::fromString(QString::fromLatin1(line.left(comma).trimmed()),
                                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (at.isValid() && (!latestCheckIn_.isValid() || at > latestCheckIn_))
                latestCheckIn_ = at;
        }
        const QDateTime when = StopTime(time);
        if (latestCheckIn_.isValid() && when.isValid() && latestCheckIn_ > when)
            return QStringLiteral("这一次读到的签到记录中有 %1 的一行，晚于这一次抽取的时间 %2（签到记录被改过）")
                .arg(latestCheckIn_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return {};
    }

    // What keeps a stop drawn by weight ("weights") from being replayed
    // with the weights it was drawn with: it must draw from the people list,
    // whose file, as the opening read it, has a 权重 column whose weights
    // have the recorded digest. Empty: nothing.
    QString WeightsProblem(const QJsonObject& weights, bool people) const
    {
        const QString recorded = weights.value("sha256").toString();
        if (!people)
            return QStringLiteral("这一次记录为按权重抽取，但不是从人员名单抽取");
        if (!people_.known) {
            if (!changedWeightsSha256_.isEmpty() && changedWeightsSha256_ != recorded)
                return QStringLiteral("人员名单中的权重与抽奖时不同（名单在抽奖后被改过），按权重抽取的这一次无法核对");
            return QStringLiteral("人员名单不在或与记录不符，无法核对按权重抽取");
        }
        if (!peopleWeighted_)
            return QStringLiteral("这一次记录为按权重抽取，但人员名单没有“权重”一栏");
        if (recorded != weightsSha256_)
            return QStringLiteral("权重的校验值与人员名单中的权重不符");
        return {};
    }

    // Whether the person a shown name stands for may win under `rule` and
    // the presence of the stop.
    QString NotEligible(const Text& winner, const GroupRule& rule, bool presentOnly, bool weighted) const
    {
        const qsizetype person = personOf_.value(winner, -1);
        if (person < 0)
            return QStringLiteral("中奖者“%1”不在人员名单中").arg(FromGbk(winner));
        if (!rule.Allows(persons_[person].group))
            return QStringLiteral("中奖者“%1”（%2）不在本轮可中奖的部门（%3）之内")
                .arg(FromGbk(winner), FromGbk(persons_[person].group), FromGbk(rule.ToText()));
        if (presentOnly && !checkIns_->IsPresent(person))
            return QStringLiteral("中奖者“%1”抽奖时没有签到").arg(FromGbk(winner));
        if (weighted && persons_[person].weight <= 0)
            return QStringLiteral("中奖者“%1”的权重是 0，按权重抽取时不能中奖").arg(FromGbk(winner));
        return {};
    }

    // "弃奖重抽" after the stop before: the prize it took goes back to its
    // place. Returns what does not agree.
    QString ReplayRedraw(const QJsonObject& redraw)
    {
        const TextList absent = FromRecordTexts(redraw.value("absent").toArray());
        // Some or all of the winners of the stop before, each once.
        TextList unmatched = lastWinners_;
        bool among = !absent.isEmpty();
        for (const Text& one : absent)
            among = among && unmatched.removeOne(one);
        if (!among)
            return QStringLiteral("弃奖重抽的未到场者（%1）不是上一次的中奖者").arg(JoinedShort(absent));
        const bool returned = redraw.contains("prize");
        if (!unmatched.isEmpty()) {
            // Only some were absent: the others keep the prize, and the next
            // stop draws as many for it again.
            if (returned)
                return QStringLiteral("弃奖重抽的未到场者（%1）只是上一次中奖者的一部分，奖品不应退回")
                    .arg(JoinedShort(absent));
            pendingRedraw_ = absent.size();
            pendingPrize_ = lastStopPrize_;
            plan_.GiveBack(absent.size());
            lastWinners_.clear();
            lastPrizePlace_ = 0;
            return {};
        }
        const Text prize = FromRecordText(redraw.value("prize").toString());
        const double place = redraw.value("place").toDouble(-1);
        if (returned != (lastPrizePlace_ > 0)
            || (returned && (prize != lastPrizeTaken_ || place != double(lastPrizePlace_))))
            return QStringLiteral("弃奖重抽退回的奖品“%1”（第 %2 位）不是上一次从奖品名单中取出的")
                .arg(FromGbk(prize))
                .arg(redraw.value("place").toVariant().toString());
        if (returned)
            prizes_.entries.insert(std::min(lastPrizePlace_ - 1, prizes_.entries.size()), prize);
        plan_.GiveBack(absent.size());
        lastWinners_.clear();
        lastPrizePlace_ = 0;
        return {};
    }

    // "排除已中奖" before this stop: earlier winners leave their list.
    // Returns what does not agree.
    QString ReplayLeftOut(const QJsonValue& batchValue, const QString& time)
    {
        const QJsonObject batch = batchValue.toObject();
        const QString role = batch.value("list").toString();
        const bool people = role == QLatin1String("people");
        if (role != QLatin1String("names") && role != QLatin1String("numbers") && !people)
            return QStringLiteral("排除已中奖一栏无法读取");
        ListFound& list = people ? people_ : role == QLatin1String("numbers") ? numbers_ : names_;
        RemainingEntries& left = people ? peopleLeft_ : role == QLatin1String("numbers") ? numbersLeft_ : namesLeft_;
        std::vector<qsizetype> places;
        double before = 0;
        for (const QJsonValue& value : batch.value("entries").toArray()) {
            const QJsonArray pair = value.toArray();
            if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isString())
                return QStringLiteral("排除已中奖一栏无法读取");
            const double at = pair[0].toDouble();
            if (!(at > before && at <= double(left.size())) || at != std::floor(at))
                return QStringLiteral("排除已中奖的位置 %1 不在名单剩余的 %2 条之内")
                    .arg(pair[0].toVariant().toString())
                    .arg(left.size());
            before = at;
            const qsizetype place = left.Find(qsizetype(at));
            const Text text = FromRecordText(pair[1].toString());
            if (list.known && At(list.entries, place) != text)
                return QStringLiteral("排除已中奖的第 %1 位是“%2”，记录为“%3”")
                    .arg(qsizetype(at))
                    .arg(FromGbk(At(list.entries, place)), FromGbk(text));
            if (!EarlierWinner(text, time))
                return QStringLiteral("排除的“%1”不是当天此前的中奖者").arg(FromGbk(text));
            places.push_back(place);
        }
        for (qsizetype place : places)
            left.Remove(place);
        return {};
    }

    // `recordedValues` and `recordedWinners` bound the work: a stop that
    // would take more choices or give more winners than its line holds is
    // not replayed.
    void RosterStop(const QJsonObject& stop, RandomSource& random, qsizetype recordedValues, qsizetype recordedWinners,
                    TextList* winners, Text* prize, bool* compareWinners, QString* changeProblem)
    {
        // The changes since the stop before come first, in the order they
        // were made: a redraw right after that stop, then the starts.
        pendingRedraw_ = 0;
        if (stop.contains("redraw"))
            *changeProblem = ReplayRedraw(stop.value("redraw").toObject());
        for (const QJsonValue& batch : stop.value("leftOut").toArray())
            if (changeProblem->isEmpty())
                *changeProblem = ReplayLeftOut(batch, stop.value("time").toString());
        // Places another copy gave meanwhile, then the round of the prize
        // plan it draws for, in the plan's order.
        if (changeProblem->isEmpty() && stop.contains("planElsewhere"))
            *changeProblem = ReplayElsewhere(stop);
        if (changeProblem->isEmpty())
            *changeProblem = plan_.Before(stop);
        lastWinners_ = FromRecordTexts(stop.value("winners").toArray());
        for (const Text& winner : lastWinners_)
            ownWinners_.insert(winner);
        lastPrizePlace_ = 0;
        const bool numbers = stop.value("mode").toString() == QLatin1String("number");
        const bool people = !numbers && stop.value("list") == QLatin1String("people");
        if (people && ListByRole(openingLists_, "people").isEmpty() && changeProblem->isEmpty())
            *changeProblem = QStringLiteral("这一次从人员名单抽取，但这次打开没有人员名单");
        ListFound& list = numbers ? numbers_ : people ? people_ : names_;
        RemainingEntries& left = numbers ? numbersLeft_ : people ? peopleLeft_ : namesLeft_;
        *compareWinners = list.known;
        const QString prizeMode = stop.value("prizeMode").toString();
        const double count = stop.value("count").toDouble();
        // Drawn among some groups or among those present: the pool is the
        // people of the list left who may win, in the list's order.
        const GroupRule rule = GroupRule::Parse(FromRecordText(stop.value("groups").toString()));
        const bool presentOnly = stop.contains("checkIn");
        // Drawn by weight ("weights"): from the people list's weights, as
        // the opening read them.
        const bool weighted = stop.contains("weights");
        if (weighted && changeProblem->isEmpty())
            *changeProblem = WeightsProblem(stop.value("weights").toObject(), people);
        const bool narrow = people && (presentOnly || !rule.everyone() || weighted);
        if (narrow && changeProblem->isEmpty()) {
            if (prizeMode == QLatin1String("plan") && rule.ToText() != GroupRule::Parse(plan_.groups()).ToText())
                *changeProblem = QStringLiteral("可中奖部门“%1”不是本轮计划的“%2”")
                                     .arg(FromGbk(rule.ToText()), FromGbk(plan_.groups()));
            else if (!people_.known)
                *changeProblem = QStringLiteral("人员名单不在或与记录不符，无法核对可中奖的人员");
            else if (presentOnly)
                *changeProblem = ReplayCheckIn(stop.value("checkIn").toObject(), stop.value("time").toString());
            for (const Text& winner : lastWinners_)
                if (changeProblem->isEmpty())
                    *changeProblem = NotEligible(winner, rule, presentOnly, weighted);
        } else if (people && prizeMode == QLatin1String("plan") && !GroupRule::Parse(plan_.groups()).everyone()
                   && changeProblem->isEmpty()) {
            *changeProblem =
                QStringLiteral("本轮计划只许“%1”中奖，这一次却没有按部门抽取").arg(FromGbk(plan_.groups()));
            return;
        }
        if (narrow && !changeProblem->isEmpty()) {
            // This stop cannot be replayed, but its winners left the list:
            // the stops after it are checked with them taken out.
            for (const Text& winner : lastWinners_)
                if (const qsizetype person = personOf_.value(winner, -1); person >= 0 && left.Contains(person + 1))
                    left.Remove(person + 1);
            return;
        }
        const bool redrawStop = prizeMode == QLatin1String("redraw");
        // The absent's places, drawn again for the prize the others kept.
        if (redrawStop && (pendingRedraw_ == 0 || count != double(pendingRedraw_))) {
            if (changeProblem->isEmpty())
                *changeProblem = QStringLiteral("重抽人数不符：记录为 %1 人，未到场的是 %2 人")
                                     .arg(stop.value("count").toVariant().toString())
                                     .arg(pendingRedraw_);
            return;
        }
        // The stop as the draw asked the stop rule for it.
        RosterStopRequest request;
        request.mode = numbers ? RosterMode::Number : RosterMode::Name;
        request.fromPeople = people;
        request.count = int(std::clamp(count, 0.0, double(std::numeric_limits<int>::max())));
        request.prizeSource = redrawStop           ? StopOutcome::PrizeSource::Redraw
            : prizeMode == QLatin1String("plan")   ? StopOutcome::PrizeSource::Plan
            : prizeMode == QLatin1String("rolled") ? StopOutcome::PrizeSource::Rolled
            : prizeMode == QLatin1String("fixed")  ? StopOutcome::PrizeSource::Fixed
                                                   : StopOutcome::PrizeSource::None;
        request.prize = redrawStop                                   ? pendingPrize_
            : request.prizeSource == StopOutcome::PrizeSource::Plan  ? plan_.prize()
            : request.prizeSource == StopOutcome::PrizeSource::Fixed ? FromRecordText(stop.value("prize").toString())
                                                                     : Text();
        request.prizes = &prizes_.entries;
        request.allOnRequest = stop.value("allDrawn").toBool();
        request.who.groups = rule;
        request.who.presentOnly = presentOnly;
        if (narrow && presentOnly)
            request.who.present = present_;
        request.who.byWeight = weighted;
        request.who.weightsSha256 = stop.value("weights").toObject().value("sha256").toString();
        const ReplayPool pool(left, list, people, &persons_);
        const qsizetype n = RosterEligibleCount(pool, request);
        if (count > 1 && count < double(n) && count > double(recordedValues)) {
            *changeProblem = QStringLiteral("随机数不符：这一次抽 %1 人，应有 %1 个以上的随机数，记录中只有 %2 个")
                                 .arg(qint64(count))
                                 .arg(recordedValues);
            return;
        }
        if (count >= double(n) && n > 0 && request.allOnRequest && n > recordedWinners) {
            *changeProblem = QStringLiteral("中奖人数不符：记录为 %1 人，应为 %2 人").arg(recordedWinners).arg(n);
            return;
        }
        // Chosen in the hall from the fixed prizes the opening offered.
        if (request.prizeSource == StopOutcome::PrizeSource::Fixed && fixedPrizes_.known && !request.prize.isEmpty()
            && !fixedPrizes_.entries.contains(request.prize)) {
            *changeProblem = QStringLiteral("固定奖品“%1”不在这次打开的固定抽奖名单中").arg(FromGbk(request.prize));
            return;
        }
        const RosterStopDecision decision = DecideRosterStop(pool, request, random);
        *winners = decision.outcome.winners;
        *prize = decision.outcome.prize;
        // The k refer to the list before this stop's removals.
        std::vector<qsizetype> places;
        places.reserve(decision.taken.size());
        for (qsizetype k : decision.taken)
            places.push_back(left.Find(k));
        for (qsizetype place : places)
            left.Remove(place);
        lastStopPrize_ = *prize;
        if (weighted && changeProblem->isEmpty()
            && stop.value("weights").toObject().value("total").toDouble(-1) != double(decision.weightTotal))
            *changeProblem = QStringLiteral("权重合计不符：记录为 %1，可中奖者的权重合计应为 %2")
                                 .arg(stop.value("weights").toObject().value("total").toVariant().toString())
                                 .arg(decision.weightTotal);
        if (changeProblem->isEmpty())
            *changeProblem = PoolProblem(stop, n);
        if (changeProblem->isEmpty())
            *changeProblem = plan_.After(winners->size());
        if (decision.outcome.prizePlace >= 0) {
            prizes_.entries.removeAt(decision.outcome.prizePlace);
            lastPrizeTaken_ = *prize;
            lastPrizePlace_ = decision.outcome.prizePlace + 1;
        }
    }

    ListFound names_, numbers_, prizes_, fixedPrizes_, people_;
    RemainingEntries namesLeft_{0}, numbersLeft_{0}, peopleLeft_{0};
    QJsonObject openingLists_; // the opening, for its lists
    QJsonArray openings_; // all of the record's
    QList<PlanRound> planRounds_; // the opening's plan (none: no plan)
    QList<qint64> planCounted_; // the places the plan's rounds gave elsewhere, as counted
    QList<Person> persons_; // the people list, when at hand
    bool peopleWeighted_ = false; // it has a 权重 column
    QString weightsSha256_; // the digest of its weights (PeopleWeightsSha256)
    QString changedWeightsSha256_; // the same of a people file that differs from the opening's
    QHash<Text, qsizetype> personOf_; // by shown name
    QString folder_; // the lists folder
    bool checkInRead_ = false, checkInFound_ = false;
    Bytes checkInBytes_; // the check-in file of the lists folder
    std::unique_ptr<CheckInStore> checkIns_; // presence as of checkedBytes_
    std::vector<bool> present_; // the same, by person
    qsizetype checkedBytes_ = -1;
    QString checkedSha256_;
    qsizetype datedUpTo_ = 0; // the check-in bytes whose lines' times are in latestCheckIn_
    QDateTime latestCheckIn_;
    const RecordedWinners* earlier_;
    QSet<Text> eventWinners_; // of the event's earlier days' records
    QJsonArray eventOpenings_; // their roster openings
    QDateTime eventStart_; // when the opening's event began (invalid: not recorded)
    qsizetype index_;
    RecordForm form_;
    QSet<Text> ownWinners_; // recorded winners of the stops so far
    TextList lastWinners_; // recorded winners of the stop before
    Text lastPrizeTaken_; // the prize the stop before took from the list,
    qsizetype lastPrizePlace_ = 0; // from this one-based place (0: none)
    Text lastStopPrize_; // the prize of the stop before, taken from the list or not
    qsizetype pendingRedraw_ = 0; // winners to draw again for some absent ones (0: none)
    Text pendingPrize_; // for this prize
    PlanReplay plan_; // the prize plan of the opening (none: no plan)
};

class RosterKind final : public RecordKind {
public:
    explicit RosterKind(const QJsonArray& openings) : earlier_(openings), openings_(openings) {}

    std::vector<RecordList> Lists() const override
    {
        return {{QStringLiteral("names"), false},
                {QStringLiteral("numbers"), false},
                {QStringLiteral("fixed-prizes"), true},
                {QStringLiteral("prizes"), true},
                // The people list, when the data folder held one.
                {QStringLiteral("people"), false, true},
                // The records of the event's earlier days, when it began
                // before the opening's day.
                {QStringLiteral("event"), true, true},
                {QStringLiteral("event-records"), true, true},
                // The prize plan, when the data folder held one.
                {QStringLiteral("plan"), true, true},
                // Where the day stood in the plan at the opening, when
                // earlier openings had drawn by it.
                {QStringLiteral("plan-start"), true, true}};
    }
    Fields StopFields() const override
    {
        return {{"mode", IsRosterMode, true},      {"count", IsWhole, true},        {"prizeMode", IsPrizeMode, true},
                {"prize", IsString, true},         {"winners", AllStrings, true},   {"allDrawn", IsBool, false},
                {"redraw", IsObject, false},       {"leftOut", IsArray, false},     {"round", IsWhole, false},
                {"level", IsString, false},        {"planSkipped", IsArray, false}, {"list", IsString, false},
                {"groups", IsString, false},       {"checkIn", IsObject, false},    {"pool", IsObject, false},
                {"planElsewhere", IsArray, false}, {"weights", IsObject, false}};
    }
    std::unique_ptr<OpeningReplay> Replay(const QJsonObject& opening, qsizetype index, RecordForm form,
                                          const RecordLists& lists) const override
    {
        return std::make_unique<RosterReplay>(opening, index, form, lists, earlier_, openings_);
    }
    QString Said(const QJsonObject& stop) const override
    {
        const TextList winners = FromRecordTexts(stop.value("winners").toArray());
        return QStringLiteral("中奖者 %1，%2")
            .arg(winners.isEmpty() ? QStringLiteral("无") : JoinedShort(winners), PrizeSaid(stop));
    }
    // Each winner is a line of the results file, with the prize line under
    // it: a prize the replay takes as recorded (a fixed one, or none) is
    // held to what the file shows.
    TextList Results(const QJsonObject& stop) const override
    {
        const Text prize = FromRecordText(stop.value("prize").toString());
        const Text level = FromRecordText(stop.value("level").toString());
        TextList results;
        for (const Text& winner : FromRecordTexts(stop.value("winners").toArray()))
            results.append(RosterShownResult(winner, prize, level));
        return results;
    }
    TextList ResultsIn(const Text& text) const override { return RosterShownResultsIn(text); }
    // Each forfeit is a line of the results file naming the absent.
    TextList Forfeits(const QJsonObject& changes) const override
    {
        if (!changes.value("redraw").isObject())
            return {};
        return {RosterShownForfeit(FromRecordTexts(changes.value("redraw").toObject().value("absent").toArray()))};
    }
    TextList ForfeitsIn(const Text& text) const override { return RosterShownForfeitsIn(text); }

private:
    RecordedWinners earlier_;
    QJsonArray openings_;
};

} // namespace

void RecordRosterLists(DrawRecord& record, const ProgramState& state)
{
    const RosterState& roster = state.roster;
    // The digests of the bytes the draw's lists were read from.
    record.AddList(QStringLiteral("names"), ListFileName(datafile::kNameList), roster.nameListSha256,
                   roster.nameList.size());
    record.AddList(QStringLiteral("numbers"), ListFileName(datafile::kNumberList), roster.numberListSha256,
                   roster.numberList.size());
    // The fixed prizes the box offers at this opening.
    record.AddItemsList(QStringLiteral("fixed-prizes"), ListFileName(datafile::kFixedPrizeList), roster.fixedPrizeList);
    // Earlier openings may have taken prizes out of it: kept as it stands.
    const TextList& prizes = state.prizeList;
    record.AddItemsList(QStringLiteral("prizes"), ListFileName(datafile::kPrizeList), prizes);
}

void RecordPeople(DrawRecord& record, const ProgramState& state)
{
    const RosterState& roster = state.roster;
    if (!roster.people.isEmpty())
        record.AddList(QStringLiteral("people"), ListFileName(datafile::kPeopleList), roster.peopleSha256,
                       roster.people.size());
}

std::unique_ptr<RecordKind> RosterRecordKind(const QJsonArray& openings)
{
    return std::make_unique<RosterKind>(openings);
}

} // namespace xl
