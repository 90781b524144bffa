#include "records/record_verify.h"

#include "data/evening_seal.h"
#include "data/list_file.h"
#include "data/prize_plan.h"
#include "journal/draw_record.h"
#include "records/draw_kinds.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace xl {

namespace {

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

bool IsSettings(const QJsonValue& v)
{
    if (!v.isObject())
        return false;
    for (const QJsonValue& s : v.toObject())
        if (!IsWhole(s))
            return false;
    return true;
}

// Whether the opening has the fields, and only the fields, the program
// writes for its form; empty when it does.
QString ShapeProblem(const QJsonObject& opening, RecordForm form, const RecordKind& kind)
{
    const bool seed = form == RecordForm::Seed;
    const bool bound = form >= RecordForm::Bound;
    QString problem = FieldsProblem(opening,
                                    {{"program", IsString, false},
                                     {"kind", IsString, true},
                                     {"generator", IsString, true},
                                     {"opened", IsString, false},
                                     {"closed", IsString, false},
                                     {"journalCut", IsBool, false},
                                     {"form", IsWhole, form == RecordForm::Stops},
                                     {"pending", IsObject, false},
                                     {"hall", IsObject, false},
                                     {"seal", IsObject, false},
                                     {"eveningSecret", IsString, false},
                                     {"discarded", IsBool, false},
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
        // the optional ones may be left out.
        const std::vector<RecordList> roles = kind.Lists();
        size_t role = 0;
        for (qsizetype i = 0; i < lists.size(); ++i, ++role) {
            const QJsonObject list = lists[i].toObject();
            while (role < roles.size() && roles[role].optional && list.value("role").toString() != roles[role].role)
                ++role;
            if (role >= roles.size() || list.value("role").toString() != roles[role].role
                || list.contains("items") != roles[role].keptWhole)
                return QStringLiteral("记录中的名单不是这种抽奖所用的那几份");
        }
        for (; role < roles.size(); ++role)
            if (!roles[role].optional)
                return QStringLiteral("记录中的名单不是这种抽奖所用的那几份");
        const QJsonObject settings = opening.value("settings").toObject();
        if (settings.keys() != kind.Settings())
            return QStringLiteral("记录中的抽奖设置不是这种抽奖所有的");
    }
    // The fields of the draw's stops, then those of every stop.
    Fields stopFields = kind.StopFields();
    stopFields.insert(stopFields.end(),
                      {{"time", IsString, true},
                       {"values", IsArray, true},
                       {"key", IsString, false},
                       {"hall", IsString, false},
                       {"nextCommitment", IsString, false}});
    for (const QJsonValue& v : opening.value("stops").toArray()) {
        if (!v.isObject())
            return QStringLiteral("记录中的某一次无法读取");
        const QJsonObject stop = v.toObject();
        problem = FieldsProblem(stop, stopFields, QStringLiteral("记录中的某一次"));
        if (!problem.isEmpty())
            return problem;
        if (seed && (stop.contains("key") || stop.contains("nextCommitment")))
            return QStringLiteral("记录中的某一次有密钥，但这一次打开用的是种子");
    }
    return {};
}

// The key of a stop's stream: its chain key, with the evening's secret of a
// sealed opening and the hall's numbers when the stop names them
// (StopStreamKey, as the live draw keys it).
QByteArray StreamKey(const QByteArray& key, const QJsonObject& stop, const QByteArray& secret)
{
    return StopStreamKey(key, secret, stop.value("hall").toString().toLatin1());
}

struct StopCheck {
    QString problem; // empty: agrees
    bool unchecked = false; // winners could not be compared by name
};

// One opening's stops replayed by its draw from the choices of the seed or
// of each stop's key, and compared with what the record says they gave.
class Replay {
public:
    Replay(const RecordKind& kind, const QJsonObject& opening, qsizetype index, RecordForm form,
           const RecordLists& lists, const QByteArray& seed)
        : random_(seed), replay_(kind.Replay(opening, index, form, lists)),
          secret_(QByteArray::fromHex(opening.value("eveningSecret").toString().toLatin1()))
    {}

    const QStringList& listProblems() const { return replay_->listProblems(); }
    QString Pending(const QJsonObject& changes) { return replay_->Pending(changes); }
    // The choices of the next stop come from the stream of its key.
    void UseKey(const QByteArray& key, const QJsonObject& stop)
    {
        random_.Rekey(StreamKey(key, stop, secret_));
        source_ = QStringLiteral("密钥") + (secret_.isEmpty() ? QString() : QStringLiteral("、晚会密钥"))
            + (stop.contains("hall") ? QStringLiteral("和现场随机数") : QString());
    }

    StopCheck Check(const QJsonObject& stop)
    {
        StopCheck check;
        bool ok = false;
        const std::vector<RandomDraw> recorded = FromRecordDraws(stop.value("values").toArray(), &ok);
        const qsizetype recordedWinners = stop.value("winners").toArray().size();
        const ReplayedStop replayed = replay_->Stop(stop, random_, qsizetype(recorded.size()), recordedWinners);
        const TextList& winners = replayed.winners;
        const Text& prize = replayed.prize;

        const std::vector<RandomDraw> drawn = random_.TakeDraws();
        if (!replayed.problem.isEmpty()) {
            check.problem = replayed.problem;
        } else if (!ok) {
            check.problem = QStringLiteral("随机数一栏无法读取");
        } else if (recorded != drawn) {
            check.problem = QStringLiteral("随机数不符：记录为 %1，由%2算出 %3")
                                .arg(DrawsText(recorded).isEmpty() ? QStringLiteral("无") : DrawsText(recorded),
                                     source_, DrawsText(drawn).isEmpty() ? QStringLiteral("无") : DrawsText(drawn));
        } else if (FromRecordText(stop.value("prize").toString()) != prize) {
            check.problem =
                QStringLiteral("奖品不符：记录为“%1”，应为“%2”").arg(stop.value("prize").toString(), FromGbk(prize));
        } else if (!replayed.mismatch.isEmpty()) {
            check.problem = replayed.mismatch;
        } else {
            const TextList recordedNames = FromRecordTexts(stop.value("winners").toArray());
            if (recordedNames.size() != winners.size())
                check.problem = QStringLiteral("中奖人数不符：记录为 %1 人，应为 %2 人")
                                    .arg(recordedNames.size())
                                    .arg(winners.size());
            else if (!replayed.compareWinners)
                check.unchecked = !winners.isEmpty();
            else if (recordedNames != winners)
                check.problem = QStringLiteral("中奖者不符：记录为 %1，应为 %2")
                                    .arg(JoinedShort(recordedNames), JoinedShort(winners));
        }
        return check;
    }

private:
    SeededRandom random_;
    QString source_ = QStringLiteral("种子");
    std::unique_ptr<OpeningReplay> replay_;
    QByteArray secret_; // a sealed opening's evening secret
};

// What is wrong with a stop's hall's numbers, given the opening's ("hall":
// the digits and when they were entered; empty when the opening took none).
// Every stop of an opening that took them must be drawn after they were
// entered and name them.
QString HallProblem(const QJsonObject& hall, const QJsonObject& stop)
{
    if (hall.isEmpty())
        return stop.contains("hall") ? QStringLiteral("本次有现场随机数，但这一次打开没有输入现场随机数") : QString();
    const QString digits = hall.value("digits").toString();
    if (CheckHallDigits(digits.toLatin1()) != HallDigitsCheck::Fine)
        return QStringLiteral("现场随机数“%1”无效").arg(digits.left(40));
    const QDateTime entered = QDateTime::fromString(hall.value("time").toString(), Qt::ISODate);
    const QDateTime drawn = QDateTime::fromString(stop.value("time").toString(), Qt::ISODate);
    if (!stop.contains("hall") || (entered.isValid() && drawn.isValid() && drawn < entered))
        return QStringLiteral("本次在现场随机数 %1 输入之前就已抽取").arg(digits);
    if (stop.value("hall").toString() != digits)
        return QStringLiteral("本次所用的现场随机数 %1 不是输入的 %2").arg(stop.value("hall").toString(), digits);
    return {};
}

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

// Every result line of the results file is a stop of the record and every
// stop a result line; one line per difference (at most 20 named).
QStringList CompareWithResults(const QJsonArray& openings, const RecordKinds& kinds, const Text& results,
                               int* differences)
{
    const QString kind = openings.first().toObject().value("kind").toString();
    // The results of a kind the program does not know (its openings
    // disagree already) are read as the wheel's.
    const RecordKind* known = kinds.Find(kind) ? kinds.Find(kind) : kinds.Find(QStringLiteral("wheel"));
    struct Place {
        qsizetype opening, stop;
    };
    QHash<Text, QList<Place>> recorded;
    qsizetype count = 0;
    for (qsizetype o = 0; o < openings.size(); ++o) {
        const QJsonObject opening = openings[o].toObject();
        // A discarded opening's winners were never written to the results.
        if (opening.value("kind").toString() != kind || opening.value("discarded").toBool())
            continue;
        const QJsonArray stops = opening.value("stops").toArray();
        for (qsizetype s = 0; s < stops.size(); ++s) {
            const QJsonObject stop = stops[s].toObject();
            for (const Text& result : known->Results(stop)) {
                recorded[result].append({o, s});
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
    const TextList inFile = known->ResultsIn(results);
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

// Every forfeit line ("弃奖重抽") of the results file is a forfeit of the
// record, carried by a stop or kept after an opening's last stop, and every
// forfeit of the record a line; one line per difference (at most 20 named).
// Only when every opening of the file's kind that was saved is of version 4:
// before it a forfeit after the last stop was kept nowhere.
QStringList CompareForfeits(const QJsonArray& openings, const RecordKinds& kinds, const Text& results, int* differences)
{
    *differences = 0;
    const QString kind = openings.first().toObject().value("kind").toString();
    const RecordKind* known = kinds.Find(kind);
    if (!known)
        return {};
    QHash<Text, QStringList> recorded; // where each was made
    for (qsizetype o = 0; o < openings.size(); ++o) {
        const QJsonObject opening = openings[o].toObject();
        if (opening.value("kind").toString() != kind || opening.value("discarded").toBool())
            continue;
        if (opening.value("form") != QJsonValue(int(RecordForm::Stops)))
            return {};
        const QJsonArray stops = opening.value("stops").toArray();
        for (qsizetype s = 0; s < stops.size(); ++s)
            for (const Text& forfeit : known->Forfeits(stops[s].toObject()))
                recorded[forfeit].append(QStringLiteral("第 %1 次打开 第 %2 次之前").arg(o + 1).arg(s + 1));
        for (const Text& forfeit : known->Forfeits(opening.value("pending").toObject()))
            recorded[forfeit].append(QStringLiteral("第 %1 次打开 最后一次之后").arg(o + 1));
    }
    QStringList lines;
    constexpr int kNamed = 20;
    const auto tell = [&](const QString& line) {
        if ((*differences)++ < kNamed)
            lines.append(line);
    };
    const TextList inFile = known->ForfeitsIn(results);
    for (const Text& forfeit : inFile) {
        auto it = recorded.find(forfeit);
        if (it == recorded.end() || it->isEmpty())
            tell(QStringLiteral("不一致：结果文件中的“%1”在记录中没有对应的弃奖重抽（结果文件或记录被改过）")
                     .arg(FromGbk(forfeit)));
        else
            it->removeFirst();
    }
    QStringList missing;
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it)
        for (const QString& where : *it)
            missing.append(QStringLiteral("不一致：%1的“%2”不在结果文件中").arg(where, FromGbk(it.key())));
    missing.sort();
    for (const QString& line : missing)
        tell(line);
    if (*differences > kNamed)
        lines.append(QStringLiteral("……共 %1 处弃奖重抽不一致").arg(*differences));
    if (*differences == 0 && !inFile.isEmpty())
        lines.append(QStringLiteral("一致：结果文件中的 %1 条弃奖重抽与记录逐一对应").arg(inFile.size()));
    return lines;
}

RecordVerdict Unreadable(const QString& why)
{
    RecordVerdict verdict;
    verdict.lines.append(QStringLiteral("无法读取：") + why);
    verdict.exitCode = 2;
    return verdict;
}

// The lines of a check, and how many things agreed, disagreed or could not
// be checked.
struct Tally {
    QStringList lines;
    int agreed = 0;
    int disagreed = 0;
    int unchecked = 0;

    void Agree(const QString& line)
    {
        lines.append(line);
        ++agreed;
    }
    void Disagree(const QString& line)
    {
        lines.append(line);
        ++disagreed;
    }
    void Unchecked(const QString& line)
    {
        lines.append(line);
        ++unchecked;
    }
};

// Why the record as a whole cannot be checked (empty: it can); its
// openings and version when it can.
QString RecordUnreadable(const QByteArray& content, QJsonArray* openings, int* version)
{
    if (content.size() > kMaxRecordBytes)
        return QStringLiteral("记录文件大于 %1 MB，不是本程序写的记录").arg(kMaxRecordBytes / (1024 * 1024));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(content, &parseError);
    const QJsonObject root = doc.object();
    if (doc.isNull() || !doc.isObject())
        return QStringLiteral("文件不是完整的 JSON（%1，位置 %2）")
            .arg(parseError.errorString())
            .arg(parseError.offset);
    if (const QString twice = DuplicateJsonKey(content); !twice.isEmpty())
        return QStringLiteral("记录中同一处有两个“%1”（记录损坏或被改过）").arg(twice);
    if (root.value("format").toString() != QLatin1String(kRecordFormat))
        return QStringLiteral("这不是抽奖校验记录");
    *version = root.value("version").toInt();
    if (*version < 1 || *version > kRecordVersion || root.value("version").toDouble() != *version)
        return QStringLiteral("记录的格式版本为 %1，本程序只认得版本 1 至 %2（请用更新的程序核对）")
            .arg(root.value("version").toVariant().toString())
            .arg(kRecordVersion);
    *openings = root.value("openings").toArray();
    if (openings->isEmpty())
        return QStringLiteral("记录中没有任何一次打开");
    // One opening's commitment is one chain's key 0: it cannot be there twice.
    QHash<QString, qsizetype> seen;
    for (qsizetype o = 0; o < openings->size(); ++o) {
        const QString commitment = openings->at(o).toObject().value("commitment").toString().toLower();
        if (commitment.isEmpty())
            continue;
        if (seen.contains(commitment))
            return QStringLiteral("第 %1 次打开与第 %2 次打开是同一次打开（校验码相同），记录被改过")
                .arg(seen.value(commitment) + 1)
                .arg(o + 1);
        seen.insert(commitment, o);
    }
    return {};
}

// The form of an opening of a record of `version`. Version 3: the code also
// commits to the lists and settings. Version 2: a key per stop, chained to
// the commitment. Version 1: one seed for the opening, whose SHA-256 is the
// commitment. Null when the opening cannot be checked; `problem` then
// tells why.
std::optional<RecordForm> OpeningForm(const QJsonObject& opening, int version, QString* problem)
{
    const QString generator = opening.value("generator").toString();
    RecordForm form = RecordForm::Seed;
    if (generator == QLatin1String(kRecordGenerator)) {
        form = opening.contains("code") ? RecordForm::Bound : RecordForm::Chain;
        // An opening of version 4 says so; its code begins with its form,
        // so that it cannot pass for an older one.
        if (opening.contains("form")) {
            if (opening.value("form") != QJsonValue(int(RecordForm::Stops)) || !opening.contains("code")) {
                *problem = QStringLiteral("：无法读取：记录的形式“%1”不是本程序认得的")
                               .arg(opening.value("form").toVariant().toString());
                return std::nullopt;
            }
            form = RecordForm::Stops;
        }
    } else if (generator != QLatin1String(kSeedRecordGenerator)) {
        *problem = QStringLiteral("：无法读取：随机数的算法不是本程序认得的");
        return std::nullopt;
    }
    if (int(form) > version) {
        *problem = QStringLiteral("：不一致：这一次打开的形式比记录文件的版本新（记录被改过）");
        return std::nullopt;
    }
    return form;
}

// The opening's code or seed against the code on screen. Returns false when
// the opening's stops cannot be checked; else `links` holds the key chain
// they must follow (none for a seed) and `seed` the seed.
bool CheckCommitment(const QJsonObject& opening, RecordForm form, const QString& round, Tally& tally,
                     std::optional<KeyLinks>* links, QByteArray* seed, QString* openingCode)
{
    const QString commitment = opening.value("commitment").toString();
    const QString older = form >= RecordForm::Bound
        ? QString()
        : QStringLiteral("（旧版记录，版本 %1：校验码不约束名单和奖品）").arg(int(form));
    *seed = QByteArray::fromHex(opening.value("seed").toString().toLatin1());
    if (form == RecordForm::Seed) {
        if (seed->size() != kSeedBytes) {
            tally.Disagree(round + older + QStringLiteral("：不一致：记录中没有完整的种子，无法核对"));
            return false;
        }
        if (SeedCommitment(*seed) != commitment) {
            tally.Disagree(
                round + older
                + QStringLiteral("：不一致：种子与抽奖前显示的校验码 %1 不符（种子被改过）").arg(commitment.left(16)));
            return false;
        }
        tally.lines.append(round + older + QStringLiteral("：一致：种子与校验码 %1 相符").arg(commitment.left(16)));
        return true;
    }
    const QByteArray committed = KeyFrom(opening.value("commitment"));
    if (committed.isEmpty()) {
        tally.Disagree(round + QStringLiteral("：不一致：记录中的校验码或密钥链长度无效，无法核对"));
        return false;
    }
    // The program's chains all have one length. Taken from the record, a
    // shorter one would let a new chain, never shown on screen, stand in for
    // the rest of the opening.
    if (opening.value("chain").toDouble() != KeyChain::kLength) {
        tally.Disagree(round
                       + QStringLiteral("：不一致：记录中的密钥链长度 %1 不是本程序所用的 %2（记录被改过）")
                             .arg(opening.value("chain").toDouble())
                             .arg(KeyChain::kLength));
        return false;
    }
    links->emplace(committed, KeyChain::kLength);
    if (form < RecordForm::Bound) {
        tally.lines.append(round + older
                           + QStringLiteral("：校验码 %1，每一次的密钥须与之相连").arg(commitment.left(16)));
        return true;
    }
    const QString code =
        OpeningCode(opening.value("kind").toString(), opening.value("generator").toString(), KeyChain::kLength,
                    commitment, opening.value("settings").toObject(), opening.value("lists").toArray(), int(form),
                    opening.value("seal").toObject().value("digest").toString());
    *openingCode = code;
    tally.lines.append(round
                       + QStringLiteral("：校验码 %1（须与抽奖前屏幕上显示的相同；它约束密钥链、"
                                        "所用各名单和奖品的校验值及抽奖设置），每一次的密钥须与之相连")
                             .arg(code.left(16)));
    if (code != opening.value("code").toString())
        tally.Disagree(
            round
            + QStringLiteral("：不一致：记录中的校验码 %1 不是由记录的密钥链、名单和设置算出的（记录被改过）")
                  .arg(opening.value("code").toString().left(16)));
    return true;
}

// Each stop of the opening: its key in the chain, its replay, one line.
// Returns the stop code of the last stop that has one (the opening's code
// when none has; empty without an opening code).
QString CheckStops(const QJsonArray& stops, const RecordKind& kind, Replay& replay, std::optional<KeyLinks>& links,
                   const QString& round, const QString& openingCode, const QJsonObject& hall, Tally& tally)
{
    // Each stop code follows the one before, the first the opening's code.
    QString lastCode = openingCode;
    for (qsizetype s = 0; s < stops.size(); ++s) {
        const QJsonObject stop = stops[s].toObject();
        QString linkProblem;
        QString renewed;
        if (links) {
            QByteArray key;
            linkProblem = links->Follow(stop, &key, &renewed);
            replay.UseKey(key, stop); // replayed all the same, so later stops see the same lists
        }
        if (const QString hallProblem = HallProblem(hall, stop); !hallProblem.isEmpty())
            linkProblem = linkProblem.isEmpty() ? hallProblem : linkProblem + QStringLiteral("；") + hallProblem;
        StopCheck check = replay.Check(stop);
        if (!linkProblem.isEmpty())
            check.problem = check.problem.isEmpty() ? linkProblem : linkProblem + QStringLiteral("；") + check.problem;
        const QString where = round + QStringLiteral(" 第 %1 次：").arg(s + 1);
        QString then = renewed.isEmpty() ? QString() : QStringLiteral("（密钥链用完，此后的校验码为 %1）").arg(renewed);
        if (!openingCode.isEmpty() && HasStopCode(stop)) {
            lastCode = StopCode(lastCode, stop.value("key").toString(), stop);
            const QString shown =
                QStringLiteral("（本次校验码 %1，须与抽取后屏幕上显示的相同）").arg(lastCode.left(kStopCodeDigits));
            then += shown;
            if (!check.problem.isEmpty())
                check.problem += shown;
        }
        if (!check.problem.isEmpty())
            tally.Disagree(where + QStringLiteral("不一致：") + check.problem);
        else if (check.unchecked)
            tally.Unchecked(
                where
                + QStringLiteral(
                    "随机数一致，但缺少名单文件，中奖者未能按名单核对（请用 --lists 指定名单所在的文件夹）；记录为")
                + kind.Said(stop) + then);
        else
            tally.Agree(where + kind.Agreed(stop) + then);
    }
    return lastCode;
}

// The forfeit an opening kept after its last stop ("pending"): replayed
// against that stop, no earlier than it and no later than the closing, and,
// in an opening with stop codes, with the code it showed (ForfeitCode).
void CheckPending(const QJsonObject& opening, Replay& replay, const QString& round, const QString& lastCode,
                  Tally& tally)
{
    const QJsonObject pending = opening.value("pending").toObject();
    QString problem = replay.Pending(pending);
    const QJsonArray stops = opening.value("stops").toArray();
    const QDateTime time = QDateTime::fromString(pending.value("time").toString(), Qt::ISODate);
    const QDateTime last = stops.isEmpty()
        ? QDateTime()
        : QDateTime::fromString(stops.last().toObject().value("time").toString(), Qt::ISODate);
    const QDateTime closed = QDateTime::fromString(opening.value("closed").toString(), Qt::ISODate);
    if (problem.isEmpty() && !lastCode.isEmpty()
        && (!time.isValid() || (last.isValid() && time < last) || (closed.isValid() && time > closed)))
        problem =
            QStringLiteral("弃奖重抽的时间“%1”不在最后一次抽奖与关闭窗口之间").arg(pending.value("time").toString());
    const QString shown = lastCode.isEmpty() ? QString()
                                             : QStringLiteral("（弃奖校验码 %1，须与弃奖后屏幕上显示的相同）")
                                                   .arg(ForfeitCode(lastCode, pending).left(kStopCodeDigits));
    const QString where = round + QStringLiteral(" 最后一次之后：");
    if (!problem.isEmpty())
        tally.Disagree(where + QStringLiteral("不一致：") + problem + shown);
    else if (!shown.isEmpty())
        tally.Agree(where + QStringLiteral("一致：弃奖重抽，未到场者 ")
                    + JoinedShort(FromRecordTexts(pending.value("redraw").toObject().value("absent").toArray()))
                    + shown);
}

// Whether `items` can be read from `entries` in order, each entry at most
// once (a prize list that earlier openings of the run took prizes out of).
bool InOrderWithin(const TextList& items, const TextList& entries)
{
    qsizetype at = 0;
    for (const Text& item : items) {
        while (at < entries.size() && entries[at] != item)
            ++at;
        if (at == entries.size())
            return false;
        ++at;
    }
    return true;
}

// The seal of a sealed opening (封存): its digest is its own, the secret the
// opening reveals is the one it committed to, the opening came after it,
// asked the hall for digits, and used the sealed lists: those digested by
// their bytes directly, the prize lists kept whole (with their files in the
// lists folder, unchanged since the seal) read from the sealed files.
void CheckSealOf(const QJsonObject& opening, const RecordLists& lists, const QString& round, Tally& tally)
{
    if (!opening.contains("seal") && !opening.contains("eveningSecret"))
        return;
    QString problem;
    const std::optional<EveningSeal> seal = EveningSeal::FromJson(opening.value("seal").toObject(), &problem);
    if (!seal) {
        tally.Disagree(round + QStringLiteral("：不一致：记录中的封存无法核对：") + problem);
        return;
    }
    const QString sealedOn = QStringLiteral("%1封存的").arg(seal->DayText());
    tally.lines.append(round
                       + QStringLiteral("：封存码 %1（%2 封存，须与活动前公布的相同）")
                             .arg(seal->Code(), seal->sealed.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    QStringList differ;
    const QByteArray secret = QByteArray::fromHex(opening.value("eveningSecret").toString().toLatin1());
    if (secret.size() != kSealSecretBytes || SecretCommitment(secret) != seal->secretSha256)
        differ << QStringLiteral("记录中的晚会密钥不是封存时承诺的那一个");
    const QDateTime opened = QDateTime::fromString(opening.value("opened").toString(), Qt::ISODate);
    if (opened.isValid() && opened < seal->sealed)
        differ << QStringLiteral("这一次打开在封存之前");
    if (!opening.value("hall").isObject() && !opening.value("stops").toArray().isEmpty())
        differ << QStringLiteral("封存的抽奖没有输入现场随机数");
    const auto sealedDigest = [&](const QString& role, bool* known) {
        for (const SealedFile& file : seal->files)
            if (file.role == role) {
                *known = true;
                return file.sha256;
            }
        *known = false;
        return QString();
    };
    for (const QJsonValue& v : opening.value("lists").toArray()) {
        const QJsonObject list = v.toObject();
        const QString role = list.value("role").toString();
        bool known = false;
        const QString digest = sealedDigest(role, &known);
        if (!known)
            continue; // not a file the seal fixes (the event, the plan's start)
        const QString file = list.value("file").toString();
        if (!list.contains("items")) {
            // Digested by the file's bytes: a file missing at the seal reads as empty.
            const QString sealedBytes = digest.isEmpty() ? Sha256Hex(QByteArray()) : digest;
            if (list.value("sha256").toString() != sealedBytes)
                differ << QStringLiteral("名单“%1”与 %2不同").arg(file, sealedOn);
            continue;
        }
        // The wheel's levels are not lines of their file: the window held
        // it to the seal at its opening.
        static const QStringList lineLists{"prizes", "fixed-prizes", "grid-prizes"};
        const bool plan = role == QLatin1String("plan");
        if (!lineLists.contains(role) && !plan)
            continue;
        QString unused;
        const QString path = ListFilePath(lists.folder, file, &unused);
        if (path.isEmpty() || Sha256Hex(ReadFileBytes(path)) != digest)
            continue; // the sealed file is not at hand: held to the seal when the window opened
        const TextList items = FromRecordTexts(list.value("items").toArray());
        // The plan's rounds as the draw reads them from the sealed file.
        if (plan && items != PlanItems(ReadPlanFile(path).rounds))
            differ << QStringLiteral("抽奖计划与 %1不同").arg(sealedOn);
        if (!plan && !InOrderWithin(items, LoadListFile(path).entries))
            differ << QStringLiteral("“%1”中的奖品不是封存的“%1”中的").arg(file);
    }
    // A people list sealed, but none used: it was taken away after the seal.
    bool peopleKnown = false;
    if (const QString people = sealedDigest(QStringLiteral("people"), &peopleKnown); peopleKnown && !people.isEmpty()
        && opening.value("kind").toString() == QLatin1String("roster") && ListByRole(opening, "people").isEmpty())
        differ << QStringLiteral("封存时有人员名单，这一次打开却没有");
    if (differ.isEmpty())
        tally.Agree(round + QStringLiteral("：一致：名单、计划和规则与 %1封存的相同").arg(seal->DayText()));
    else
        tally.Disagree(round + QStringLiteral("：不一致：") + differ.join(QStringLiteral("；")));
}

// Opening `index` of the record: its form and shape, its code, its lists
// and each of its stops.
void CheckOpening(const QJsonObject& opening, qsizetype index, int version, const RecordKinds& kinds,
                  const RecordLists& lists, Tally& tally)
{
    const QString round = QStringLiteral("第 %1 次打开").arg(index + 1);
    QString problem;
    const std::optional<RecordForm> form = OpeningForm(opening, version, &problem);
    if (!form) {
        tally.Disagree(round + problem);
        return;
    }
    const QString kindName = opening.value("kind").toString();
    const RecordKind* kind = kinds.Find(kindName);
    if (!kind) {
        tally.Disagree(round + QStringLiteral("：无法读取：未知的抽奖方式“%1”").arg(kindName));
        return;
    }
    if (const QString shape = ShapeProblem(opening, *form, *kind); !shape.isEmpty()) {
        tally.Disagree(round + QStringLiteral("：不一致：记录的格式不对：") + shape);
        return;
    }
    std::optional<KeyLinks> links;
    QByteArray seed;
    QString openingCode;
    if (!CheckCommitment(opening, *form, round, tally, &links, &seed, &openingCode))
        return;
    // Drawn and then not saved: the results files hold none of it.
    if (opening.value("discarded").toBool())
        tally.lines.append(round + QStringLiteral("：未保存（抽奖后选择了不保存，结果文件中没有这一次打开的中奖者）"));
    if (const QJsonObject hall = opening.value("hall").toObject(); !hall.isEmpty())
        tally.lines.append(
            round
            + QStringLiteral("：现场随机数 %1（%2 输入，此后每一次都由%3和它算出）")
                  .arg(hall.value("digits").toString().left(40), hall.value("time").toString(),
                       opening.contains("eveningSecret") ? QStringLiteral("密钥、晚会密钥") : QStringLiteral("密钥")));
    CheckSealOf(opening, lists, round, tally);
    if (*form >= RecordForm::Bound)
        if (const QString wrong = kind->OpeningProblem(opening); !wrong.isEmpty())
            tally.Disagree(round + QStringLiteral("：不一致：") + wrong);
    Replay replay(*kind, opening, index, *form, lists, seed);
    for (const QString& listProblem : replay.listProblems())
        tally.Disagree(round + QStringLiteral("：不一致：") + listProblem);
    const QJsonArray stops = opening.value("stops").toArray();
    const QString lastCode =
        CheckStops(stops, *kind, replay, links, round, *form >= RecordForm::Stops ? openingCode : QString(),
                   opening.value("hall").toObject(), tally);
    if (opening.contains("pending"))
        CheckPending(opening, replay, round, stops.isEmpty() ? QString() : lastCode, tally);
    // Filed from a journal that broke off (a full disk, a crash while
    // writing): the draws after the last one kept are not in the record.
    if (opening.value("journalCut").toBool())
        tally.Unchecked(
            round
            + QStringLiteral(
                  "：不完整：备份记录在第 %1 次之后中断（磁盘已满或程序意外退出），此后的抽奖没有记录，未能核对")
                  .arg(stops.size()));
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

RecordVerdict VerifyRecord(const QByteArray& content, const QString& listsFolder, const Text* results,
                           const QString& recordFolder)
{
    QJsonArray openings;
    int version = 0;
    if (const QString why = RecordUnreadable(content, &openings, &version); !why.isEmpty())
        return Unreadable(why);
    Tally tally;
    const RecordKinds kinds(openings);
    ListFiles files;
    for (qsizetype o = 0; o < openings.size(); ++o)
        CheckOpening(openings[o].toObject(), o, version, kinds, RecordLists{listsFolder, &files, recordFolder}, tally);
    // A record cut short after the save still checks stop by stop: only the
    // results saved with it tell that stops are missing.
    QString compared;
    if (results) {
        int differences = 0;
        tally.lines.append(CompareWithResults(openings, kinds, *results, &differences));
        tally.disagreed += differences;
        tally.lines.append(CompareForfeits(openings, kinds, *results, &differences));
        tally.disagreed += differences;
    } else {
        compared = QStringLiteral("没有找到与记录同名的结果文件，未能与之对照，无法确认记录没有缺少哪一次。");
    }
    const bool allAgree = tally.disagreed == 0 && tally.unchecked == 0;
    tally.lines.append(QStringLiteral("共 %1 项一致，%2 项不一致，%3 项未能核对。")
                           .arg(tally.agreed)
                           .arg(tally.disagreed)
                           .arg(tally.unchecked)
                       + (allAgree ? QStringLiteral("全部一致。") : QString()) + compared);
    RecordVerdict verdict;
    verdict.lines = tally.lines;
    verdict.exitCode = allAgree ? 0 : 1;
    return verdict;
}

RecordVerdict VerifyRecordFile(const QString& file, const QString& lists)
{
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
            verdict = VerifyRecord(ReadFileBytes(file), lists, &results, info.absolutePath());
        } else {
            verdict = VerifyRecord(ReadFileBytes(file), lists, nullptr, info.absolutePath());
        }
    }
    return verdict;
}

VerdictRow ReadVerdictLine(const QString& line)
{
    static const QRegularExpression form(QStringLiteral("^第 (\\d+) 次打开(?: 第 (\\d+) 次)?：?(.*)$"));
    VerdictRow row;
    row.text = line;
    const QRegularExpressionMatch m = form.match(line);
    if (m.hasMatch()) {
        row.opening = m.captured(1).toInt();
        row.stop = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        row.text = m.captured(3);
    }
    if (row.text.startsWith(QStringLiteral("不一致")) || row.text.contains(QStringLiteral("：不一致")))
        row.says = VerdictRow::Says::Disagrees;
    else if (row.stop > 0 && row.text.contains(QStringLiteral("未能按名单核对")))
        row.says = VerdictRow::Says::Unchecked;
    else if (row.stop > 0 && row.text.startsWith(QStringLiteral("一致")))
        row.says = VerdictRow::Says::Agrees;
    return row;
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
    const RecordVerdict verdict = VerifyRecordFile(file, lists);
    for (const QString& line : verdict.lines)
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
    return verdict.exitCode;
}

} // namespace xl
