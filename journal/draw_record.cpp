/*
 * Keeps the record of a draw from its opening to the file beside the results. Lists, settings and
 * the optional seal make up the opening, whose hash starts a chain of codes; a stop with a pool
 * adds its revealed key and result to that chain. As the draw runs, the same data goes line by
 * line into a journal, held under a lock file. A save merges the whole opening into a JSON record,
 * while a journal left behind is rebuilt and filed by RecoverInterruptedRecords. Lists, settings
 * and seal therefore have to be in place before the first journal line, which fixes the opening.
 */
#include "journal/draw_record.h"

#include "data/paths.h"
#include "data/version.h"
#include "data/winners.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/timetext.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>

namespace xl {

namespace {

// The record's times all come through here, so a clock set in the services governs every one of
// them; without one, local system time is used.
QDateTime Now()
{
    Clock* clock = CurrentServices().clock;
    return clock ? clock->Now() : QDateTime::currentDateTime();
}

// Whole seconds only. Recovery parses the same format back to find the results file, and the codes
// hash this very text.
QString TimeStamp(const QDateTime& when)
{
    return when.toString(Qt::ISODate);
}

// "<total> <sha256>" and a line feed, of a stop drawn by weight.
QString WeightsLine(const QJsonObject& weights)
{
    // JSON keeps numbers as doubles. The cast prints 1200000 as plain digits; formatting the
    // double itself would give 1.2e+06 and so another hash.
    return QString::number(qint64(weights.value("total").toDouble())) + QLatin1Char(' ')
        + weights.value("sha256").toString() + QLatin1Char('\n');
}

} // namespace

// These words enter the opening code and the journal's file name, and recovery compares against
// them, so a changed word breaks the match with records already written. They must also stay free
// of "-", at which recovery splits the file name.
const char* DrawKindName(DrawKind kind)
{
    switch (kind) {
    case DrawKind::Wheel: return "wheel";
    case DrawKind::Roster: return "roster";
    case DrawKind::Grid: return "grid";
    }
    return "";
}

// The record holds Unicode, the draw holds GBK bytes. Hashes are taken over the GBK bytes, so
// whoever checks a code must convert back with FromRecordText first.
QString RecordText(const Text& text)
{
    return FromGbk(text);
}
Text FromRecordText(const QString& text)
{
    return ToGbk(text);
}

QJsonArray RecordTexts(const TextList& texts)
{
    QJsonArray array;
    for (const Text& t : texts)
        array.append(RecordText(t));
    return array;
}

TextList FromRecordTexts(const QJsonArray& array)
{
    TextList texts;
    texts.reserve(array.size());
    for (const QJsonValue& v : array)
        texts.append(FromRecordText(v.toString()));
    return texts;
}

// Each draw becomes a bare triple in the order low, high, value, for example [1, 50, 17];
// FromRecordDraws relies on that order.
QJsonArray RecordDraws(const std::vector<RandomDraw>& draws)
{
    QJsonArray array;
    for (const RandomDraw& d : draws)
        array.append(QJsonArray{d.low, d.high, d.value});
    return array;
}

// All or nothing: [[1,50,17],[1,50]] gives no draws and sets ok to false, not the one good triple.
// An empty array also gives no draws but leaves ok true, so callers have to look at ok, which must
// not be null.
std::vector<RandomDraw> FromRecordDraws(const QJsonArray& array, bool* ok)
{
    std::vector<RandomDraw> draws;
    *ok = true;
    for (const QJsonValue& v : array) {
        const QJsonArray triple = v.toArray();
        if (!v.isArray() || triple.size() != 3 || !triple[0].isDouble() || !triple[1].isDouble()
            || !triple[2].isDouble()) {
            *ok = false;
            return {};
        }
        draws.push_back({triple[0].toInt(), triple[1].toInt(), triple[2].toInt()});
    }
    return draws;
}

// Keeps what follows the last backslash: "lists\a.txt" gives "a.txt", and a name without a
// backslash comes back whole.
QString ListFileName(const char* utf8File)
{
    return QString::fromUtf8(utf8File).section(QLatin1Char('\\'), -1);
}

// The bytes that list and winner hashes are taken over. Each item, the last one too, ends in CR
// LF, so "ab" and the pair "a", "b" hash differently; order counts as well. An empty list gives no
// bytes.
QByteArray ItemsBytes(const TextList& items)
{
    QByteArray bytes;
    for (const Text& item : items)
        bytes.append(item).append("\r\n");
    return bytes;
}

// Hashes a text of fixed lines, so a changed word, space or line order changes every code. Of a
// list only role, hash and entry count go in; its file name and its items do not, the items being
// covered by the hash.
QString OpeningCode(const QString& kind, const QString& generator, int chain, const QString& commitment,
                    const QJsonObject& settings, const QJsonArray& lists, int form, const QString& sealDigest)
{
    // Joined as they stand: no field is read as a pattern.
    QString text = QLatin1String(kRecordFormat) + QLatin1Char(' ') + QString::number(form) + QStringLiteral("\nkind ")
        + kind + QStringLiteral("\ngenerator ") + generator + QStringLiteral("\nchain ") + QString::number(chain)
        + QStringLiteral("\ncommitment ") + commitment + QLatin1Char('\n');
    // A QJsonObject iterates in key order, so the order in which settings were added does not
    // matter. The lists below are an array, and there the order does count.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        text += QStringLiteral("setting ") + it.key() + QLatin1Char(' ')
            + QString::number(qint64(it.value().toDouble())) + QLatin1Char('\n');
    for (const QJsonValue& v : lists) {
        const QJsonObject list = v.toObject();
        text += QStringLiteral("list ") + list.value("role").toString() + QLatin1Char(' ')
            + list.value("sha256").toString() + QLatin1Char(' ')
            + QString::number(qint64(list.value("entries").toDouble())) + QLatin1Char('\n');
    }
    // The line is left out altogether without a seal, so an unsealed opening hashes as if seals
    // did not exist.
    if (!sealDigest.isEmpty())
        text += QStringLiteral("seal ") + sealDigest + QLatin1Char('\n');
    return Sha256Hex(text.toUtf8());
}

// Recomputes the code from an opening as stored. One without a "form" member counts as form 3, and
// one without a seal yields an empty digest and so no seal line.
QString OpeningCode(const QJsonObject& opening)
{
    return OpeningCode(opening.value("kind").toString(), opening.value("generator").toString(),
                       opening.value("chain").toInt(), opening.value("commitment").toString(),
                       opening.value("settings").toObject(), opening.value("lists").toArray(),
                       opening.contains("form") ? opening.value("form").toInt() : 3,
                       opening.value("seal").toObject().value("digest").toString());
}

// The pool alone decides. A stop without one is recorded and journaled, but the chain of codes
// passes over it.
bool HasStopCode(const QJsonObject& stop)
{
    return stop.contains("pool");
}

// `before` is the code of the previous coded stop, or the opening's code for the first, so
// altering an early stop changes every code after it. The stop must already carry its time. The
// "hall" and "weights" lines appear only if the stop has those members; other missing fields are
// hashed as 0 or as empty text.
QString StopCode(const QString& before, const QString& keyHex, const QJsonObject& stop)
{
    const QJsonObject pool = stop.value("pool").toObject();
    const TextList winners = FromRecordTexts(stop.value("winners").toArray());
    const QString text = QStringLiteral("xinglan-draw-stop 4\nbefore ") + before + QStringLiteral("\nkey ") + keyHex
        + QStringLiteral("\ntime ") + stop.value("time").toString() + QStringLiteral("\npool ")
        + QString::number(qint64(pool.value("entries").toDouble())) + QLatin1Char(' ') + pool.value("sha256").toString()
        + QStringLiteral("\ncount ") + QString::number(qint64(stop.value("count").toDouble()))
        + QStringLiteral("\nwinners ") + QString::number(winners.size()) + QLatin1Char(' ')
        + Sha256Hex(ItemsBytes(winners)) + QStringLiteral("\nprize ")
        + Sha256Hex(FromRecordText(stop.value("prize").toString())) + QLatin1Char('\n')
        + (stop.contains("hall") ? QStringLiteral("hall ") + stop.value("hall").toString() + QLatin1Char('\n')
                                 : QString())
        + (stop.contains("weights") ? QStringLiteral("weights ") + WeightsLine(stop.value("weights").toObject())
                                    : QString());
    return Sha256Hex(text.toUtf8());
}

// Binds a forfeit to the stop code before it. The result is not itself a link: SetPending leaves
// lastCode_ alone, so the next stop still follows the last stop's code. A redraw without a place
// is hashed with place 0.
QString ForfeitCode(const QString& before, const QJsonObject& changes)
{
    const QJsonObject redraw = changes.value("redraw").toObject();
    const TextList absent = FromRecordTexts(redraw.value("absent").toArray());
    const QString text = QStringLiteral("xinglan-draw-forfeit 4\nbefore ") + before + QStringLiteral("\ntime ")
        + changes.value("time").toString() + QStringLiteral("\nabsent ") + QString::number(absent.size())
        + QLatin1Char(' ') + Sha256Hex(ItemsBytes(absent)) + QStringLiteral("\nprize ")
        + Sha256Hex(FromRecordText(redraw.value("prize").toString())) + QLatin1Char(' ')
        + QString::number(qint64(redraw.value("place").toDouble(0))) + QLatin1Char('\n');
    return Sha256Hex(text.toUtf8());
}

// commitment_ copies the first commitment, because random_ may move to a new chain while the
// opening must keep one identity for its code, its journal name and its entry in the record file.
// It reads random_, which therefore has to be declared before it.
DrawRecord::DrawRecord(DrawKind kind, const QByteArray& root)
    : kind_(kind), random_(root), commitment_(random_.commitment()), opened_(Now())
{}

// The queued sync dies with syncContext_, so lines still waiting for it are synced here. The
// journal file itself stays on disk; only Finish deletes it.
DrawRecord::~DrawRecord()
{
    if (journal_.isOpen() && syncPending_)
        SyncFileToDisk(journal_);
}

// Call before the journal opens: its first line is written once, and code() reads the lists as
// they stand at the time. Adding a role twice keeps both entries, and both are hashed.
void DrawRecord::AddList(const QString& role, const QString& file, const QString& sha256Hex, qsizetype entries)
{
    lists_.append(QJsonObject{{"role", role}, {"file", file}, {"sha256", sha256Hex}, {"entries", double(entries)}});
}

// Stores the items themselves too, so that the hash can be recomputed from the record alone.
void DrawRecord::AddItemsList(const QString& role, const QString& file, const TextList& items)
{
    lists_.append(QJsonObject{{"role", role},
                              {"file", file},
                              {"sha256", Sha256Hex(ItemsBytes(items))},
                              {"entries", double(items.size())},
                              {"items", RecordTexts(items)}});
}

void DrawRecord::RemoveList(const QString& role)
{
    // Once the draw has started, its codes rest on these lists, so the call does nothing.
    if (started())
        return;
    // Runs backwards so that a removal does not shift entries still to be visited; every entry
    // with this role goes.
    for (qsizetype i = lists_.size() - 1; i >= 0; --i)
        if (lists_[i].toObject().value("role").toString() == role)
            lists_.removeAt(i);
}

bool DrawRecord::hasList(const QString& role) const
{
    for (const QJsonValue& list : lists_)
        if (list.toObject().value("role").toString() == role)
            return true;
    return false;
}

// A second value under the same name replaces the first. Stored as a double, a value is exact up
// to 2^53.
void DrawRecord::AddSetting(const QString& name, qint64 value)
{
    settings_.insert(name, double(value));
}

// Worked out afresh on each call, so it changes until lists, settings and seal are complete. Hall
// digits are not in it; they are bound by the stop codes.
QString DrawRecord::code() const
{
    return OpeningCode(QString::fromLatin1(DrawKindName(kind_)), QString::fromLatin1(kRecordGenerator),
                       random_.chainLength(), commitment_, settings_, lists_, kOpeningForm,
                       seal_.value("digest").toString());
}

// The opening code covers only the first commitment. After EndStop has brought in a new chain,
// that chain's own commitment is what has to be shown.
QString DrawRecord::shortCommitment() const
{
    // The chain in use is still the opening's first: its code is on screen.
    if (random_.commitment() == commitment_)
        return code().left(16);
    return random_.commitment().left(16);
}

// A snapshot of the current state. With `closing` it also gets the closing time; the journal's
// first line is made without it, so a recovered opening has no "closed" member. Pending changes,
// hall digits and seal appear only when there are some.
QJsonObject DrawRecord::Opening(bool closing) const
{
    QJsonObject opening{{"program", QString::fromLatin1(kProgramVersion)},
                        {"kind", QString::fromLatin1(DrawKindName(kind_))},
                        {"generator", QString::fromLatin1(kRecordGenerator)},
                        {"form", kOpeningForm},
                        {"opened", TimeStamp(opened_)},
                        {"commitment", commitment_},
                        {"chain", random_.chainLength()},
                        {"settings", settings_},
                        {"code", code()},
                        {"lists", lists_},
                        {"stops", stops_}};
    if (!pending_.isEmpty())
        opening.insert("pending", pending_);
    if (!hall_.isEmpty())
        opening.insert("hall", hall_);
    if (!seal_.isEmpty()) {
        opening.insert("seal", seal_);
        opening.insert("eveningSecret", QString::fromLatin1(secret_.toHex()));
    }
    if (closing)
        opening.insert("closed", TimeStamp(Now()));
    return opening;
}

// Completes the entry, then keeps, journals and hashes it, in that order. The code needs the time,
// hall digits and key inserted here, so it can only be computed at the end.
void DrawRecord::AddStop(QJsonObject stop)
{
    stop.insert("time", TimeStamp(Now()));
    // The values are collected before EndStop closes the stop, so they stand beside the key they
    // belong to.
    stop.insert("values", RecordDraws(random_.TakeDraws()));
    if (!random_.hallDigits().isEmpty())
        stop.insert("hall", QString::fromLatin1(random_.hallDigits()));
    const StopKeyedRandom::Revealed revealed = random_.EndStop();
    stop.insert("key", QString::fromLatin1(revealed.key.toHex()));
    if (!revealed.nextCommitment.isEmpty())
        stop.insert("nextCommitment", QString::fromLatin1(revealed.nextCommitment.toHex()));
    // The changes pending since the last stop are this stop's.
    pending_ = QJsonObject();
    stops_.append(stop);
    Journal(stop);
    if (HasStopCode(stop)) {
        // Stops 1 and 3 with a pool and stop 2 without: stop 1 follows the opening code, stop 3
        // follows stop 1. The number reported counts all stops, so the codes are announced as 1
        // and 3.
        lastCode_ = StopCode(lastCode_.isEmpty() ? code() : lastCode_, stop.value("key").toString(), stop);
        if (onStopCode)
            onStopCode(stops_.size(), lastCode_.left(kStopCodeDigits));
    }
    if (!revealed.nextCommitment.isEmpty() && onCommitmentRenewed)
        onCommitmentRenewed(shortCommitment());
}

// Replaces earlier pending changes instead of merging them, so pass the full set each time. An
// empty object is ignored and does not clear anything; the next AddStop does that.
void DrawRecord::SetPending(QJsonObject changes)
{
    if (changes.isEmpty())
        return;
    changes.insert("time", TimeStamp(Now()));
    pending_ = changes;
    Journal(QJsonObject{{"pending", pending_}});
    // Shown at once: a forfeit kept after the last stop is bound to what
    // the hall saw, like the stops before it.
    if (!lastCode_.isEmpty() && onForfeitCode)
        onForfeitCode(stops_.size(), ForfeitCode(lastCode_, pending_).left(kStopCodeDigits));
}

// Refused once the draw has started, before random_ is touched. Success writes to the journal at
// once and so opens it, which means a seal has to be set earlier.
bool DrawRecord::SetHallDigits(const QByteArray& digits)
{
    if (started() || !random_.SetHallDigits(digits))
        return false;
    hall_ = QJsonObject{{"digits", QString::fromLatin1(digits)}, {"time", TimeStamp(Now())}};
    Journal(QJsonObject{{"hall", hall_}});
    return true;
}

// Accepted once, and only while no journal is open, since the journal's first line carries the
// seal. The secret is handed to random_ last, so a refusal for the other reasons leaves the random
// source as it was.
bool DrawRecord::SetSeal(const QJsonObject& seal, const QByteArray& secret)
{
    if (started() || !seal_.isEmpty() || journal_.isOpen() || !random_.SetEveningSecret(secret))
        return false;
    seal_ = seal;
    secret_ = secret;
    return true;
}

// Opens the file on the first line, so an opening where nothing happened leaves no journal. After
// a failure all further lines are dropped.
void DrawRecord::Journal(const QJsonObject& line)
{
    if (journalFailed_)
        return;
    if (!journal_.isOpen()) {
        journalPath_ = RecordJournalPath(kind_, commitment_);
        journal_.setFileName(journalPath_);
        lock_ = std::make_unique<QLockFile>(journalPath_ + QStringLiteral(".lock"));
        // Zero turns off ageing: a draw can easily outlast the default of 30 seconds, and age
        // alone must not make its lock look abandoned.
        lock_->setStaleLockTime(0);
        lock_->tryLock(0);
        if (!journal_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            JournalFailed();
            return;
        }
        // The opening comes first, the stops with their keys follow it: what
        // a crash leaves checks as it stands.
        QJsonObject head = Opening(false);
        // At the first stop stops_ already contains it, and it is written as its own line just
        // below.
        head.remove("stops");
        journal_.write(QJsonDocument(head).toJson(QJsonDocument::Compact) + "\n");
    }
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + "\n";
    // The flush passes the line to the system, which is enough if the program crashes; the sync
    // below is for a power failure.
    if (journal_.write(bytes) != bytes.size() || !journal_.flush()) {
        JournalFailed();
        return;
    }
    if (!syncPending_) {
        syncPending_ = true;
        // Runs once control is back in the event loop, so lines written in one go share a single
        // sync and the stop does not wait for the disk. With syncContext_ as context, it cannot
        // run after the record is gone.
        QTimer::singleShot(0, &syncContext_, [this] {
            syncPending_ = false;
            if (journal_.isOpen() && !SyncFileToDisk(journal_))
                JournalFailed();
        });
    }
}

void DrawRecord::JournalFailed()
{
    if (journalFailed_)
        return;
    journalFailed_ = true;
    if (journalTold_)
        return;
    journalTold_ = true;
    // Told at once, as for the results journal: the draw goes on and the
    // whole record is saved with the results, but a crash from now on would
    // leave a record without the later draws.
    if (onJournalTrouble)
        onJournalTrouble();
}

// Gives up the journal but leaves the file, so that a later start can file it. The lock goes last,
// since recovery may take the file as soon as it is free. A sync still queued finds the journal
// closed and does nothing.
void DrawRecord::Release()
{
    if (journal_.isOpen()) {
        SyncFileToDisk(journal_);
        journal_.close();
    }
    lock_.reset();
}

// Deletes the journal, so the record has to be saved elsewhere first. Only a journal still open is
// deleted; after Release the file stays.
void DrawRecord::Finish()
{
    if (journal_.isOpen()) {
        journal_.close();
        QFile::remove(journalPath_);
    }
    lock_.reset();
}

// For example "record-wheel-0123456789abcdef.jsonl". Recovery cuts the 16 characters back out of
// this name, so the two must change together.
QString RecordJournalPath(DrawKind kind, const QString& commitment)
{
    return WorkFolder() + QStringLiteral("/record-") + QLatin1String(DrawKindName(kind)) + QLatin1Char('-')
        + commitment.left(16) + QStringLiteral(".jsonl");
}

// Reads, merges and rewrites the file under one lock, so two programs cannot lose each other's
// openings. If the lock is taken, nothing is written and the reason says so.
WriteResult AddOpeningToRecord(const QString& path, const QJsonObject& opening)
{
    const FileLock lock(path);
    if (!lock.held())
        return WriteResult{false, FileLock::BusyReason()};
    QJsonArray openings;
    if (const QFileInfo file(path); file.exists()) {
        // The openings saved before are kept; a file that cannot be read,
        // or is not a record, is never replaced.
        const QJsonDocument earlier = QJsonDocument::fromJson(ReadFileBytes(path));
        if (!earlier.isObject() || earlier.object().value("format").toString() != QLatin1String(kRecordFormat))
            return WriteResult{
                false, QStringLiteral("原有的同名记录文件无法读取或不是抽奖记录，为免覆盖其中的记录，没有写入")};
        openings = earlier.object().value("openings").toArray();
    }
    // One opening is filed once: a save cut short and completed later, or a
    // journal filed after the save had already written the opening, finds
    // it there. The copy with more stops stays.
    const QString commitment = opening.value("commitment").toString();
    // If the file holds this opening with 3 stops, a copy with 5 replaces it in place, while one
    // with 3 or fewer changes nothing and still counts as success. An opening without a commitment
    // matches none and is appended.
    for (qsizetype i = 0; i < openings.size(); ++i) {
        const QJsonObject there = openings[i].toObject();
        if (commitment.isEmpty() || there.value("commitment").toString() != commitment)
            continue;
        if (there.value("stops").toArray().size() >= opening.value("stops").toArray().size())
            return WriteResult{true, {}};
        openings[i] = opening;
        return WriteFileBytes(path, QJsonDocument(RecordDocument(openings)).toJson(QJsonDocument::Indented));
    }
    openings.append(opening);
    return WriteFileBytes(path, QJsonDocument(RecordDocument(openings)).toJson(QJsonDocument::Indented));
}

// "a.TXT" gives "a.record.json"; a name with another ending keeps it, so "a.csv" gives
// "a.csv.record.json".
QString RecordPathFor(const QString& resultsPath)
{
    QString base = resultsPath;
    if (base.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral(".record.json");
}

QJsonObject RecordDocument(const QJsonArray& openings)
{
    return QJsonObject{
        {"format", QString::fromLatin1(kRecordFormat)}, {"version", kRecordVersion}, {"openings", openings}};
}

WriteResult DrawRecord::SaveBeside(const QString& resultsPath) const
{
    // A record of an earlier save under the same name keeps its openings.
    return AddOpeningToRecord(RecordPathFor(resultsPath), Opening(true));
}

namespace {

// Where the results file of this name went: where it was saved this run
// (while that file is there), else the desktop ("" without a desktop folder).
QString ResultsPathOf(const Text& resultsFileName)
{
    const QString saved = SavedResultsPath(resultsFileName);
    return !saved.isEmpty() && QFileInfo::exists(saved) ? saved : DesktopResultsPath(resultsFileName);
}

} // namespace

// Sets the path even when the write then fails, so the caller can name the file; it is empty only
// without a results path. `path` must not be null.
WriteResult FileDiscardedOpening(QJsonObject opening, const Text& resultsFileName, QString* path)
{
    const QString results = ResultsPathOf(resultsFileName);
    *path = results.isEmpty() ? QString() : RecordPathFor(results);
    if (results.isEmpty())
        return WriteResult{false, QStringLiteral("找不到桌面文件夹")};
    opening.insert("discarded", true);
    return AddOpeningToRecord(*path, opening);
}

// A draw that never started counts as success with an empty path, which is how the caller can tell
// that nothing was filed.
WriteResult DrawRecord::FileDiscarded(const Text& resultsFileName, QString* path) const
{
    path->clear();
    if (!started())
        return WriteResult{true, {}};
    return FileDiscardedOpening(Opening(true), resultsFileName, path);
}

WriteResult DrawRecord::SaveWithResults(const Text& resultsFileName) const
{
    const QString results = ResultsPathOf(resultsFileName);
    if (results.isEmpty())
        return WriteResult{false, QStringLiteral("找不到桌面文件夹")};
    return SaveBeside(results);
}


// Replays the journal: the first line is the opening, the later ones are stops or single changes.
// First line, one stop, one pending line and half a line give one stop, its pending changes and
// "journalCut". If the first line does not parse, the result is empty.
QJsonObject OpeningFromJournal(const QByteArray& content)
{
    const QList<QByteArray> lines = content.split('\n');
    if (lines.isEmpty())
        return {};
    const QJsonDocument head = QJsonDocument::fromJson(lines.first());
    if (!head.isObject())
        return {};
    QJsonObject opening = head.object();
    QJsonArray stops;
    QJsonObject pending;
    bool cut = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // A line cut short by a crash or a full disk is not a stop; the
        // opening says that its journal broke off there.
        const QJsonDocument stop = QJsonDocument::fromJson(lines[i]);
        // The size test matters most for "hall" below: a stop can carry hall digits among its
        // members, and only an object with nothing else is the change itself.
        if (stop.isObject() && stop.object().contains("pending") && stop.object().size() == 1) {
            pending = stop.object().value("pending").toObject();
        } else if (stop.isObject() && stop.object().contains("hall") && stop.object().size() == 1) {
            opening.insert("hall", stop.object().value("hall"));
        } else if (stop.isObject()) {
            stops.append(stop.object());
            pending = QJsonObject(); // carried by this stop
        } else if (!lines[i].trimmed().isEmpty()) {
            // The line feed after the last line leaves an empty piece at the end, which is no sign
            // of a cut.
            cut = true;
        }
    }
    opening.insert("stops", stops);
    if (!pending.isEmpty())
        opening.insert("pending", pending);
    if (cut)
        opening.insert("journalCut", true);
    return opening;
}

} // namespace xl

namespace xl {

// Files each journal left by an earlier run and returns how many were filed. A journal that cannot
// be filed stays for the next start, and `failed`, which must be callable, hears of a failed
// write.
int RecoverInterruptedRecords(const std::function<void(const QString& path, const QString& reason)>& failed)
{
    QDir folder(WorkFolder());
    // A record whose results journal is still waiting (kept for the next
    // start) is filed with those results, under the same name.
    QSet<QString> waiting;
    for (const QString& journal : JournalFiles())
        for (const QJsonObject& note : JournalNotesIn(ReadFileBytes(journal)))
            if (note.contains("record"))
                waiting.insert(note.value("record").toString().left(16));
    int filed = 0;
    for (const QString& name : folder.entryList({QStringLiteral("record-*.jsonl")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        // Takes "0123456789abcdef" from "record-wheel-0123456789abcdef.jsonl", to compare with the
        // first 16 characters noted in the results journals.
        if (waiting.contains(name.section(QLatin1Char('-'), 2).section(QLatin1Char('.'), 0, 0)))
            continue;
        QLockFile lock(path + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // a running copy's draw
        const QJsonObject opening = OpeningFromJournal(ReadFileBytes(path));
        const QString kind = opening.value("kind").toString();
        // Without a stop there is no draw to file. A journal whose first line did not parse ends
        // here too, as its opening comes back empty.
        if (opening.value("stops").toArray().isEmpty()) {
            QFile::remove(path);
            continue;
        }
        // Filed beside the results the journal of the same draw gave at this
        // start: named by the draw's last stop, wherever they were saved.
        const QJsonArray stops = opening.value("stops").toArray();
        // The last stop's time decides the results file name; the opening time and then the
        // present stand in when it cannot be read.
        QDateTime when = QDateTime::fromString(stops.last().toObject().value("time").toString(), Qt::ISODate);
        if (!when.isValid())
            when = QDateTime::fromString(opening.value("opened").toString(), Qt::ISODate);
        if (!when.isValid())
            when = Now();
        const DrawKind drawKind = kind == QLatin1String(DrawKindName(DrawKind::Wheel)) ? DrawKind::Wheel
            : kind == QLatin1String(DrawKindName(DrawKind::Grid))                      ? DrawKind::Grid
                                                                                       : DrawKind::Roster;
        const QString results = ResultsPathOf(WinnersFileName(drawKind, when));
        if (results.isEmpty())
            continue; // kept for the next start
        const WriteResult written = AddOpeningToRecord(RecordPathFor(results), opening);
        if (!written) {
            failed(RecordPathFor(results), written.reason);
            continue;
        }
        // Deleted only after the record is written. If the program ends in between, the next start
        // finds the opening already there by its commitment and just removes the journal.
        QFile::remove(path);
        ++filed;
    }
    return filed;
}

} // namespace xl
