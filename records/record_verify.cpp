#include "records/record_verify.h"

#include "data/list_file.h"

#include "journal/draw_record.h"
#include "roster/plan_record.h"
#include "roster/remaining_entries.h"
#include "roster/roster_draw.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "wheel/wheel_draw.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace xl {

namespace {

QString Joined(const TextList& texts)
{
    QStringList shown;
    for (const Text& t : texts)
        shown.append(FromGbk(t));
    return shown.join(QStringLiteral("、"));
}

// At most the first 100 names, and how many there are in all.
QString JoinedShort(const TextList& texts)
{
    constexpr qsizetype kShown = 100;
    if (texts.size() <= kShown)
        return Joined(texts);
    return Joined(texts.first(kShown)) + QStringLiteral(" 等共 %1 个").arg(texts.size());
}

// At most the first 20 values, and how many there are in all.
QString DrawsText(const std::vector<RandomDraw>& draws)
{
    constexpr size_t kShown = 20;
    QStringList parts;
    for (size_t i = 0; i < draws.size() && i < kShown; ++i)
        parts.append(QStringLiteral("%1（%2..%3）").arg(draws[i].value).arg(draws[i].low).arg(draws[i].high));
    QString text = parts.join(QStringLiteral("，"));
    if (draws.size() > kShown)
        text += QStringLiteral(" 等共 %1 个").arg(draws.size());
    return text;
}

// The forms an opening can take, by the record version that brought it.
enum class Form {
    Seed = 1, // one seed for the opening, revealed at its closing
    Chain = 2, // a key per stop; the code on screen is the chain's key 0
    Bound = 3, // the code on screen also commits to the lists and settings
};

bool IsWhole(const QJsonValue& v)
{
    return v.isDouble() && v.toDouble() == std::floor(v.toDouble()) && std::abs(v.toDouble()) < 9.0e15;
}

bool AllStrings(const QJsonValue& v)
{
    if (!v.isArray())
        return false;
    for (const QJsonValue& e : v.toArray())
        if (!e.isString())
            return false;
    return true;
}

// What is wrong with the fields of `object` (empty: nothing): each field it
// holds must be one of `fields` and pass its test; the `required` ones must
// be there.
using FieldTest = bool (*)(const QJsonValue&);
struct Field {
    const char* name;
    FieldTest test;
    bool required;
};
QString FieldsProblem(const QJsonObject& object, std::initializer_list<Field> fields, const QString& what)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field* known = nullptr;
        for (const Field& f : fields)
            if (it.key() == QLatin1String(f.name))
                known = &f;
        if (!known)
            return QStringLiteral("%1有本程序不会写的一栏“%2”").arg(what, it.key());
        if (!known->test(it.value()))
            return QStringLiteral("%1的“%2”一栏无效").arg(what, it.key());
    }
    for (const Field& f : fields)
        if (f.required && !object.contains(QLatin1String(f.name)))
            return QStringLiteral("%1缺少“%2”一栏").arg(what, QLatin1String(f.name));
    return {};
}

bool IsString(const QJsonValue& v)
{
    return v.isString();
}
bool IsBool(const QJsonValue& v)
{
    return v.isBool();
}
bool IsArray(const QJsonValue& v)
{
    return v.isArray();
}
bool IsObject(const QJsonValue& v)
{
    return v.isObject();
}
bool IsRosterMode(const QJsonValue& v)
{
    return v == QLatin1String("name") || v == QLatin1String("number");
}
bool IsPrizeMode(const QJsonValue& v)
{
    return v == QLatin1String("rolled") || v == QLatin1String("fixed") || v == QLatin1String("none")
        || v == QLatin1String("redraw") || v == QLatin1String("plan");
}
bool IsSettings(const QJsonValue& v)
{
    if (!v.isObject())
        return false;
    for (const QJsonValue& s : v.toObject())
        if (!IsWhole(s))
            return false;
    return true;
}

// The roles of an opening's lists, in the order the program records them.
QStringList ListRoles(const QString& kind)
{
    if (kind == QLatin1String("roster"))
        return {QStringLiteral("names"), QStringLiteral("numbers"), QStringLiteral("fixed-prizes"),
                QStringLiteral("prizes")};
    if (kind == QLatin1String("grid"))
        return {QStringLiteral("grid-prizes")};
    if (kind == QLatin1String("wheel"))
        return {QStringLiteral("wheel-prizes")};
    return {};
}

// Prize lists are kept whole in the record; the name and number lists never
// are (their entries come only from their files).
bool KeptWhole(const QString& role)
{
    return role == QLatin1String("prizes") || role == QLatin1String("fixed-prizes")
        || role == QLatin1String("grid-prizes") || role == QLatin1String("wheel-prizes")
        || role == QLatin1String("plan");
}

// Whether the opening has the fields, and only the fields, the program
// writes for its form; empty when it does.
QString ShapeProblem(const QJsonObject& opening, Form form)
{
    const bool seed = form == Form::Seed;
    const bool bound = form == Form::Bound;
    QString problem = FieldsProblem(opening,
                                    {{"program", IsString, false},
                                     {"kind", IsString, true},
                                     {"generator", IsString, true},
                                     {"opened", IsString, false},
                                     {"closed", IsString, false},
                                     {"journalCut", IsBool, false},
                                     {"commitment", IsString, true},
                                     {"seed", IsString, seed},
                                     {"chain", IsWhole, !seed},
                                     {"settings", IsSettings, bound},
                                     {"code", IsString, bound},
                                     {"lists", IsArray, true},
                                     {"stops", IsArray, true}},
                                    QStringLiteral("记录"));
    if (!problem.isEmpty())
        return problem;
    if (seed && (opening.contains("chain") || opening.contains("code")))
        return QStringLiteral("记录同时有种子和密钥链");
    if (!seed && opening.contains("seed"))
        return QStringLiteral("记录同时有种子和密钥链");
    const QString kind = opening.value("kind").toString();
    const QJsonArray lists = opening.value("lists").toArray();
    for (const QJsonValue& v : lists) {
        if (!v.isObject())
            return QStringLiteral("记录中的名单一栏无效");
        problem = FieldsProblem(v.toObject(),
                                {{"role", IsString, true},
                                 {"file", IsString, true},
                                 {"sha256", IsString, true},
                                 {"entries", IsWhole, false},
                                 {"items", AllStrings, false}},
                                QStringLiteral("记录中的名单"));
        if (!problem.isEmpty())
            return problem;
    }
    if (bound) {
        // Exactly the lists of the kind, in their order, prize lists whole;
        // the number and name draw's prize plan last, when there was one.
        QStringList roles = ListRoles(kind);
        if (kind == QLatin1String("roster") && lists.size() == roles.size() + 1)
            roles << QStringLiteral("plan");
        if (lists.size() != roles.size())
            return QStringLiteral("记录中的名单不是这种抽奖所用的那几份");
        for (qsizetype i = 0; i < roles.size(); ++i) {
            const QJsonObject list = lists[i].toObject();
            if (list.value("role").toString() != roles[i] || list.contains("items") != KeptWhole(roles[i]))
                return QStringLiteral("记录中的名单不是这种抽奖所用的那几份");
        }
        const QJsonObject settings = opening.value("settings").toObject();
        const QStringList expected =
            kind == QLatin1String("grid") ? QStringList{QStringLiteral("cells")} : QStringList{};
        if (settings.keys() != expected)
            return QStringLiteral("记录中的抽奖设置不是这种抽奖所有的");
    }
    for (const QJsonValue& v : opening.value("stops").toArray()) {
        if (!v.isObject())
            return QStringLiteral("记录中的某一次无法读取");
        const QJsonObject stop = v.toObject();
        const QString what = QStringLiteral("记录中的某一次");
        if (kind == QLatin1String("roster"))
            problem = FieldsProblem(stop,
                                    {{"mode", IsRosterMode, true},
                                     {"count", IsWhole, true},
                                     {"prizeMode", IsPrizeMode, true},
                                     {"prize", IsString, true},
                                     {"winners", AllStrings, true},
                                     {"allDrawn", IsBool, false},
                                     {"redraw", IsObject, false},
                                     {"leftOut", IsArray, false},
                                     {"round", IsWhole, false},
                                     {"level", IsString, false},
                                     {"planSkipped", IsArray, false},
                                     {"time", IsString, true},
                                     {"values", IsArray, true},
                                     {"key", IsString, false},
                                     {"nextCommitment", IsString, false}},
                                    what);
        else if (kind == QLatin1String("grid"))
            problem = FieldsProblem(stop,
                                    {{"cell", IsWhole, true},
                                     {"drawn", IsBool, true},
                                     {"prize", IsString, true},
                                     {"winners", AllStrings, true},
                                     {"time", IsString, true},
                                     {"values", IsArray, true},
                                     {"key", IsString, false},
                                     {"nextCommitment", IsString, false}},
                                    what);
        else
            problem = FieldsProblem(stop,
                                    {{"level", IsWhole, true},
                                     {"abandoned", IsBool, false},
                                     {"prize", IsString, true},
                                     {"winners", AllStrings, true},
                                     {"time", IsString, true},
                                     {"values", IsArray, true},
                                     {"key", IsString, false},
                                     {"nextCommitment", IsString, false}},
                                    what);
        if (!problem.isEmpty())
            return problem;
        if (seed && (stop.contains("key") || stop.contains("nextCommitment")))
            return QStringLiteral("记录中的某一次有密钥，但这一次打开用的是种子");
    }
    return {};
}

struct ListFound {
    TextList entries;
    bool known = false; // the entries themselves are at hand
    QString problem; // why a given list file does not agree
    qsizetype count = 0; // entries at the opening
};

// The path of the list file `file` in `folder` when it is there and may be
// read: a plain file name, naming a regular file inside the folder (not by a
// link out of it) no larger than the program reads. Empty when it is not
// there; `problem` says why a file that is there is not read.
QString ListFilePath(const QString& folder, const QString& file, QString* problem)
{
    if (folder.isEmpty())
        return {};
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..") || file.contains(QLatin1Char('/'))
        || file.contains(QLatin1Char('\\')) || file.contains(QLatin1Char(':')) || file.contains(QChar())) {
        *problem = QStringLiteral("记录中的名单文件名“%1”不是单纯的文件名，没有读取").arg(file);
        return {};
    }
    const QFileInfo info(QDir(folder).filePath(file));
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString inside = QDir(folder).canonicalPath();
    const QFileInfo target(info.canonicalFilePath());
    if (inside.isEmpty() || !target.isFile() || target.absolutePath() != inside) {
        *problem = QStringLiteral("名单文件“%1”不是名单文件夹中的普通文件，没有读取").arg(file);
        return {};
    }
    if (target.size() > kMaxReadableFileBytes) {
        *problem = QStringLiteral("名单文件“%1”超过本程序读取名单的大小上限，没有读取").arg(file);
        return {};
    }
    return target.filePath();
}

// A list file as read, by its path: each is read once for the whole record.
struct ListFile {
    QString sha256;
    TextList entries; // blank entries left out
};
using ListFiles = QHash<QString, ListFile>;

// A list of the opening: a prize list kept whole in the record (its digest
// must agree), or its file in the lists folder (its digest must agree), or,
// failing both, only its size. Files are read for the name and number
// lists only (their blank entries are left out, as the draw does).
ListFound FindList(const QJsonObject& list, const QString& folder, ListFiles* files, bool checkItems)
{
    ListFound found;
    const QString role = list.value("role").toString();
    const double recorded = list.value("entries").toDouble(-1);
    if (!(recorded >= 0 && recorded <= double(kMaxRecordListEntries)) || recorded != double(qint64(recorded))) {
        found.problem = QStringLiteral("记录中%1的条目数无效").arg(role);
        return found;
    }
    const qsizetype entries = qsizetype(recorded);
    found.count = entries;
    if (KeptWhole(role) && list.contains("items")) {
        const QJsonArray items = list.value("items").toArray();
        if (items.size() != entries) {
            found.problem = QStringLiteral("记录中的%1条目数与记录不符").arg(role);
            return found;
        }
        found.entries = FromRecordTexts(items);
        found.known = true;
        if (checkItems && Sha256Hex(ItemsBytes(found.entries)) != list.value("sha256").toString())
            found.problem = QStringLiteral("记录中%1的条目与其校验值不符（条目被改过）").arg(role);
        return found;
    }
    if (KeptWhole(role))
        return found;
    const QString file = list.value("file").toString();
    const QString path = ListFilePath(folder, file, &found.problem);
    if (!path.isEmpty()) {
        auto it = files->find(path);
        if (it == files->end()) {
            const QByteArray bytes = ReadFileBytes(path);
            // Read as the draw read it: any encoding and line end, over-long
            // lines left out.
            TextList entries = ListEntriesIn(bytes).entries;
            RemoveBlankEntries(entries);
            it = files->insert(path, ListFile{Sha256Hex(bytes), std::move(entries)});
        }
        if (it->sha256 != list.value("sha256").toString()) {
            found.problem = QStringLiteral("名单文件“%1”与记录的校验值不符（文件被改过或不是这次用的名单）").arg(file);
        } else {
            found.entries = it->entries;
            found.known = true;
        }
    }
    if (found.known && found.entries.size() != entries) {
        if (found.problem.isEmpty())
            found.problem = QStringLiteral("名单文件“%1”的条目数与记录不符").arg(file);
        found.known = false;
        found.entries.clear();
    }
    return found;
}

QJsonObject ListByRole(const QJsonObject& opening, const char* role)
{
    for (const QJsonValue& v : opening.value("lists").toArray())
        if (v.toObject().value("role").toString() == QLatin1String(role))
            return v.toObject();
    return {};
}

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
class EarlierWinners {
public:
    explicit EarlierWinners(const QJsonArray& openings)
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

struct StopCheck {
    QString problem; // empty: agrees
    bool unchecked = false; // winners could not be compared by name
};

class Replay {
public:
    // `earlier` holds the winners of every roster opening of the record, this
    // one (`index`) among them; may be null.
    Replay(const QJsonObject& opening, const QString& folder, ListFiles* files, const QByteArray& seed, Form form,
           const EarlierWinners* earlier = nullptr, qsizetype index = -1)
        : random_(seed), earlier_(earlier), index_(index)
    {
        kind_ = opening.value("kind").toString();
        // Records before version 3 digested the wheel's prize file, not
        // its levels as kept in the record.
        const bool checkItems = form == Form::Bound || kind_ != QLatin1String("wheel");
        if (kind_ == QLatin1String("roster")) {
            names_ = FindList(ListByRole(opening, "names"), folder, files, checkItems);
            numbers_ = FindList(ListByRole(opening, "numbers"), folder, files, checkItems);
            prizes_ = FindList(ListByRole(opening, "prizes"), folder, files, checkItems);
            fixedPrizes_ = FindList(ListByRole(opening, "fixed-prizes"), folder, files, checkItems);
            if (form == Form::Bound && !fixedPrizes_.problem.isEmpty())
                listProblems_.append(fixedPrizes_.problem);
            if (const QJsonObject plan = ListByRole(opening, "plan"); !plan.isEmpty()) {
                const ListFound rounds = FindList(plan, folder, files, checkItems);
                const PlanRead read = PlanFromItems(rounds.entries);
                if (!rounds.problem.isEmpty())
                    listProblems_.append(rounds.problem);
                else if (!read.ok || read.rounds.isEmpty())
                    listProblems_.append(QStringLiteral("记录中的抽奖计划无法读取：") + read.problem);
                else
                    plan_ = PlanReplay(read.rounds);
            }
            namesLeft_ = RemainingEntries(names_.count);
            numbersLeft_ = RemainingEntries(numbers_.count);
            for (const ListFound* l : {&names_, &numbers_, &prizes_})
                if (!l->problem.isEmpty())
                    listProblems_.append(l->problem);
        } else if (kind_ == QLatin1String("grid")) {
            prizes_ = FindList(ListByRole(opening, "grid-prizes"), folder, files, checkItems);
        } else if (kind_ == QLatin1String("wheel")) {
            prizes_ = FindList(ListByRole(opening, "wheel-prizes"), folder, files, checkItems);
        }
        if (kind_ != QLatin1String("roster") && !prizes_.problem.isEmpty())
            listProblems_.append(prizes_.problem);
    }

    const QStringList& listProblems() const { return listProblems_; }
    // The choices of the next stop come from the stream of its key.
    void UseKey(const QByteArray& key)
    {
        random_.Rekey(key);
        source_ = QStringLiteral("密钥");
    }
    bool knownKind() const
    {
        return kind_ == QLatin1String("roster") || kind_ == QLatin1String("grid") || kind_ == QLatin1String("wheel");
    }

    StopCheck Check(const QJsonObject& stop)
    {
        StopCheck check;
        TextList winners;
        Text prize;
        bool compareWinners = true;
        QString changeProblem;
        bool ok = false;
        const std::vector<RandomDraw> recorded = FromRecordDraws(stop.value("values").toArray(), &ok);
        const qsizetype recordedWinners = stop.value("winners").toArray().size();
        if (kind_ == QLatin1String("roster"))
            RosterStop(stop, qsizetype(recorded.size()), recordedWinners, &winners, &prize, &compareWinners,
                       &changeProblem);
        else if (kind_ == QLatin1String("grid"))
            GridStop(stop, &winners, &prize);
        else
            WheelStop(stop, &winners, &prize);

        const std::vector<RandomDraw> drawn = random_.TakeDraws();
        if (!changeProblem.isEmpty()) {
            check.problem = changeProblem;
        } else if (!ok) {
            check.problem = QStringLiteral("随机数一栏无法读取");
        } else if (recorded != drawn) {
            check.problem = QStringLiteral("随机数不符：记录为 %1，由%2算出 %3")
                                .arg(DrawsText(recorded).isEmpty() ? QStringLiteral("无") : DrawsText(recorded),
                                     source_, DrawsText(drawn).isEmpty() ? QStringLiteral("无") : DrawsText(drawn));
        } else if (FromRecordText(stop.value("prize").toString()) != prize) {
            check.problem =
                QStringLiteral("奖品不符：记录为“%1”，应为“%2”").arg(stop.value("prize").toString(), FromGbk(prize));
        } else {
            const TextList recordedNames = FromRecordTexts(stop.value("winners").toArray());
            if (recordedNames.size() != winners.size())
                check.problem = QStringLiteral("中奖人数不符：记录为 %1 人，应为 %2 人")
                                    .arg(recordedNames.size())
                                    .arg(winners.size());
            else if (!compareWinners)
                check.unchecked = !winners.isEmpty();
            else if (recordedNames != winners)
                check.problem = QStringLiteral("中奖者不符：记录为 %1，应为 %2")
                                    .arg(JoinedShort(recordedNames), JoinedShort(winners));
        }
        return check;
    }

private:
    // An earlier winner of the day: of an earlier stop of this opening, or
    // drawn no later than `time` in another opening of the record.
    bool EarlierWinner(const Text& text, const QString& time) const
    {
        return ownWinners_.contains(text) || (earlier_ && earlier_->DrawnElsewhere(text, time, index_));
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
        if (role != QLatin1String("names") && role != QLatin1String("numbers"))
            return QStringLiteral("排除已中奖一栏无法读取");
        ListFound& list = role == QLatin1String("numbers") ? numbers_ : names_;
        RemainingEntries& left = role == QLatin1String("numbers") ? numbersLeft_ : namesLeft_;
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
    void RosterStop(const QJsonObject& stop, qsizetype recordedValues, qsizetype recordedWinners, TextList* winners,
                    Text* prize, bool* compareWinners, QString* changeProblem)
    {
        // The changes since the stop before come first, in the order they
        // were made: a redraw right after that stop, then the starts.
        pendingRedraw_ = 0;
        if (stop.contains("redraw"))
            *changeProblem = ReplayRedraw(stop.value("redraw").toObject());
        for (const QJsonValue& batch : stop.value("leftOut").toArray())
            if (changeProblem->isEmpty())
                *changeProblem = ReplayLeftOut(batch, stop.value("time").toString());
        // The round of the prize plan it draws for, in the plan's order.
        if (changeProblem->isEmpty())
            *changeProblem = plan_.Before(stop);
        lastWinners_ = FromRecordTexts(stop.value("winners").toArray());
        for (const Text& winner : lastWinners_)
            ownWinners_.insert(winner);
        lastPrizePlace_ = 0;
        const bool numbers = stop.value("mode").toString() == QLatin1String("number");
        ListFound& list = numbers ? numbers_ : names_;
        RemainingEntries& left = numbers ? numbersLeft_ : namesLeft_;
        *compareWinners = list.known;
        const auto entry = [&](qsizetype place) { return list.known ? At(list.entries, place) : Text(); };
        const QString prizeMode = stop.value("prizeMode").toString();
        const double count = stop.value("count").toDouble();
        const qsizetype n = left.size();
        const bool redrawStop = prizeMode == QLatin1String("redraw");
        // The absent's places, drawn again for the prize the others kept.
        if (redrawStop && (pendingRedraw_ == 0 || count != double(pendingRedraw_))) {
            if (changeProblem->isEmpty())
                *changeProblem = QStringLiteral("重抽人数不符：记录为 %1 人，未到场的是 %2 人")
                                     .arg(stop.value("count").toVariant().toString())
                                     .arg(pendingRedraw_);
            return;
        }
        if (count > 1 && count < double(n) && count > double(recordedValues)) {
            *changeProblem = QStringLiteral("随机数不符：这一次抽 %1 人，应有 %1 个以上的随机数，记录中只有 %2 个")
                                 .arg(qint64(count))
                                 .arg(recordedValues);
            return;
        }
        if (count >= double(n) && n > 0 && stop.value("allDrawn").toBool() && n > recordedWinners) {
            *changeProblem = QStringLiteral("中奖人数不符：记录为 %1 人，应为 %2 人").arg(recordedWinners).arg(n);
            return;
        }
        if (redrawStop) {
            *prize = pendingPrize_;
        } else if (prizeMode == QLatin1String("plan")) {
            *prize = plan_.prize();
        } else if (prizeMode == QLatin1String("rolled")) {
            if (!prizes_.entries.isEmpty() && n > 0)
                *prize = At(prizes_.entries, random_.Int(1, int(prizes_.entries.size())));
        } else if (prizeMode == QLatin1String("fixed")) {
            // Chosen in the hall from the fixed prizes the opening offered.
            *prize = FromRecordText(stop.value("prize").toString());
            if (fixedPrizes_.known && !prize->isEmpty() && !fixedPrizes_.entries.contains(*prize)) {
                *changeProblem = QStringLiteral("固定奖品“%1”不在这次打开的固定抽奖名单中").arg(FromGbk(*prize));
                return;
            }
        }
        bool anybody = false;
        if (count <= 1) {
            if (n > 0) {
                const qsizetype place = left.Find(random_.Int(1, int(n)));
                winners->append(entry(place));
                left.Remove(place);
                anybody = true;
            }
        } else if (count < double(n)) {
            // The positions refer to the list before this stop's removals.
            std::vector<qsizetype> places;
            for (qsizetype pos : RosterDraw::DrawPositions(n, qsizetype(count), random_))
                places.push_back(left.Find(pos));
            for (qsizetype place : places) {
                winners->append(entry(place));
                left.Remove(place);
            }
            anybody = !places.empty();
        } else if (n > 0 && stop.value("allDrawn").toBool()) {
            while (left.size() > 0) {
                const qsizetype place = left.Find(1);
                winners->append(entry(place));
                left.Remove(place);
            }
            anybody = true;
        }
        lastStopPrize_ = *prize;
        if (changeProblem->isEmpty())
            *changeProblem = plan_.After(winners->size());
        // A round's prize is the plan's: the prize list keeps its prizes.
        const bool planned = prizeMode == QLatin1String("plan");
        if (anybody && !redrawStop && !planned && prizes_.entries.size() != 1 && !prize->isEmpty()) {
            const qsizetype at = prizes_.entries.indexOf(*prize);
            if (at >= 0) {
                prizes_.entries.removeAt(at);
                lastPrizeTaken_ = *prize;
                lastPrizePlace_ = at + 1;
            }
        }
    }

    void GridStop(const QJsonObject& stop, TextList* winners, Text* prize)
    {
        const int cells = int(prizes_.entries.size());
        int cell = stop.value("cell").toInt();
        if (stop.value("drawn").toBool(true) && cells > 0)
            cell = random_.Int(1, cells);
        if (cell >= 1 && cell <= cells) {
            *prize = At(prizes_.entries, cell);
            winners->append(Text::number(cell));
        }
    }

    void WheelStop(const QJsonObject& stop, TextList* winners, Text* prize)
    {
        const xl::WheelStop drawn = DrawWheelStop(random_);
        // A spin cut off before its announcement took its choices and won nothing.
        if (stop.value("abandoned").toBool())
            return;
        const int level = RingLevel(static_cast<WheelTimer>(drawn.ringIndex));
        winners->append(Text::number(level));
        if (level <= prizes_.entries.size())
            *prize = At(prizes_.entries, level);
    }

    QString kind_;
    SeededRandom random_;
    QString source_ = QStringLiteral("种子");
    ListFound names_, numbers_, prizes_, fixedPrizes_;
    RemainingEntries namesLeft_{0}, numbersLeft_{0};
    QStringList listProblems_;
    const EarlierWinners* earlier_ = nullptr;
    qsizetype index_ = -1;
    QSet<Text> ownWinners_; // recorded winners of the stops so far
    TextList lastWinners_; // recorded winners of the stop before
    Text lastPrizeTaken_; // the prize the stop before took from the list,
    qsizetype lastPrizePlace_ = 0; // from this one-based place (0: none)
    Text lastStopPrize_; // the prize of the stop before, taken from the list or not
    qsizetype pendingRedraw_ = 0; // winners to draw again for some absent ones (0: none)
    Text pendingPrize_; // for this prize
    PlanReplay plan_; // the prize plan of the opening (none: no plan)
};

// A key or commitment as the record writes it: 64 hex digits.
QByteArray KeyFrom(const QJsonValue& value)
{
    const QString hex = value.toString();
    if (hex.size() != 2 * kKeyBytes)
        return {};
    for (QChar c : hex)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return {};
    return QByteArray::fromHex(hex.toLatin1());
}

// The key chain of an opening, followed stop by stop: each revealed key must
// hash to the key before it, the first to the commitment, and a new chain's
// commitment may follow only the last key of a chain.
class KeyLinks {
public:
    KeyLinks(const QByteArray& commitment, int length) : previous_(commitment), length_(length) {}

    // The stop's key (empty when it has none) and what is wrong with it;
    // `renewed` gets the short code of a new chain that starts after it.
    QString Follow(const QJsonObject& stop, QByteArray* key, QString* renewed)
    {
        QString problem;
        *key = KeyFrom(stop.value("key"));
        if (key->isEmpty())
            problem = QStringLiteral("记录中没有本次的密钥，或密钥无法读取");
        else if (Sha256(*key) != previous_)
            problem = position_ == 0
                ? QStringLiteral("密钥与校验码 %1 不相连（密钥被改过，或之前少了一次）")
                      .arg(QString::fromLatin1(previous_.toHex().left(16)))
                : QStringLiteral("密钥与上一次的密钥不相连（密钥被改过，或次序被打乱、中间少了一次）");
        previous_ = *key;
        ++position_;
        const bool hasNext = stop.contains("nextCommitment");
        if (position_ == length_) {
            const QByteArray next = KeyFrom(stop.value("nextCommitment"));
            if (next.isEmpty()) {
                if (problem.isEmpty())
                    problem = QStringLiteral("密钥链已用完，但记录中没有新的校验码");
            } else {
                previous_ = next;
                position_ = 0;
                *renewed = QString::fromLatin1(next.toHex().left(16));
            }
        } else if (hasNext && problem.isEmpty()) {
            problem = QStringLiteral("密钥链还没有用完，记录中却换了新的校验码");
        }
        return problem;
    }

private:
    QByteArray previous_;
    int length_;
    int position_ = 0; // keys followed in the chain in use
};

// What a stop gave, as a person would compare it with what the hall saw.
QString StopSaid(const QString& kind, const QJsonObject& stop)
{
    const QString prize = stop.value("prize").toString();
    const QString prizeText = prize.isEmpty() ? QStringLiteral("无奖品") : QStringLiteral("奖品“%1”").arg(prize);
    if (kind == QLatin1String("wheel"))
        return QStringLiteral("%1 等奖，%2")
            .arg(FromGbk(LevelCharacter(int(stop.value("level").toDouble()))), prizeText);
    if (kind == QLatin1String("grid"))
        return QStringLiteral("第 %1 格，%2").arg(qint64(stop.value("cell").toDouble())).arg(prizeText);
    const TextList winners = FromRecordTexts(stop.value("winners").toArray());
    return QStringLiteral("中奖者 %1，%2")
        .arg(winners.isEmpty() ? QStringLiteral("无") : JoinedShort(winners), prizeText);
}

// One result of the results file, as the record holds it: a roster winner,
// a grid prize line, a wheel level with its prize.
Text ResultKey(const QString& kind, const QJsonObject& stop, const Text& winner)
{
    if (kind == QLatin1String("roster"))
        return winner;
    const Text prize = FromRecordText(stop.value("prize").toString());
    if (kind == QLatin1String("grid"))
        return prize;
    return LevelCharacter(int(stop.value("level").toDouble())) + G(" 等奖 ") + prize;
}

// The results in the lines of a results file of `kind` (GBK).
TextList ResultsIn(const QString& kind, const Text& text)
{
    TextList found;
    static const Text winnerBefore = G("□  恭喜， ");
    static const Text winnerAfter = G(" 中奖啦！ □");
    static const Text wheelLevel = G("  中出");
    static const Text wheelMiddle = G(" 等奖  一个 ，☆ 奖品为： ");
    static const Text wheelAfter = G("  ☆");
    for (const Text& raw : SplitLines(text)) {
        const Text line = raw.endsWith(' ') ? raw.left(raw.size() - 1) : raw;
        if (kind == QLatin1String("roster")) {
            if (line.startsWith(winnerBefore) && line.endsWith(winnerAfter))
                found.append(line.mid(winnerBefore.size(), line.size() - winnerBefore.size() - winnerAfter.size()));
        } else if (kind == QLatin1String("grid")) {
            // "<n>  <prize>"
            qsizetype digits = 0;
            while (digits < raw.size() && raw[digits] >= '0' && raw[digits] <= '9')
                ++digits;
            if (digits > 0 && raw.mid(digits, 2) == "  ")
                found.append(raw.mid(digits + 2));
        } else {
            const qsizetype at = raw.indexOf(wheelLevel);
            const qsizetype middle = raw.indexOf(wheelMiddle);
            if (at >= 0 && middle > at && raw.endsWith(wheelAfter)) {
                const Text level = raw.mid(at + wheelLevel.size(), middle - at - wheelLevel.size());
                const qsizetype prizeAt = middle + wheelMiddle.size();
                found.append(level + G(" 等奖 ") + raw.mid(prizeAt, raw.size() - prizeAt - wheelAfter.size()));
            }
        }
    }
    return found;
}

// Every result line of the results file is a stop of the record and every
// stop a result line; one line per difference (at most 20 named).
QStringList CompareWithResults(const QJsonArray& openings, const Text& results, int* differences)
{
    const QString kind = openings.first().toObject().value("kind").toString();
    struct Place {
        qsizetype opening, stop;
    };
    QHash<Text, QList<Place>> recorded;
    qsizetype count = 0;
    for (qsizetype o = 0; o < openings.size(); ++o) {
        const QJsonObject opening = openings[o].toObject();
        if (opening.value("kind").toString() != kind)
            continue;
        const QJsonArray stops = opening.value("stops").toArray();
        for (qsizetype s = 0; s < stops.size(); ++s) {
            const QJsonObject stop = stops[s].toObject();
            if (stop.value("abandoned").toBool())
                continue;
            if (kind == QLatin1String("roster")) {
                for (const QJsonValue& w : stop.value("winners").toArray()) {
                    recorded[FromRecordText(w.toString())].append({o, s});
                    ++count;
                }
            } else {
                recorded[ResultKey(kind, stop, {})].append({o, s});
                ++count;
            }
        }
    }
    QStringList lines;
    constexpr int kNamed = 20;
    int named = 0;
    *differences = 0;
    const auto tell = [&](const QString& line) {
        ++*differences;
        if (named++ < kNamed)
            lines.append(line);
    };
    const TextList inFile = ResultsIn(kind, results);
    for (const Text& result : inFile) {
        auto it = recorded.find(result);
        if (it == recorded.end() || it->isEmpty())
            tell(QStringLiteral("不一致：结果文件中的“%1”在记录中没有对应的一次（记录缺少这一次，或结果文件被改过）")
                     .arg(FromGbk(result)));
        else
            it->removeFirst();
    }
    std::vector<std::pair<Place, Text>> missing;
    for (auto it = recorded.begin(); it != recorded.end(); ++it)
        for (const Place& p : *it)
            missing.push_back({p, it.key()});
    std::sort(missing.begin(), missing.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.opening, a.first.stop) < std::pair(b.first.opening, b.first.stop);
    });
    for (const auto& [place, result] : missing)
        tell(QStringLiteral("不一致：第 %1 次打开 第 %2 次的“%3”不在结果文件中")
                 .arg(place.opening + 1)
                 .arg(place.stop + 1)
                 .arg(FromGbk(result)));
    if (named > kNamed)
        lines.append(QStringLiteral("……共 %1 处不一致").arg(*differences));
    if (*differences == 0)
        lines.append(QStringLiteral("一致：结果文件中的 %1 条中奖结果与记录的各次逐一对应").arg(inFile.size()));
    (void)count;
    return lines;
}

RecordVerdict Unreadable(const QString& why)
{
    RecordVerdict verdict;
    verdict.lines.append(QStringLiteral("无法读取：") + why);
    verdict.exitCode = 2;
    return verdict;
}

} // namespace

QString DuplicateJsonKey(const QByteArray& json)
{
    // Each open object's keys so far; a closed object's keys are dropped.
    std::vector<std::optional<QSet<QByteArray>>> objects;
    const qsizetype n = json.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = json[i];
        if (c == '{') {
            objects.emplace_back(QSet<QByteArray>());
        } else if (c == '[') {
            objects.emplace_back(std::nullopt);
        } else if (c == '}' || c == ']') {
            if (!objects.empty())
                objects.pop_back();
        } else if (c == '"') {
            qsizetype end = i + 1;
            bool escaped = false;
            while (end < n && json[end] != '"') {
                if (json[end] == '\\') {
                    escaped = true;
                    ++end;
                }
                ++end;
            }
            qsizetype after = end + 1;
            while (after < n
                   && (json[after] == ' ' || json[after] == '\t' || json[after] == '\r' || json[after] == '\n'))
                ++after;
            if (after < n && json[after] == ':' && !objects.empty() && objects.back()) {
                QByteArray key = json.mid(i + 1, end - i - 1);
                if (escaped) // "\u0061" and "a" are one key
                    key = QJsonDocument::fromJson("[\"" + key + "\"]").array().at(0).toString().toUtf8();
                if (objects.back()->contains(key))
                    return QString::fromUtf8(key);
                objects.back()->insert(key);
            }
            i = end;
        }
    }
    return {};
}

RecordVerdict VerifyRecord(const QByteArray& content, const QString& listsFolder, const Text* results)
{
    if (content.size() > kMaxRecordBytes)
        return Unreadable(
            QStringLiteral("记录文件大于 %1 MB，不是本程序写的记录").arg(kMaxRecordBytes / (1024 * 1024)));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(content, &parseError);
    const QJsonObject root = doc.object();
    if (doc.isNull() || !doc.isObject())
        return Unreadable(
            QStringLiteral("文件不是完整的 JSON（%1，位置 %2）").arg(parseError.errorString()).arg(parseError.offset));
    if (const QString twice = DuplicateJsonKey(content); !twice.isEmpty())
        return Unreadable(QStringLiteral("记录中同一处有两个“%1”（记录损坏或被改过）").arg(twice));
    if (root.value("format").toString() != QLatin1String(kRecordFormat))
        return Unreadable(QStringLiteral("这不是抽奖校验记录"));
    const int version = root.value("version").toInt();
    if (version < 1 || version > kRecordVersion || root.value("version").toDouble() != version)
        return Unreadable(QStringLiteral("记录的格式版本为 %1，本程序只认得版本 1 至 %2（请用更新的程序核对）")
                              .arg(root.value("version").toVariant().toString())
                              .arg(kRecordVersion));
    const QJsonArray openings = root.value("openings").toArray();
    if (openings.isEmpty())
        return Unreadable(QStringLiteral("记录中没有任何一次打开"));
    // One opening's commitment is one chain's key 0: it cannot be there twice.
    QHash<QString, qsizetype> seen;
    for (qsizetype o = 0; o < openings.size(); ++o) {
        const QString commitment = openings[o].toObject().value("commitment").toString().toLower();
        if (commitment.isEmpty())
            continue;
        if (seen.contains(commitment))
            return Unreadable(QStringLiteral("第 %1 次打开与第 %2 次打开是同一次打开（校验码相同），记录被改过")
                                  .arg(seen.value(commitment) + 1)
                                  .arg(o + 1));
        seen.insert(commitment, o);
    }

    RecordVerdict verdict;
    int agreed = 0, disagreed = 0, unchecked = 0;
    const EarlierWinners earlier(openings);
    ListFiles files;
    for (qsizetype o = 0; o < openings.size(); ++o) {
        const QJsonObject opening = openings[o].toObject();
        const QString round = QStringLiteral("第 %1 次打开").arg(o + 1);
        const QString generator = opening.value("generator").toString();
        const QString commitment = opening.value("commitment").toString();
        // Version 3: the code also commits to the lists and settings.
        // Version 2: a key per stop, chained to the commitment. Version 1:
        // one seed for the opening, whose SHA-256 is the commitment.
        Form form = Form::Seed;
        if (generator == QLatin1String(kRecordGenerator))
            form = opening.contains("code") ? Form::Bound : Form::Chain;
        else if (generator != QLatin1String(kSeedRecordGenerator)) {
            verdict.lines.append(round + QStringLiteral("：无法读取：随机数的算法不是本程序认得的"));
            ++disagreed;
            continue;
        }
        if (int(form) > version) {
            verdict.lines.append(round + QStringLiteral("：不一致：这一次打开的形式比记录文件的版本新（记录被改过）"));
            ++disagreed;
            continue;
        }
        const QString kind = opening.value("kind").toString();
        if (ListRoles(kind).isEmpty()) {
            verdict.lines.append(round + QStringLiteral("：无法读取：未知的抽奖方式“%1”").arg(kind));
            ++disagreed;
            continue;
        }
        if (const QString shape = ShapeProblem(opening, form); !shape.isEmpty()) {
            verdict.lines.append(round + QStringLiteral("：不一致：记录的格式不对：") + shape);
            ++disagreed;
            continue;
        }
        const QString older = form == Form::Bound
            ? QString()
            : QStringLiteral("（旧版记录，版本 %1：校验码不约束名单和奖品）").arg(int(form));
        const QByteArray seed = QByteArray::fromHex(opening.value("seed").toString().toLatin1());
        std::optional<KeyLinks> links;
        if (form != Form::Seed) {
            const QByteArray committed = KeyFrom(opening.value("commitment"));
            if (committed.isEmpty()) {
                verdict.lines.append(round + QStringLiteral("：不一致：记录中的校验码或密钥链长度无效，无法核对"));
                ++disagreed;
                continue;
            }
            // The program's chains all have one length. Taken from the
            // record, a shorter one would let a new chain, never shown on
            // screen, stand in for the rest of the opening.
            if (opening.value("chain").toDouble() != KeyChain::kLength) {
                verdict.lines.append(
                    round
                    + QStringLiteral("：不一致：记录中的密钥链长度 %1 不是本程序所用的 %2（记录被改过）")
                          .arg(opening.value("chain").toDouble())
                          .arg(KeyChain::kLength));
                ++disagreed;
                continue;
            }
            links.emplace(committed, KeyChain::kLength);
            if (form == Form::Bound) {
                const QString code =
                    OpeningCode(kind, generator, KeyChain::kLength, commitment, opening.value("settings").toObject(),
                                opening.value("lists").toArray());
                verdict.lines.append(round
                                     + QStringLiteral("：校验码 %1（须与抽奖前屏幕上显示的相同；它约束密钥链、"
                                                      "所用各名单和奖品的校验值及抽奖设置），每一次的密钥须与之相连")
                                           .arg(code.left(16)));
                if (code != opening.value("code").toString()) {
                    verdict.lines.append(
                        round
                        + QStringLiteral(
                              "：不一致：记录中的校验码 %1 不是由记录的密钥链、名单和设置算出的（记录被改过）")
                              .arg(opening.value("code").toString().left(16)));
                    ++disagreed;
                }
            } else {
                verdict.lines.append(round + older
                                     + QStringLiteral("：校验码 %1，每一次的密钥须与之相连").arg(commitment.left(16)));
            }
        } else if (seed.size() != kSeedBytes) {
            verdict.lines.append(round + older + QStringLiteral("：不一致：记录中没有完整的种子，无法核对"));
            ++disagreed;
            continue;
        } else if (SeedCommitment(seed) != commitment) {
            verdict.lines.append(
                round + older
                + QStringLiteral("：不一致：种子与抽奖前显示的校验码 %1 不符（种子被改过）").arg(commitment.left(16)));
            ++disagreed;
            continue;
        } else {
            verdict.lines.append(round + older
                                 + QStringLiteral("：一致：种子与校验码 %1 相符").arg(commitment.left(16)));
        }
        if (form == Form::Bound && kind == QLatin1String("grid")
            && opening.value("settings").toObject().value("cells").toDouble()
                != ListByRole(opening, "grid-prizes").value("entries").toDouble()) {
            verdict.lines.append(round + QStringLiteral("：不一致：记录中的格数与宫格奖品的条目数不符"));
            ++disagreed;
        }
        Replay replay(opening, listsFolder, &files, seed, form, &earlier, o);
        for (const QString& problem : replay.listProblems()) {
            verdict.lines.append(round + QStringLiteral("：不一致：") + problem);
            ++disagreed;
        }
        const QJsonArray stops = opening.value("stops").toArray();
        for (qsizetype s = 0; s < stops.size(); ++s) {
            const QJsonObject stop = stops[s].toObject();
            QString linkProblem;
            QString renewed;
            if (links) {
                QByteArray key;
                linkProblem = links->Follow(stop, &key, &renewed);
                replay.UseKey(key); // replayed all the same, so later stops see the same lists
            }
            StopCheck check = replay.Check(stop);
            if (!linkProblem.isEmpty())
                check.problem =
                    check.problem.isEmpty() ? linkProblem : linkProblem + QStringLiteral("；") + check.problem;
            const QString where = round + QStringLiteral(" 第 %1 次：").arg(s + 1);
            const QString then =
                renewed.isEmpty() ? QString() : QStringLiteral("（密钥链用完，此后的校验码为 %1）").arg(renewed);
            if (!check.problem.isEmpty()) {
                verdict.lines.append(where + QStringLiteral("不一致：") + check.problem);
                ++disagreed;
            } else if (check.unchecked) {
                verdict.lines.append(
                    where
                    + QStringLiteral(
                        "随机数一致，但缺少名单文件，中奖者未能按名单核对（请用 --lists 指定名单所在的文件夹）；记录为")
                    + StopSaid(kind, stop) + then);
                ++unchecked;
            } else if (stop.value("abandoned").toBool()) {
                verdict.lines.append(where + QStringLiteral("一致（转盘未停稳即中止，无人中奖）") + then);
                ++agreed;
            } else {
                verdict.lines.append(where + QStringLiteral("一致：") + StopSaid(kind, stop) + then);
                ++agreed;
            }
        }
        // Filed from a journal that broke off (a full disk, a crash while
        // writing): the draws after the last one kept are not in the record.
        if (opening.value("journalCut").toBool()) {
            verdict.lines.append(
                round
                + QStringLiteral(
                      "：不完整：备份记录在第 %1 次之后中断（磁盘已满或程序意外退出），此后的抽奖没有记录，未能核对")
                      .arg(stops.size()));
            ++unchecked;
        }
    }
    // A record cut short after the save still checks stop by stop: only the
    // results saved with it tell that stops are missing.
    QString compared;
    if (results) {
        int differences = 0;
        verdict.lines.append(CompareWithResults(openings, *results, &differences));
        disagreed += differences;
    } else {
        compared = QStringLiteral("没有找到与记录同名的结果文件，未能与之对照，无法确认记录没有缺少哪一次。");
    }
    verdict.lines.append(
        QStringLiteral("共 %1 项一致，%2 项不一致，%3 项未能核对。").arg(agreed).arg(disagreed).arg(unchecked)
        + (disagreed == 0 && unchecked == 0 ? QStringLiteral("全部一致。") : QString()) + compared);
    verdict.exitCode = disagreed == 0 && unchecked == 0 ? 0 : 1;
    return verdict;
}

int RunVerifyCommand(const QStringList& arguments)
{
    QString file;
    QString lists;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--verify") && i + 1 < arguments.size())
            file = arguments[++i];
        else if (arguments[i] == QLatin1String("--lists") && i + 1 < arguments.size())
            lists = arguments[++i];
    }
    RecordVerdict verdict;
    const QFileInfo info(file);
    if (file.isEmpty()) {
        verdict.lines.append(QStringLiteral("用法：xinglan-draw --verify 文件.record.json [--lists 名单文件夹]"));
        verdict.exitCode = 2;
    } else if (!info.isFile()) {
        verdict.lines.append(QStringLiteral("无法读取：找不到文件 %1").arg(file));
        verdict.exitCode = 2;
    } else if (info.size() > kMaxRecordBytes) {
        verdict =
            Unreadable(QStringLiteral("记录文件大于 %1 MB，不是本程序写的记录").arg(kMaxRecordBytes / (1024 * 1024)));
    } else {
        // The results saved with the record: "<base>.txt" beside "<base>.record.json".
        QString resultsPath = file;
        if (resultsPath.endsWith(QStringLiteral(".record.json"), Qt::CaseInsensitive))
            resultsPath.chop(int(qstrlen(".record.json")));
        resultsPath += QStringLiteral(".txt");
        const QFileInfo resultsInfo(resultsPath);
        if (resultsInfo.isFile()) {
            const Text results = ReadFileText(resultsPath);
            verdict = VerifyRecord(ReadFileBytes(file), lists, &results);
        } else {
            verdict = VerifyRecord(ReadFileBytes(file), lists);
        }
    }
    for (const QString& line : verdict.lines)
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
    return verdict.exitCode;
}

} // namespace xl
