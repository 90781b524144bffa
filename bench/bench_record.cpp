// The draw record: the key chain built when a draw window opens and the key
// of each stop, one stop written into the record and its journal, and
// checking a record of 10,000 stops over a list of 1,000,000 names, and the
// worst of the hostile records the check must end quickly on.
#include "bench/bench.h"
#include "data/paths.h"
#include "journal/draw_record.h"
#include "journal/journal.h"
#include "records/record_verify.h"
#include "roster/remaining_entries.h"
#include "roster/roster_draw.h"
#include "roster/roster_lines.h"
#include "roster/roster_record.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "runtime/working_set.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::string Goal(const char* what, bool met)
{
    return std::string("goal ") + what + (met ? ": met" : ": MISSED");
}

QJsonObject SingleStop(const xl::Text& winner, const xl::Text& prize)
{
    return QJsonObject{{"mode", "name"},
                       {"count", 1},
                       {"prizeMode", "rolled"},
                       {"prize", xl::RecordText(prize)},
                       {"winners", QJsonArray{xl::RecordText(winner)}},
                       {"time", "2013-03-24T09:00:00"}};
}

// Baseline of the chain's figures: one plain SHA-256 of 32 bytes.
double PlainSha256Ms()
{
    constexpr int kHashes = 100000;
    QByteArray key(xl::kKeyBytes, 'k');
    return xl::bench::MedianMs(
               [&] {
                   for (int i = 0; i < kHashes; ++i)
                       key = xl::Sha256(key);
               },
               7)
        / kHashes;
}

} // namespace

XL_BENCH("chain_open")
{
    // The whole chain is hashed once when a window opens, keeping every
    // kSpacing-th key.
    const QByteArray root = xl::NewSeed();
    const double ms = xl::bench::MedianMs([&] { xl::StopKeyedRandom random(root); }, 7);
    const double hashMs = PlainSha256Ms();
    char note[200];
    std::snprintf(note, sizeof note, "%d keys, one kept every %d, one SHA-256 %.3f us; %s", xl::KeyChain::kLength,
                  xl::KeyChain::kSpacing, hashMs * 1000, Goal("< 50 ms", ms < 50).c_str());
    return {"chain_open", ms, ms / hashMs, note};
}

XL_BENCH("chain_stop_key")
{
    // The key of each stop in turn, over a whole chain: a stretch of kept
    // keys is recomputed once every kSpacing stops.
    constexpr int kStops = 20000;
    xl::KeyChain chain(xl::NewSeed());
    int k = 0;
    const double ms = xl::bench::MedianMs(
                          [&] {
                              for (int i = 0; i < kStops; ++i) {
                                  k = k % xl::KeyChain::kLength + 1;
                                  (void)chain.Key(k);
                              }
                          },
                          7)
        / kStops;
    // The stop that starts a stretch, on chains that have not computed one.
    std::vector<std::unique_ptr<xl::KeyChain>> fresh;
    for (int i = 0; i < 8; ++i)
        fresh.push_back(std::make_unique<xl::KeyChain>(xl::NewSeed(), 2 * xl::KeyChain::kSpacing));
    size_t next = 0;
    const double worst = xl::bench::MedianMs([&] { (void)fresh[next++ % fresh.size()]->Key(1); }, 7);
    const double hashMs = PlainSha256Ms();
    char note[200];
    std::snprintf(note, sizeof note,
                  "a stop's key %.3f us on average, one SHA-256 %.3f us; the first stop of a stretch %.3f ms",
                  ms * 1000, hashMs * 1000, worst);
    return {"chain_stop_key", ms, ms / hashMs, note};
}

XL_BENCH("record_stop")
{
    const QString folder = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/record");
    QDir().mkpath(folder);
    xl::SetRunDirectory(folder);
    const xl::Text line = xl::RosterWinnerLine(xl::G("张三")) + xl::RosterPrizeLine(xl::G("笔记本电脑"));
    constexpr int kStops = 50;
    double journalMs = 0;
    double bothMs = 0;
    {
        xl::ResultsJournal journal(xl::DrawKind::Roster);
        xl::DrawRecord record(xl::DrawKind::Roster);
        record.AddList(QStringLiteral("names"), QStringLiteral("姓名抽奖名单.txt"), QByteArray("x"), 1000);
        // Baseline: the journal line of a stop. Figure: the record's part of
        // the same stop (two choices, as a rolled prize and one winner take,
        // and the stop's line; its disk sync follows once the handler returns).
        journalMs = xl::bench::MedianMs([&] {
                        for (int i = 0; i < kStops; ++i)
                            journal.Append(line);
                    })
            / kStops;
        bothMs = xl::bench::MedianMs([&] {
                     for (int i = 0; i < kStops; ++i) {
                         record.random().Int(1, 20);
                         record.random().Int(1, 1000);
                         record.AddStop(SingleStop(xl::G("张三"), xl::G("笔记本电脑")));
                     }
                 })
            / kStops;
        journal.Finish();
        record.Finish();
    }
    xl::SetRunDirectory(QString());
    char note[140];
    std::snprintf(note, sizeof note, "on top of the journal line (%.3f ms); %s", journalMs,
                  Goal("< 1 ms on top", bothMs < 1).c_str());
    return {"record_stop", bothMs, bothMs / journalMs, note};
}

XL_BENCH("verify_10k")
{
    const QString folder = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/verify");
    QDir().mkpath(folder);
    constexpr int kNames = 1000000;
    constexpr int kStops = 10000;
    xl::Text names;
    names.reserve(kNames * 9);
    for (int i = 1; i <= kNames; ++i)
        names.append("N").append(xl::Text::number(i)).append("\r\n");
    xl::WriteFileBytes(folder + QStringLiteral("/姓名抽奖名单.txt"), names);
    const xl::TextList list = xl::SplitText(names, "\r\n");

    // A record as an evening of single stops would leave it.
    xl::DrawRecord record(xl::DrawKind::Roster);
    record.AddList(QStringLiteral("names"), QStringLiteral("姓名抽奖名单.txt"), names, list.size());
    record.AddList(QStringLiteral("numbers"), QStringLiteral("号码抽奖名单.txt"), QByteArray(), 0);
    record.AddItemsList(QStringLiteral("fixed-prizes"), QStringLiteral("固定抽奖名单.txt"), {});
    record.AddItemsList(QStringLiteral("prizes"), QStringLiteral("抽奖奖品.txt"), {});
    QJsonArray stops;
    {
        xl::RemainingEntries left(list.size());
        xl::StopKeyedRandom& random = record.random();
        for (int s = 0; s < kStops; ++s) {
            const qsizetype pool = left.size();
            const qsizetype place = left.Find(random.Int(1, int(left.size())));
            left.Remove(place);
            QJsonObject stop = SingleStop(list[place - 1], {});
            stop.insert("pool", QJsonObject{{"entries", double(pool)}, {"sha256", xl::RosterPoolSha256(stop)}});
            stop.insert("values", xl::RecordDraws(random.TakeDraws()));
            stop.insert("key", QString::fromLatin1(random.EndStop().key.toHex()));
            stops.append(stop);
        }
    }
    QJsonObject opening = record.Opening(true);
    opening.insert("stops", stops);
    const QByteArray bytes = QJsonDocument(xl::RecordDocument(QJsonArray{opening})).toJson(QJsonDocument::Compact);

    int exitCode = -1;
    const double ms = xl::bench::MedianMs([&] { exitCode = xl::VerifyRecord(bytes, folder).exitCode; }, 3);
    // Baseline: reading and splitting the list file alone.
    const double base = xl::bench::MedianMs(
        [&] { (void)xl::SplitText(xl::ReadFileText(folder + QStringLiteral("/姓名抽奖名单.txt")), "\r\n"); }, 3);
    char note[140];
    std::snprintf(note, sizeof note, "%d stops over %d names, verdict %s; %s", kStops, kNames,
                  exitCode == 0 ? "all agree" : "DISAGREES", Goal("< 2000 ms", ms < 2000 && exitCode == 0).c_str());
    return {"verify_10k", ms, ms / base, note};
}

XL_BENCH("verify_hostile")
{
    // A record made to exhaust the check: one stop claiming a million random
    // choices over a list said to hold 2^28 names. The check must refuse it
    // within a second and bounded memory.
    xl::DrawRecord record(xl::DrawKind::Roster);
    record.AddList(QStringLiteral("names"), QStringLiteral("姓名抽奖名单.txt"), QByteArray("x"), 0);
    record.AddList(QStringLiteral("numbers"), QStringLiteral("号码抽奖名单.txt"), QByteArray(), 0);
    record.AddItemsList(QStringLiteral("fixed-prizes"), QStringLiteral("固定抽奖名单.txt"), {});
    record.AddItemsList(QStringLiteral("prizes"), QStringLiteral("抽奖奖品.txt"), {});
    QJsonObject opening = record.Opening(true);
    QJsonArray lists = opening.value("lists").toArray();
    QJsonObject names = lists[0].toObject();
    names.insert("entries", double(qsizetype(1) << 28));
    lists[0] = names;
    opening.insert("lists", lists);
    QJsonArray values;
    for (int i = 0; i < 1000000; ++i)
        values.append(QJsonArray{1, 2, 1});
    const QJsonObject stop{{"mode", "name"},
                           {"count", 1},
                           {"prizeMode", "none"},
                           {"prize", ""},
                           {"winners", QJsonArray{"x"}},
                           {"time", "2013-03-24T09:00:00"},
                           {"values", values}};
    opening.insert("stops", QJsonArray{stop});
    opening.insert("code", xl::OpeningCode(opening));
    const QByteArray bytes = QJsonDocument(xl::RecordDocument(QJsonArray{opening})).toJson(QJsonDocument::Compact);

    int exitCode = -1;
    xl::ResetPeakMemory();
    const long before = xl::PeakMemoryKb();
    const double ms = xl::bench::MedianMs([&] { exitCode = xl::VerifyRecord(bytes, QString()).exitCode; }, 3);
    const long peak = xl::PeakMemoryKb();
    // Baseline: parsing the same bytes as JSON, nothing more.
    const double base = xl::bench::MedianMs([&] { (void)QJsonDocument::fromJson(bytes); }, 3);
    char note[200];
    std::snprintf(note, sizeof note, "%.1f MB record, verdict %s, peak memory %.0f MB more than before; %s",
                  bytes.size() / 1048576.0, exitCode == 1 ? "refused" : "NOT REFUSED",
                  before > 0 ? (peak - before) / 1024.0 : -1.0, Goal("< 1000 ms", ms < 1000 && exitCode == 1).c_str());
    return {"verify_hostile", ms, ms / base, note};
}
