#include "records/record_verify.h"

#include "data/list_file.h"

#include "journal/draw_record.h"
#include "roster/remaining_entries.h"
#include "roster/roster_draw.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "wheel/wheel_draw.h"

#include <QDir>
#include <QHash>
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

QString DrawsText(const std::vector<RandomDraw>& draws)
{
    QStringList parts;
    for (const RandomDraw& d : draws)
        parts.append(QStringLiteral("%1（%2..%3）").arg(d.value).arg(d.low).arg(d.high));
    return parts.join(QStringLiteral("，"));
}

struct ListFound {
    TextList entries;
    bool known = false; // the entries themselves are at hand
    QString problem; // why a given list file does not agree
    qsizetype count = 0; // entries at the opening
};

// A list of the opening: its items kept in the record, or its file in the
// lists folder (its digest must agree), or, failing both, only its size.
ListFound FindList(const QJsonObject& list, const QString& folder, bool dropBlanks)
{
    ListFound found;
    // No list the program reads comes near this; a larger count is an edit.
    constexpr double kMostEntries = 100000000;
    const double recorded = list.value("entries").toDouble(-1);
    if (!(recorded >= 0 && recorded <= kMostEntries) || recorded != double(qint64(recorded))) {
        found.problem = QStringLiteral("记录中%1的条目数无效").arg(list.value("role").toString());
        return found;
    }
    const qsizetype entries = qsizetype(recorded);
    found.count = entries;
    if (list.contains("items")) {
        found.entries = FromRecordTexts(list.value("items").toArray());
        found.known = true;
        if (found.entries.size() != entries)
            found.problem = QStringLiteral("记录中的%1条目数与记录不符").arg(list.value("role").toString());
        return found; // the items themselves are what the draw used
    }
    const QString file = list.value("file").toString();
    if (!folder.isEmpty() && !file.isEmpty() && QFileInfo::exists(QDir(folder).filePath(file))) {
        const QByteArray bytes = ReadFileBytes(QDir(folder).filePath(file));
        if (Sha256Hex(bytes) != list.value("sha256").toString()) {
            found.problem = QStringLiteral("名单文件“%1”与记录的校验值不符（文件被改过或不是这次用的名单）").arg(file);
        } else {
            // Read as the draw read it: any encoding and line end, over-long
            // lines left out.
            found.entries = ListEntriesIn(bytes).entries;
            if (dropBlanks)
                RemoveBlankEntries(found.entries);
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

// The winners of each roster opening of a record, each with the time of
// the first stop that drew it: the earlier winners a later opening of the
// same day may leave out.
using OpeningWinners = QHash<Text, QString>;
std::vector<OpeningWinners> RosterWinnersOf(const QJsonArray& openings)
{
    std::vector<OpeningWinners> all(size_t(openings.size()));
    for (qsizetype o = 0; o < openings.size(); ++o) {
        const QJsonObject opening = openings[o].toObject();
        if (opening.value("kind").toString() != QLatin1String("roster"))
            continue;
        for (const QJsonValue& stop : opening.value("stops").toArray()) {
            const QString time = stop.toObject().value("time").toString();
            for (const Text& winner : FromRecordTexts(stop.toObject().value("winners").toArray())) {
                auto it = all[size_t(o)].find(winner);
                if (it == all[size_t(o)].end())
                    all[size_t(o)].insert(winner, time);
                else if (time < *it)
                    *it = time;
            }
        }
    }
    return all;
}

struct StopCheck {
    QString problem; // empty: agrees
    bool unchecked = false; // winners could not be compared by name
};

class Replay {
public:
    // `others` holds the winners of every opening of the record, this one
    // (`index`) among them; may be null.
    Replay(const QJsonObject& opening, const QString& folder, const QByteArray& seed,
           const std::vector<OpeningWinners>* others = nullptr, qsizetype index = -1)
        : opening_(opening), folder_(folder), random_(seed), others_(others), index_(index)
    {
        kind_ = opening.value("kind").toString();
        if (kind_ == QLatin1String("roster")) {
            names_ = FindList(ListByRole(opening, "names"), folder, true);
            numbers_ = FindList(ListByRole(opening, "numbers"), folder, true);
            prizes_ = FindList(ListByRole(opening, "prizes"), folder, false);
            namesLeft_ = RemainingEntries(names_.count);
            numbersLeft_ = RemainingEntries(numbers_.count);
            for (const ListFound* l : {&names_, &numbers_, &prizes_})
                if (!l->problem.isEmpty())
                    listProblems_.append(l->problem);
        } else if (kind_ == QLatin1String("grid")) {
            prizes_ = FindList(ListByRole(opening, "grid-prizes"), folder, false);
        } else if (kind_ == QLatin1String("wheel")) {
            prizes_ = FindList(ListByRole(opening, "wheel-prizes"), folder, false);
        }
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
        if (kind_ == QLatin1String("roster"))
            RosterStop(stop, &winners, &prize, &compareWinners, &changeProblem);
        else if (kind_ == QLatin1String("grid"))
            GridStop(stop, &winners, &prize);
        else
            WheelStop(stop, &winners, &prize);

        bool ok = false;
        const std::vector<RandomDraw> recorded = FromRecordDraws(stop.value("values").toArray(), &ok);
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
            const TextList recordedWinners = FromRecordTexts(stop.value("winners").toArray());
            if (recordedWinners.size() != winners.size())
                check.problem = QStringLiteral("中奖人数不符：记录为 %1 人，应为 %2 人")
                                    .arg(recordedWinners.size())
                                    .arg(winners.size());
            else if (!compareWinners)
                check.unchecked = !winners.isEmpty();
            else if (recordedWinners != winners)
                check.problem =
                    QStringLiteral("中奖者不符：记录为 %1，应为 %2").arg(Joined(recordedWinners), Joined(winners));
        }
        return check;
    }

private:
    // An earlier winner of the day: of an earlier stop of this opening, or
    // drawn no later than `time` in another opening of the record.
    bool EarlierWinner(const Text& text, const QString& time) const
    {
        if (ownWinners_.contains(text))
            return true;
        for (size_t o = 0; others_ && o < others_->size(); ++o) {
            if (qsizetype(o) == index_)
                continue;
            const auto it = (*others_)[o].constFind(text);
            if (it != (*others_)[o].constEnd() && (time.isEmpty() || it->isEmpty() || *it <= time))
                return true;
        }
        return false;
    }

    // "弃奖重抽" after the stop before: the prize it took goes back to its
    // place. Returns what does not agree.
    QString ReplayRedraw(const QJsonObject& redraw)
    {
        const TextList absent = FromRecordTexts(redraw.value("absent").toArray());
        if (absent.isEmpty() || absent != lastWinners_)
            return QStringLiteral("弃奖重抽的未到场者（%1）不是上一次的中奖者").arg(Joined(absent));
        const bool returned = redraw.contains("prize");
        const Text prize = FromRecordText(redraw.value("prize").toString());
        const double place = redraw.value("place").toDouble(-1);
        if (returned != (lastPrizePlace_ > 0)
            || (returned && (prize != lastPrizeTaken_ || place != double(lastPrizePlace_))))
            return QStringLiteral("弃奖重抽退回的奖品“%1”（第 %2 位）不是上一次从奖品名单中取出的")
                .arg(FromGbk(prize))
                .arg(redraw.value("place").toVariant().toString());
        if (returned)
            prizes_.entries.insert(std::min(lastPrizePlace_ - 1, prizes_.entries.size()), prize);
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

    void RosterStop(const QJsonObject& stop, TextList* winners, Text* prize, bool* compareWinners,
                    QString* changeProblem)
    {
        // The changes since the stop before come first, in the order they
        // were made: a redraw right after that stop, then the starts.
        if (stop.contains("redraw"))
            *changeProblem = ReplayRedraw(stop.value("redraw").toObject());
        for (const QJsonValue& batch : stop.value("leftOut").toArray())
            if (changeProblem->isEmpty())
                *changeProblem = ReplayLeftOut(batch, stop.value("time").toString());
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
        const int count = stop.value("count").toInt();
        const qsizetype n = left.size();
        if (prizeMode == QLatin1String("rolled")) {
            if (!prizes_.entries.isEmpty() && n > 0)
                *prize = At(prizes_.entries, random_.Int(1, int(prizes_.entries.size())));
        } else if (prizeMode == QLatin1String("fixed")) {
            *prize = FromRecordText(stop.value("prize").toString());
        }
        bool anybody = false;
        if (count <= 1) {
            if (n > 0) {
                const qsizetype place = left.Find(random_.Int(1, int(n)));
                winners->append(entry(place));
                left.Remove(place);
                anybody = true;
            }
        } else if (count < n) {
            // The positions refer to the list before this stop's removals.
            std::vector<qsizetype> places;
            for (qsizetype pos : RosterDraw::DrawPositions(n, count, random_))
                places.push_back(left.Find(pos));
            for (qsizetype place : places) {
                winners->append(entry(place));
                left.Remove(place);
            }
            anybody = !places.empty();
        } else if (n > 0 && stop.value("allDrawn").toBool()) {
            for (qsizetype place = 1; place <= left.original(); ++place) {
                if (left.Contains(place)) {
                    winners->append(entry(place));
                    left.Remove(place);
                }
            }
            anybody = true;
        }
        if (anybody && prizes_.entries.size() != 1 && !prize->isEmpty()) {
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

    QJsonObject opening_;
    QString folder_;
    QString kind_;
    SeededRandom random_;
    QString source_ = QStringLiteral("种子");
    ListFound names_, numbers_, prizes_;
    RemainingEntries namesLeft_{0}, numbersLeft_{0};
    QStringList listProblems_;
    const std::vector<OpeningWinners>* others_ = nullptr;
    qsizetype index_ = -1;
    QSet<Text> ownWinners_; // recorded winners of the stops so far
    TextList lastWinners_; // recorded winners of the stop before
    Text lastPrizeTaken_; // the prize the stop before took from the list,
    qsizetype lastPrizePlace_ = 0; // from this one-based place (0: none)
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

} // namespace

RecordVerdict VerifyRecord(const QByteArray& content, const QString& listsFolder)
{
    RecordVerdict verdict;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(content, &parseError);
    const QJsonObject root = doc.object();
    if (doc.isNull() || !doc.isObject()) {
        verdict.lines.append(QStringLiteral("无法读取：文件不是完整的 JSON（%1，位置 %2）")
                                 .arg(parseError.errorString())
                                 .arg(parseError.offset));
        verdict.exitCode = 2;
        return verdict;
    }
    if (root.value("format").toString() != QLatin1String(kRecordFormat)) {
        verdict.lines.append(QStringLiteral("无法读取：这不是抽奖校验记录"));
        verdict.exitCode = 2;
        return verdict;
    }
    const int version = root.value("version").toInt();
    if (version != 1 && version != kRecordVersion) {
        verdict.lines.append(
            QStringLiteral("无法读取：记录的格式版本为 %1，本程序只认得版本 1 至 %2（请用更新的程序核对）")
                .arg(root.value("version").toVariant().toString())
                .arg(kRecordVersion));
        verdict.exitCode = 2;
        return verdict;
    }
    const QJsonArray openings = root.value("openings").toArray();
    if (openings.isEmpty()) {
        verdict.lines.append(QStringLiteral("无法读取：记录中没有任何一轮抽奖"));
        verdict.exitCode = 2;
        return verdict;
    }
    int agreed = 0, disagreed = 0, unchecked = 0;
    const std::vector<OpeningWinners> rosterWinners = RosterWinnersOf(openings);
    for (qsizetype o = 0; o < openings.size(); ++o) {
        const QJsonObject opening = openings[o].toObject();
        const QString round = QStringLiteral("第 %1 轮").arg(o + 1);
        const QByteArray seed = QByteArray::fromHex(opening.value("seed").toString().toLatin1());
        const QString commitment = opening.value("commitment").toString();
        const QString generator = opening.value("generator").toString();
        // Version 2: a key per stop, chained to the commitment. Version 1:
        // one seed for the opening, whose SHA-256 is the commitment.
        const bool chained = generator == QLatin1String(kRecordGenerator);
        std::optional<KeyLinks> links;
        if (!chained && generator != QLatin1String(kSeedRecordGenerator)) {
            verdict.lines.append(round + QStringLiteral("：无法读取：随机数的算法不是本程序认得的"));
            ++disagreed;
            continue;
        }
        if (chained) {
            const QByteArray committed = KeyFrom(opening.value("commitment"));
            if (committed.isEmpty() || !opening.value("chain").isDouble()) {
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
            verdict.lines.append(round
                                 + QStringLiteral("：校验码 %1，每一次的密钥须与之相连").arg(commitment.left(16)));
        } else if (seed.size() != kSeedBytes) {
            verdict.lines.append(round + QStringLiteral("：不一致：记录中没有完整的种子，无法核对"));
            ++disagreed;
            continue;
        } else if (SeedCommitment(seed) != commitment) {
            verdict.lines.append(
                round
                + QStringLiteral("：不一致：种子与抽奖前显示的校验码 %1 不符（种子被改过）").arg(commitment.left(16)));
            ++disagreed;
            continue;
        } else {
            verdict.lines.append(round + QStringLiteral("：一致：种子与校验码 %1 相符").arg(commitment.left(16)));
        }
        Replay replay(opening, listsFolder, seed, &rosterWinners, o);
        if (!replay.knownKind()) {
            verdict.lines.append(
                round + QStringLiteral("：无法读取：未知的抽奖方式“%1”").arg(opening.value("kind").toString()));
            ++disagreed;
            continue;
        }
        for (const QString& problem : replay.listProblems()) {
            verdict.lines.append(round + QStringLiteral("：不一致：") + problem);
            ++disagreed;
        }
        const QJsonArray stops = opening.value("stops").toArray();
        for (qsizetype s = 0; s < stops.size(); ++s) {
            QString linkProblem;
            QString renewed;
            if (links) {
                QByteArray key;
                linkProblem = links->Follow(stops[s].toObject(), &key, &renewed);
                replay.UseKey(key); // replayed all the same, so later stops see the same lists
            }
            StopCheck check = replay.Check(stops[s].toObject());
            if (!linkProblem.isEmpty())
                check.problem = linkProblem;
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
                        "随机数一致，但缺少名单文件，中奖者未能按名单核对（请用 --lists 指定名单所在的文件夹）")
                    + then);
                ++unchecked;
            } else {
                const bool abandoned = stops[s].toObject().value("abandoned").toBool();
                verdict.lines.append(where + QStringLiteral("一致")
                                     + (abandoned ? QStringLiteral("（转盘未停稳即中止，无人中奖）") : QString())
                                     + then);
                ++agreed;
            }
        }
    }
    verdict.lines.append(
        QStringLiteral("共 %1 项一致，%2 项不一致，%3 项未能核对。").arg(agreed).arg(disagreed).arg(unchecked)
        + (disagreed == 0 && unchecked == 0 ? QStringLiteral("全部一致。") : QString()));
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
    if (file.isEmpty()) {
        verdict.lines.append(QStringLiteral("用法：xinglan-draw --verify 文件.record.json [--lists 名单文件夹]"));
        verdict.exitCode = 2;
    } else if (!QFileInfo(file).isFile()) {
        verdict.lines.append(QStringLiteral("无法读取：找不到文件 %1").arg(file));
        verdict.exitCode = 2;
    } else {
        verdict = VerifyRecord(ReadFileBytes(file), lists);
    }
    for (const QString& line : verdict.lines)
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
    return verdict.exitCode;
}

} // namespace xl
