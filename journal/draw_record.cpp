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
#include <QTimer>

namespace xl {

namespace {

QDateTime Now()
{
    Clock* clock = CurrentServices().clock;
    return clock ? clock->Now() : QDateTime::currentDateTime();
}

QString TimeStamp(const QDateTime& when)
{
    return when.toString(Qt::ISODate);
}

WriteResult AddOpeningTo(const QString& path, const QJsonObject& opening)
{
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
    openings.append(opening);
    return WriteFileBytes(path, QJsonDocument(RecordDocument(openings)).toJson(QJsonDocument::Indented));
}


} // namespace

const char* DrawKindName(DrawKind kind)
{
    switch (kind) {
    case DrawKind::Wheel: return "wheel";
    case DrawKind::Roster: return "roster";
    case DrawKind::Grid: return "grid";
    }
    return "";
}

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

QJsonArray RecordDraws(const std::vector<RandomDraw>& draws)
{
    QJsonArray array;
    for (const RandomDraw& d : draws)
        array.append(QJsonArray{d.low, d.high, d.value});
    return array;
}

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

DrawRecord::DrawRecord(DrawKind kind, const QByteArray& root)
    : kind_(kind), random_(root), commitment_(random_.commitment()), opened_(Now())
{}

DrawRecord::~DrawRecord()
{
    if (journal_.isOpen() && syncPending_)
        SyncFileToDisk(journal_);
}

void DrawRecord::AddList(const QString& role, const QString& file, const QByteArray& bytes, qsizetype entries,
                         const TextList* items)
{
    QJsonObject list{{"role", role}, {"file", file}, {"sha256", Sha256Hex(bytes)}, {"entries", double(entries)}};
    if (items)
        list.insert("items", RecordTexts(*items));
    lists_.append(list);
}

QJsonObject DrawRecord::Opening(bool closing) const
{
    QJsonObject opening{{"program", QString::fromLatin1(kProgramVersion)},
                        {"kind", QString::fromLatin1(DrawKindName(kind_))},
                        {"generator", QString::fromLatin1(kRecordGenerator)},
                        {"opened", TimeStamp(opened_)},
                        {"commitment", commitment_},
                        {"chain", random_.chainLength()},
                        {"lists", lists_},
                        {"stops", stops_}};
    if (closing)
        opening.insert("closed", TimeStamp(Now()));
    return opening;
}

void DrawRecord::AddStop(QJsonObject stop)
{
    stop.insert("time", TimeStamp(Now()));
    stop.insert("values", RecordDraws(random_.TakeDraws()));
    const StopKeyedRandom::Revealed revealed = random_.EndStop();
    stop.insert("key", QString::fromLatin1(revealed.key.toHex()));
    if (!revealed.nextCommitment.isEmpty())
        stop.insert("nextCommitment", QString::fromLatin1(revealed.nextCommitment.toHex()));
    stops_.append(stop);
    Journal(stop);
    if (!revealed.nextCommitment.isEmpty() && onCommitmentRenewed)
        onCommitmentRenewed(shortCommitment());
}

void DrawRecord::Journal(const QJsonObject& line)
{
    if (journalFailed_)
        return;
    if (!journal_.isOpen()) {
        journalPath_ = RunDirectory() + QStringLiteral("/record-") + QLatin1String(DrawKindName(kind_))
            + QLatin1Char('-') + commitment_.left(16) + QStringLiteral(".jsonl");
        journal_.setFileName(journalPath_);
        lock_ = std::make_unique<QLockFile>(journalPath_ + QStringLiteral(".lock"));
        lock_->setStaleLockTime(0);
        lock_->tryLock(0);
        if (!journal_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            journalFailed_ = true;
            return;
        }
        // The opening comes first, the stops with their keys follow it: what
        // a crash leaves checks as it stands.
        QJsonObject head = Opening(false);
        head.remove("stops");
        journal_.write(QJsonDocument(head).toJson(QJsonDocument::Compact) + "\n");
    }
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + "\n";
    if (journal_.write(bytes) != bytes.size() || !journal_.flush()) {
        journalFailed_ = true; // the results journal tells the user about a failing disk
        return;
    }
    if (!syncPending_) {
        syncPending_ = true;
        QTimer::singleShot(0, &syncContext_, [this] {
            syncPending_ = false;
            if (journal_.isOpen() && !SyncFileToDisk(journal_))
                journalFailed_ = true;
        });
    }
}

void DrawRecord::Finish()
{
    if (journal_.isOpen()) {
        journal_.close();
        QFile::remove(journalPath_);
    }
    lock_.reset();
}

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
    return AddOpeningTo(RecordPathFor(resultsPath), Opening(true));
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

void DrawRecord::SaveWithResults(const Text& resultsFileName) const
{
    const QString results = ResultsPathOf(resultsFileName);
    if (results.isEmpty())
        return;
    if (const WriteResult written = SaveBeside(results); !written)
        TellWriteFailed(RecordPathFor(results), written.reason);
}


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
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // A line cut short by the crash is not a stop.
        const QJsonDocument stop = QJsonDocument::fromJson(lines[i]);
        if (stop.isObject())
            stops.append(stop.object());
    }
    opening.insert("stops", stops);
    return opening;
}

} // namespace xl

namespace xl {

int RecoverInterruptedRecords()
{
    QDir folder(RunDirectory());
    int filed = 0;
    for (const QString& name : folder.entryList({QStringLiteral("record-*.jsonl")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        QLockFile lock(path + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // a running copy's draw
        const QJsonObject opening = OpeningFromJournal(ReadFileBytes(path));
        const QString kind = opening.value("kind").toString();
        if (opening.value("stops").toArray().isEmpty()) {
            QFile::remove(path);
            continue;
        }
        // Filed beside the results the journal of the same draw gave at this
        // start: named by the draw's last stop, wherever they were saved.
        const QJsonArray stops = opening.value("stops").toArray();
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
        const WriteResult written = AddOpeningTo(RecordPathFor(results), opening);
        if (!written) {
            TellWriteFailed(RecordPathFor(results), written.reason);
            continue;
        }
        QFile::remove(path);
        ++filed;
    }
    return filed;
}

} // namespace xl
