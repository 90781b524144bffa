/*
 * Keeps a draw's results in a file of checksummed records until they are saved, and offers what an
 * interrupted draw left behind at the next start. A stop becomes a time record, a JSON note and
 * its result lines, written together; the file is made with the first write. The readers get their
 * records through AllRecordsIn, which drops broken ones, and then sort them by first byte into
 * times, notes and result lines. RecoverInterruptedDraws locks a left journal, rebuilds its stops,
 * asks the user, and completes the save or discards it. The lock file and the journal's
 * modification time tell other copies that a journal is in use.
 */
#include "journal/journal.h"

#include "data/paths.h"
#include "data/winners.h"
#include "journal/draw_record.h"
#include "journal/results_save.h"
#include "runtime/gbk.h"
#include "runtime/files.h"
#include "runtime/services.h"
#include "runtime/timetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>

#include <zlib.h>

#include <algorithm>
#include <cctype>


namespace xl {

namespace {

// These words are part of the journals' file names, and KindFromFileName matches against them.
// Changing one would leave the journals already on disk under the old word unfound.
const char* KindName(DrawKind kind)
{
    switch (kind) {
    case DrawKind::Wheel: return "wheel";
    case DrawKind::Roster: return "roster";
    case DrawKind::Grid: return "grid";
    }
    return "wheel";
}

// Only the start of the name is compared, so the numbered files that Open makes match too:
// "journal-wheel-2.log" gives Wheel. `*kind` is left as it was when nothing matches.
bool KindFromFileName(const QString& name, DrawKind* kind)
{
    for (DrawKind k : {DrawKind::Wheel, DrawKind::Roster, DrawKind::Grid}) {
        if (name.startsWith(QStringLiteral("journal-") + QLatin1String(KindName(k)))) {
            *kind = k;
            return true;
        }
    }
    return false;
}

// The spoken name of each draw.
Text DrawName(DrawKind kind)
{
    switch (kind) {
    case DrawKind::Wheel: return G("转盘抽奖");
    case DrawKind::Roster: return G("姓名号码抽奖");
    case DrawKind::Grid: return G("宫格抽奖");
    }
    return {};
}

QString LockPathFor(const QString& journalPath)
{
    return journalPath + QStringLiteral(".lock");
}

// A lock held by a copy of the program on another computer (a program
// folder on a USB stick or a share) cannot be checked by its process: it is
// taken as left behind once its journal's heartbeat has been silent for
// kJournalLockStaleAfterMs.
bool HeldElsewhereAndSilent(const QLockFile& lock, const QString& journalPath)
{
    qint64 pid = 0;
    QString host;
    QString app;
    // An unreadable lock, one without a host name and one made on this computer all give false.
    // The heartbeat's age therefore never breaks a local lock; for that one tryLock's own look at
    // the process decides.
    if (!lock.getLockInfo(&pid, &host, &app) || host.isEmpty() || host == QSysInfo::machineHostName())
        return false;
    const QDateTime lastAlive = QFileInfo(journalPath).lastModified();
    return lastAlive.msecsTo(QDateTime::currentDateTime()) > kJournalLockStaleAfterMs;
}

// A record is eight hex digits of CRC-32, a blank and the text, so nine bytes is the shortest:
// "00000000 " is a valid record of an empty text. `*line` is written only when the checksum
// agrees.
bool ParseRecord(const char* p, qsizetype n, Text* line)
{
    if (n < 9 || p[8] != ' ')
        return false;
    // toUInt alone would also accept leading blanks or a "0x" prefix, so each digit is tested
    // first. The cast is needed because GBK bytes from 0x80 up may be negative as char, which
    // isxdigit does not allow.
    for (int i = 0; i < 8; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(p[i])))
            return false;
    bool ok = false;
    const uint crc = QByteArray::fromRawData(p, 8).toUInt(&ok, 16);
    if (!ok)
        return false;
    const uLong actual = crc32(0L, reinterpret_cast<const Bytef*>(p + 9), static_cast<uInt>(n - 9));
    if (actual != crc)
        return false;
    *line = QByteArray(p + 9, n - 9);
    return true;
}

} // namespace

Text WinnersFileName(DrawKind kind)
{
    return WinnersFileName(kind, CurrentServices().clock->Now());
}

Text WinnersFileNameEnd(DrawKind kind)
{
    switch (kind) {
    case DrawKind::Wheel: return G("转盘抽奖中奖人员名单.txt");
    case DrawKind::Roster: return G("姓名号码抽奖中奖人员名单.txt");
    case DrawKind::Grid: return G("宫格抽奖中奖名单.txt");
    }
    return {};
}

// The grid's name carries the time as well as the date, the other two only the date, so two wheel
// draws on one day get the same file name.
Text WinnersFileName(DrawKind kind, const QDateTime& when)
{
    return (kind == DrawKind::Grid ? DateTimeText(when) : DateText(when.date())) + WinnersFileNameEnd(kind);
}

// The text "123456789" becomes "cbf43926 123456789" and CR LF. The checksum is padded to eight
// digits because ParseRecord looks for the blank at offset 8. The text itself must hold no CR LF,
// since the reader cuts records there.
QByteArray JournalRecord(const Text& line)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(line.constData()), static_cast<uInt>(line.size()));
    QByteArray record = QByteArray::number(quint32(crc), 16).rightJustified(8, '0');
    record.reserve(record.size() + line.size() + 3);
    record.append(' ').append(line).append("\r\n", 2);
    return record;
}

namespace {

// Besides result lines, a journal holds the time of each append and the
// notes of a save in records of their own, which start with a byte no
// result line starts with.
constexpr char kTimeMark = '\x01';
constexpr char kNoteMark = '\x02';

bool IsTimeRecord(const Text& line)
{
    return line.startsWith(kTimeMark);
}

bool IsControlRecord(const Text& line)
{
    return line.startsWith(kTimeMark) || line.startsWith(kNoteMark);
}

Text TimeRecord(const QDateTime& when)
{
    return Text(1, kTimeMark) + when.toString(Qt::ISODate).toLatin1();
}

// Declared ahead for the readers below; the body stands in a later unnamed namespace, which is the
// same namespace within this source.
TextList AllRecordsIn(const QByteArray& content);

} // namespace

TextList JournalLinesIn(const QByteArray& content)
{
    TextList lines = AllRecordsIn(content);
    lines.removeIf(IsControlRecord);
    return lines;
}

// Compact JSON has no line breaks of its own and escapes those inside strings, so a stop's result
// lines, CR LF included, stay within one record.
QByteArray JournalNoteRecord(const QJsonObject& note)
{
    return JournalRecord(Text(1, kNoteMark) + QJsonDocument(note).toJson(QJsonDocument::Compact));
}

QList<QJsonObject> JournalNotesIn(const QByteArray& content)
{
    QList<QJsonObject> notes;
    for (const Text& record : AllRecordsIn(content)) {
        if (!record.startsWith(kNoteMark))
            continue;
        const QJsonDocument note = QJsonDocument::fromJson(record.mid(1));
        if (note.isObject())
            notes.append(note.object());
    }
    return notes;
}

// A time record decides for the lines after it, up to the next time record; `undated` stands in as
// the day of lines before the first one. Notes are skipped without changing the decision. A time
// that cannot be read gives a null date, so its lines do not count for a valid day.
TextList JournalLinesOn(const QByteArray& content, const QDate& day, const QDate& undated)
{
    TextList lines;
    bool onDay = undated == day;
    for (const Text& record : AllRecordsIn(content)) {
        if (IsTimeRecord(record))
            onDay = QDateTime::fromString(QString::fromLatin1(record.mid(1)), Qt::ISODate).date() == day;
        else if (onDay && !IsControlRecord(record))
            lines.append(record);
    }
    return lines;
}

// Searched from the end, so the latest readable time wins and a damaged one falls back to the one
// before. The result is an invalid QDateTime when there is none, which callers have to test.
QDateTime JournalTimeIn(const QByteArray& content)
{
    const TextList records = AllRecordsIn(content);
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if (IsTimeRecord(*it)) {
            const QDateTime when = QDateTime::fromString(QString::fromLatin1(it->mid(1)), Qt::ISODate);
            if (when.isValid())
                return when;
        }
    }
    return {};
}

// The whole is wrapped under "stop" so that StopFromNote can tell it from other notes, such as the
// one naming the record. The wheel's "level" and the roster's "planLevel" need different keys,
// because the reader reads both without looking at the kind.
QJsonObject StopNote(const StopOutcome& stop)
{
    QJsonObject o{{"kind", QLatin1String(DrawKindName(stop.kind))},
                  {"when", stop.when.toString(Qt::ISODateWithMs)},
                  {"winners", RecordTexts(stop.winners)},
                  {"lines", RecordText(stop.lines)}};
    if (!stop.prize.isEmpty())
        o.insert("prize", RecordText(stop.prize));
    if (stop.forfeit)
        o.insert("forfeit", true);
    if (!stop.staffNumbers.isEmpty() || !stop.groups.isEmpty()) {
        o.insert("staffNumbers", RecordTexts(stop.staffNumbers));
        o.insert("groups", RecordTexts(stop.groups));
    }
    switch (stop.kind) {
    case DrawKind::Wheel: o.insert("level", stop.wheelLevel); break;
    case DrawKind::Grid:
        o.insert("cell", stop.cell);
        o.insert("drawn", stop.drawn);
        break;
    case DrawKind::Roster:
        o.insert("mode", int(stop.mode));
        o.insert("count", stop.count);
        o.insert("prizeSource", int(stop.prizeSource));
        o.insert("allDrawn", stop.allDrawn);
        o.insert("prizePlace", double(stop.prizePlace));
        if (!stop.level.isEmpty()) {
            o.insert("planLevel", RecordText(stop.level));
            o.insert("round", stop.round);
        }
        break;
    }
    return QJsonObject{{"stop", o}};
}

// The kind, a valid time, the winners array and the lines text are required; without one of them
// the note is refused and `*stop` stays untouched. The other fields fall back to defaults when
// absent.
bool StopFromNote(const QJsonObject& note, StopOutcome* stop)
{
    const QJsonValue value = note.value("stop");
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    StopOutcome s;
    const QString kind = o.value("kind").toString();
    bool known = false;
    for (DrawKind k : {DrawKind::Wheel, DrawKind::Roster, DrawKind::Grid}) {
        if (kind == QLatin1String(DrawKindName(k))) {
            s.kind = k;
            known = true;
        }
    }
    s.when = QDateTime::fromString(o.value("when").toString(), Qt::ISODateWithMs);
    if (!known || !s.when.isValid() || !o.value("winners").isArray() || !o.value("lines").isString())
        return false;
    s.winners = FromRecordTexts(o.value("winners").toArray());
    s.lines = FromRecordText(o.value("lines").toString());
    s.prize = FromRecordText(o.value("prize").toString());
    s.forfeit = o.value("forfeit").toBool();
    s.staffNumbers = FromRecordTexts(o.value("staffNumbers").toArray());
    s.groups = FromRecordTexts(o.value("groups").toArray());
    s.wheelLevel = o.value("level").toInt();
    s.level = FromRecordText(o.value("planLevel").toString());
    s.round = o.value("round").toInt();
    s.cell = o.value("cell").toInt();
    // StopNote writes this for the grid alone, so a note without it reads as true.
    s.drawn = o.value("drawn").toBool(true);
    s.mode = o.value("mode").toInt() == 1 ? RosterMode::Number : RosterMode::Name;
    s.count = o.value("count").toInt();
    // The numbers are those StopNote stores with int(), so they are part of the file format:
    // renumbering the enum would make journals on disk read wrongly. A missing or unknown number
    // reads as Rolled.
    const int source = o.value("prizeSource").toInt();
    s.prizeSource = source == 1 ? StopOutcome::PrizeSource::Fixed
        : source == 2           ? StopOutcome::PrizeSource::None
        : source == 3           ? StopOutcome::PrizeSource::Redraw
        : source == 4           ? StopOutcome::PrizeSource::Plan
                                : StopOutcome::PrizeSource::Rolled;
    s.allDrawn = o.value("allDrawn").toBool();
    // A missing place reads as -1, not 0, so it stays distinct from a stored 0.
    s.prizePlace = qsizetype(o.value("prizePlace").toDouble(-1));
    *stop = std::move(s);
    return true;
}

QList<StopOutcome> JournalStopsIn(const QByteArray& content)
{
    QList<StopOutcome> stops;
    for (const QJsonObject& note : JournalNotesIn(content)) {
        StopOutcome stop;
        if (StopFromNote(note, &stop))
            stops.append(std::move(stop));
    }
    return stops;
}

// A time record opens a new entry and the lines after it join that entry. The records L, time 1,
// A, B, time 2 give two entries: "L" with an invalid time, and "A", "B" with time 1. Time 2 has no
// lines and is dropped at the end.
QList<JournalAppend> JournalAppendsIn(const QByteArray& content)
{
    QList<JournalAppend> appends;
    bool timed = false;
    for (const Text& record : AllRecordsIn(content)) {
        if (IsTimeRecord(record)) {
            appends.append(
                JournalAppend{QDateTime::fromString(QString::fromLatin1(record.mid(1)), Qt::ISODate), Text()});
            timed = true;
        } else if (!IsControlRecord(record)) {
            // Lines before any time record still need an entry to go into; without this one,
            // last() would be called on an empty list.
            if (!timed) {
                appends.append(JournalAppend{});
                timed = true;
            }
            appends.last().lines.append(record).append("\r\n");
        }
    }
    appends.removeIf([](const JournalAppend& a) { return a.lines.isEmpty(); });
    return appends;
}

namespace {

TextList AllRecordsIn(const QByteArray& content)
{
    TextList lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype end = content.indexOf("\r\n", start);
        if (end < 0)
            break; // a record cut short by the crash: not complete, not counted
        const char* p = content.constData() + start;
        const qsizetype n = end - start;
        Text line;
        // Junk in front of a record (a torn write) is skipped up to the first
        // offset where an intact record begins.
        for (qsizetype skip = 0; skip + 9 <= n; ++skip) {
            // A torn write has no CR LF of its own, so the next record follows it in the same
            // stretch. In "12ab3cbf43926 123456789" the offsets 0 to 4 fail and offset 5 gives the
            // intact record. A stretch with no intact record adds nothing.
            if (ParseRecord(p + skip, n - skip, &line)) {
                lines.append(line);
                break;
            }
        }
        start = end + 2;
    }
    return lines;
}

} // namespace

namespace {

// A null `only` takes journals of all three kinds. The pattern must match the whole name, so the
// ".log.lock" files beside the journals are not listed.
QStringList JournalFilesOf(const DrawKind* only)
{
    QDir folder(WorkFolder());
    const QStringList names =
        folder.entryList({QStringLiteral("journal-*.log")}, QDir::Files | QDir::Hidden, QDir::Name);
    QStringList paths;
    for (const QString& name : names) {
        DrawKind kind;
        if (KindFromFileName(name, &kind) && (!only || kind == *only))
            paths.append(folder.filePath(name));
    }
    return paths;
}

} // namespace

QStringList JournalFiles()
{
    return JournalFilesOf(nullptr);
}
QStringList JournalFiles(DrawKind kind)
{
    return JournalFilesOf(&kind);
}

struct ResultsJournal::Impl {
    DrawKind kind;
    QFile file;
    std::unique_ptr<QLockFile> lock;
    DrawRecord* record = nullptr; // the opening's draw record
    QTimer heartbeat;
    // Set when no journal could be opened, and kept until Finish, so later stops do not search for
    // a free name again. A failed write does not set it: the next append tries the same file
    // again.
    bool failed = false;
    bool told = false;
    std::function<void()> tell; // the window tells the user

    // Tries "journal-wheel.log", then "journal-wheel-2.log" and so on up to 999. The lock is taken
    // before the file is made, so another copy starting up cannot take the new journal for one
    // left behind.
    bool Open()
    {
        const QString folder = WorkFolder();
        const QString base = QStringLiteral("journal-") + QLatin1String(KindName(kind));
        // An existing journal belongs to an interrupted draw or to another
        // running copy: it is never overwritten, a new file is taken instead.
        for (int n = 1; n < 1000; ++n) {
            const QString path = folder + QLatin1Char('/') + base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n))
                + QStringLiteral(".log");
            auto candidateLock = std::make_unique<QLockFile>(LockPathFor(path));
            // Switches off staleness by age. With QLockFile's default of 30 seconds, a copy that
            // had been drawing for a minute could lose its lock to another.
            candidateLock->setStaleLockTime(0);
            if (!candidateLock->tryLock(0))
                continue;
            file.setFileName(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                lock = std::move(candidateLock);
                SyncFolderToDisk(folder);
                if (record)
                    file.write(JournalNoteRecord(QJsonObject{{"record", record->commitment()}}));
                // The heartbeat: the open journal's time is kept fresh.
                heartbeat.setInterval(kJournalHeartbeatMs);
                QObject::connect(&heartbeat, &QTimer::timeout, [this] {
                    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
                });
                heartbeat.start();
                return true;
            }
            candidateLock->unlock();
            // When the file exists, the name belongs to a journal left behind and the next number
            // is tried. When it does not, making it failed for another reason, and another number
            // would not help.
            if (!QFileInfo::exists(path))
                return false; // the folder cannot be written
        }
        return false;
    }

    bool Write(const QByteArray& note, const Text& lines);

    void TellOnce()
    {
        if (told)
            return;
        // Set before the callback runs, so that a further failure while the window is showing its
        // message does not tell again. The draw record is silenced first, so the user does not
        // hear of the same trouble twice.
        told = true;
        if (record)
            record->JournalTroubleTold();
        if (tell)
            tell();
    }
};

ResultsJournal::ResultsJournal(DrawKind kind) : impl_(std::make_unique<Impl>())
{
    impl_->kind = kind;
}

ResultsJournal::~ResultsJournal()
{
    if (impl_->file.isOpen())
        impl_->file.close();
    // The lock goes with the object; the journal stays until Finish().
}

void ResultsJournal::OnTrouble(std::function<void()> tell)
{
    impl_->tell = std::move(tell);
}

// A stop without result lines is not journaled and counts as success, so true does not prove that
// a journal exists.
bool ResultsJournal::Log(const StopOutcome& stop)
{
    if (stop.lines.isEmpty())
        return true;
    return impl_->Write(JournalNoteRecord(StopNote(stop)), stop.lines);
}

bool ResultsJournal::Append(const Text& lines)
{
    if (lines.isEmpty())
        return true;
    return impl_->Write(QByteArray(), lines);
}

// The file is opened here on first use, so a window closed before any stop leaves no journal.
// False means that these lines may not be on disk; the user is told only the first time.
bool ResultsJournal::Impl::Write(const QByteArray& note, const Text& lines)
{
    Impl& d = *this;
    if (!d.file.isOpen() && !d.failed && !d.Open())
        d.failed = true;
    if (d.failed) {
        d.TellOnce();
        return false;
    }
    // The note and the lines go to disk in one write: a stop is there whole
    // or not at all.
    QByteArray records = JournalRecord(TimeRecord(CurrentServices().clock->Now())) + note;
    records.reserve(records.size() + lines.size() + 16);
    for (const Text& line : SplitText(lines, "\r\n"))
        records.append(JournalRecord(line));
    // A short write counts as a failure just as a failed sync does. Bytes of a half-written record
    // may remain in the file; AllRecordsIn skips them when it reads on.
    if (d.file.write(records) != records.size() || !SyncFileToDisk(d.file)) {
        d.TellOnce();
        return false;
    }
    return true;
}

// Adds to an open journal only. Unlike Write, it neither opens one nor tells the user, so the
// caller has to look at the result.
bool ResultsJournal::Note(const QJsonObject& note)
{
    Impl& d = *impl_;
    if (!d.file.isOpen())
        return false;
    const QByteArray record = JournalNoteRecord(note);
    return d.file.write(record) == record.size() && SyncFileToDisk(d.file);
}

// The note naming the opening is written when the journal is opened, so the record must be set
// before the first append. The pointer is not owned and is used again in TellOnce, so the record
// must outlive that use.
void ResultsJournal::SetRecord(DrawRecord* record)
{
    impl_->record = record;
}

// The file stays on disk without a lock, so the next start can take it and offer its results. A
// later Finish finds no open file and removes nothing.
void ResultsJournal::Release()
{
    Impl& d = *impl_;
    d.heartbeat.stop();
    if (d.file.isOpen())
        d.file.close();
    d.lock.reset();
}

// The file is closed first because Windows does not remove an open one, and removed while the lock
// is still held, so no other copy can pick up finished results. Clearing the flags lets a later
// stop open a new journal and report trouble anew.
void ResultsJournal::Finish()
{
    Impl& d = *impl_;
    d.heartbeat.stop();
    if (d.file.isOpen()) {
        d.file.close();
        QFile::remove(d.file.fileName());
    }
    if (d.lock)
        d.lock->unlock();
    d.lock.reset();
    d.failed = false;
    d.told = false;
}

QString ResultsJournal::FilePath() const
{
    return impl_->file.isOpen() ? impl_->file.fileName() : QString();
}

namespace {

// The record journal of the opening `commitment` left by a stopped window,
// taken (locked) while its results are saved.
struct RecordJournalLeft {
    QString path;
    std::unique_ptr<QLockFile> lock;
    QJsonObject opening; // empty when there is none to file

    // `opening` stays empty when the commitment is unknown, the journal is gone, another copy
    // holds its lock or no stop was recorded. Callers need only test `opening`.
    RecordJournalLeft(DrawKind kind, const QString& commitment)
    {
        if (commitment.isEmpty())
            return;
        path = RecordJournalPath(kind, commitment);
        if (!QFileInfo::exists(path))
            return;
        lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return;
        opening = OpeningFromJournal(ReadFileBytes(path));
        if (opening.value("stops").toArray().isEmpty())
            opening = {};
    }
    void Remove()
    {
        // Only a journal locked by this object is removed; one held by a running copy is left
        // alone.
        if (lock && lock->isLocked())
            QFile::remove(path);
    }
};

} // namespace

// Goes through the left journals one by one: lock, read, work out how far an earlier save got,
// then ask. A journal is removed once its results are saved, were already complete, were discarded
// or turn out empty; otherwise it stays and comes up again at the next start.
void RecoverInterruptedDraws(RecoveryDialogs& dialogs, const JournalLinesReader& readLines)
{
    for (const QString& path : JournalFiles()) {
        DrawKind kind;
        if (!KindFromFileName(QFileInfo(path).fileName(), &kind))
            continue;
        // A journal whose lock is held belongs to a copy of the program that
        // is running right now: not ours to offer. A lock whose program died
        // on this computer is taken at once; one from another computer once
        // its heartbeat has stopped for a clear while.
        const QString lockPath = LockPathFor(path);
        // Both facts are read before tryLock, which makes the lock file itself; afterwards a lock
        // would seem to have been left behind each time.
        const bool lockLeftBehind = QFileInfo::exists(lockPath);
        const QDateTime lastAlive = QFileInfo(path).lastModified();
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0); // on this computer: stale only once its program has gone
        if (!lock.tryLock(0)) {
            // After a silent lock is removed it has to be won again: another copy may be doing the
            // same, and the one that loses skips this journal.
            if (!HeldElsewhereAndSilent(lock, path) || !lock.removeStaleLockFile() || !lock.tryLock(0))
                continue;
        }
        const QByteArray content = ReadFileBytes(path);
        // The stops as the journal keeps them; a journal of an earlier
        // version holds lines alone, which the draw that wrote them reads.
        QList<StopOutcome> stops = JournalStopsIn(content);
        Text log;
        if (!stops.isEmpty()) {
            log = ResultLines(stops);
        } else {
            for (const JournalAppend& append : JournalAppendsIn(content)) {
                log += append.lines;
                // Without a reader the text is still offered, but no stops are known from it.
                if (readLines)
                    stops += readLines(kind, append.lines,
                                       append.when.isValid() ? append.when : QFileInfo(path).lastModified());
            }
        }
        const TextList lines = SplitText(log, "\r\n");
        if (log.isEmpty()) {
            QFile::remove(path); // nothing complete was logged before the stop
            continue;
        }
        // A save that had begun keeps its own time and file name, so completing it goes on with
        // the same file instead of starting a second one.
        SaveProgress progress = SaveProgressIn(content);
        if (!progress.begun) {
            // The results are filed under the time of the draw (the
            // journal's last line), not of this start.
            progress.when = JournalTimeIn(content);
            if (!progress.when.isValid())
                progress.when = QFileInfo(path).lastModified();
            progress.fileName = WinnersFileName(kind, progress.when);
        }
        const Text fileName = progress.fileName;
        // The record of the same opening goes with these results, when its
        // journal is still here.
        RecordJournalLeft record(kind, progress.commitment);
        const bool textThere = SavedTextHolds(progress, log);
        // The record counts as done when it was saved or when there is none to file; otherwise a
        // missing record journal would bring up the question for results already complete.
        if (textThere && progress.bookSaved && (progress.recordSaved || record.opening.isEmpty())) {
            // Killed after the save had written everything: nothing to ask.
            QFile::remove(path);
            record.Remove();
            lock.unlock();
            continue;
        }
        constexpr qsizetype kShown = 20;
        Text shown;
        if (lines.size() > kShown)
            shown = G("……（共 ") + IntegerToText(lines.size()) + G(" 条，以下为最后 ") + IntegerToText(kShown)
                + G(" 条）\r\n");
        // With 53 lines this runs from 33 to 52, the last 20; with 12 lines the difference is -8
        // and max starts it at 0.
        for (qsizetype i = std::max<qsizetype>(0, lines.size() - kShown); i < lines.size(); ++i)
            shown.append(lines[i]).append("\r\n");
        Text question;
        if (textThere) {
            question = G("上次") + DrawName(kind) + G("保存中奖信息时意外中断。以下中奖信息已保存在文件“")
                + ToGbk(QDir::toNativeSeparators(progress.textPath)) + G("”中，")
                + G("与之配套的 Excel 工作簿或抽奖记录还没有写完：\r\n\r\n") + shown
                + G("\r\n是否补全？已保存的内容不会重复写入。");
        } else {
            const Text stale = lockLeftBehind ? G("（该抽奖的运行标记最后更新于 ") + DateTimeText(lastAlive)
                    + G("，此后已停止，可能是在这台或另一台电脑上意外中断。）\r\n")
                                              : Text();
            question = G("发现上次") + DrawName(kind) + G("意外中断时留下的中奖记录：\r\n") + stale + G("\r\n") + shown
                + G("\r\n是否保存到桌面文件“") + fileName + G("”？");
        }
        // A yes completes the save. A no is asked about once more before anything is removed;
        // taking it back there leaves both journals as they are for the next start.
        if (dialogs.AskToSave(question)) {
            // Each step of this save is noted in the journal too, so a kill
            // now does not double anything either.
            QFile notes(path);
            // Appending keeps the stops already in the journal. If the journal ends in a torn
            // record, the first note lands behind it, and AllRecordsIn still finds the note there.
            const bool notable = notes.open(QIODevice::WriteOnly | QIODevice::Append);
            const auto note = [&](const QJsonObject& n) {
                const QByteArray bytes = JournalNoteRecord(n);
                return notable && notes.write(bytes) == bytes.size() && SyncFileToDisk(notes);
            };
            if (CompleteSave(note, progress, log, WinnerRowsOf(stops), record.opening, dialogs.saving())
                == SaveOutcome::Saved) {
                // Closed before the removal, which Windows refuses for an open file.
                notes.close();
                QFile::remove(path);
                record.Remove();
            } else {
                dialogs.TellKept();
            }
        } else if (dialogs.ConfirmDiscard()) {
            QFile::remove(path);
            // The record still tells that the draw took place, as not saved.
            if (!record.opening.isEmpty()) {
                QString recordPath;
                // The record journal goes only once the discarded opening is on file; after a
                // failure it stays. An empty path means there was no desktop folder, so there is
                // no file to name in the message.
                if (const WriteResult filed = FileDiscardedOpening(record.opening, fileName, &recordPath); filed)
                    record.Remove();
                else if (!recordPath.isEmpty())
                    dialogs.saving().WriteFailed(recordPath, filed.reason);
            }
        }
        lock.unlock();
    }
}

} // namespace xl
