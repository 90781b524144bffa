#pragma once
// The record of one opening of a draw window, which lets anyone check the
// draw afterwards: the commitment shown before the first draw, the digest of
// every list the opening used, and each stop with its settings, the random
// choices it took, what they gave, and the key they were taken with.
//
// The keys form a hash chain (KeyChain): the commitment is key 0, stop k
// draws from key k, and key k is revealed in the stop's line once the stop
// is recorded. The chain's root and every key not yet revealed stay in
// memory; nothing on disk tells a coming draw.
//
// While the window is open every stop is appended to a record journal under
// RunDirectory ("record-<kind>-<commitment>.jsonl": a first line with the
// opening, then one line per stop), so a crash keeps the stops so far, and
// they check without any secret. Each line is handed to the system at once;
// it is synced to the disk as soon as the stop's handler has returned (the
// results journal's own line is synced before anything shows), so the stop
// does not wait for a second disk flush. When the results are saved, the
// opening joins the file beside them: same base name with ".record.json"; a
// second save of the same file name adds a new opening to the file.
#include "journal/journal.h"
#include "runtime/files.h"
#include "runtime/key_chain.h"
#include "runtime/seeded_random.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace xl {

inline constexpr const char* kRecordFormat = "xinglan-draw-record";
// Version 4: each stop that reads a pool beyond the opening's lists (the
// number and name draw's) records it ("pool") and has a stop code (StopCode),
// shown with its result; the opening says so ("form": 4) and its code begins
// with "xinglan-draw-record 4". Version 3: the code on screen commits to the
// opening's lists and settings as well as to its key chain (OpeningCode).
// Version 2: each stop carries its key of the chain, and the code on screen
// is the chain's key 0. Version 1: one seed for the whole opening, revealed
// at its closing. Files of the older versions are still read and checked; a
// file may hold openings of all four.
inline constexpr int kRecordVersion = 4;
// The form of the openings this program writes.
inline constexpr int kOpeningForm = 4;
// How the choices of a stop are made from its key (see StopKeyedRandom).
inline constexpr const char* kRecordGenerator = "sha256-chain/sha256-chacha20-blocks-4096/le64/multiply-reject";
// How the choices of a version-1 opening were made from its seed (see
// SeededRandom).
inline constexpr const char* kSeedRecordGenerator = "sha256-chacha20-blocks-4096/le64/multiply-reject";

const char* DrawKindName(DrawKind kind); // "wheel", "roster", "grid"

// Texts go into the record as Unicode; list digests are over the exact bytes.
QString RecordText(const Text& text);
Text FromRecordText(const QString& text);
QJsonArray RecordTexts(const TextList& texts);
TextList FromRecordTexts(const QJsonArray& array);
QJsonArray RecordDraws(const std::vector<RandomDraw>& draws);
std::vector<RandomDraw> FromRecordDraws(const QJsonArray& array, bool* ok);

// The name a record gives the list file `utf8File` (a path under the program's
// folder): its last part.
QString ListFileName(const char* utf8File);

// The bytes a list kept whole in the record (`items`) is digested as: each
// entry followed by CR LF, as GBK.
QByteArray ItemsBytes(const TextList& items);

// The code of an opening of version 3 or 4 (`form`), in hex: SHA-256 of these
// lines (UTF-8, each ended by LF), in this order:
//   xinglan-draw-record <form>
//   kind <kind>
//   generator <generator>
//   chain <chain length>
//   commitment <key 0 of the chain, 64 hex digits>
//   setting <name> <value>            one per setting, by name
//   list <role> <sha256> <entries>    one per list, in the record's order
//   seal <the seal's digest>          only when the opening was sealed (封存)
// Its first 16 digits are the code on screen before the first draw.
QString OpeningCode(const QString& kind, const QString& generator, int chain, const QString& commitment,
                    const QJsonObject& settings, const QJsonArray& lists, int form = 3, const QString& sealDigest = {});
// The same from an opening's own fields (its "form", 3 when it has none).
QString OpeningCode(const QJsonObject& opening);

// The code of a stop of version 4, in hex: SHA-256 of these lines (UTF-8,
// each ended by LF), in this order:
//   xinglan-draw-stop 4
//   before <the code of the stop before in the opening; for the first, the opening's code>
//   key <the stop's key, 64 hex digits>
//   time <the stop's time, as recorded>
//   pool <entries> <sha256>     the stop's "pool": how many could win, and the
//                               digest of what the stop read (its draw's own)
//   count <the stop's count>
//   winners <number> <sha256 of the winners, each followed by CR LF (GBK)>
//   prize <sha256 of the prize (GBK)>
//   hall <digits>               only when the stop names the hall's numbers
//   weights <total> <sha256>    only when the stop was drawn by weight: its
//                               "weights", the weights of those who could win
//                               in all and the digest of the people list's weights
// Its first kStopCodeDigits digits are shown with the stop's result.
QString StopCode(const QString& before, const QString& keyHex, const QJsonObject& stop);
inline constexpr int kStopCodeDigits = 12;
// Whether a stop has a stop code: it records a pool.
bool HasStopCode(const QJsonObject& stop);

// The code of a forfeit ("弃奖重抽") of an opening of version 4, in hex,
// shown as soon as it is made: SHA-256 of these lines (UTF-8, each ended by
// LF), in this order:
//   xinglan-draw-forfeit 4
//   before <the stop code of the opening's last stop, 64 hex digits>
//   time <the forfeit's time, as recorded>
//   absent <number> <sha256 of the absent, each followed by CR LF (GBK)>
//   prize <sha256 of the prize given back (GBK; the empty text for none)> <its place, 0 for none>
// `changes` holds the forfeit as the opening keeps it ("pending": "redraw"
// and "time"). The next stop's code commits to the forfeit it carries
// through its pool; its first kStopCodeDigits digits are shown meanwhile.
QString ForfeitCode(const QString& before, const QJsonObject& changes);

class DrawRecord {
public:
    // `root`: the secret root of the opening's key chain.
    explicit DrawRecord(DrawKind kind, const QByteArray& root = NewSeed());
    ~DrawRecord();
    DrawRecord(const DrawRecord&) = delete;
    DrawRecord& operator=(const DrawRecord&) = delete;

    // The source every choice of this opening comes from.
    StopKeyedRandom& random() { return random_; }
    DrawKind kind() const { return kind_; }
    // Key 0 of the opening's chain in hex, as the record holds it.
    const QString& commitment() const { return commitment_; }
    // The opening's code (OpeningCode) over its lists and settings so far.
    QString code() const;
    // The code on screen: the first 16 digits of the opening's code; once a
    // spent chain was followed by a new one, of that chain's key 0.
    QString shortCommitment() const;
    // Called with the new code on screen when a spent chain was followed by a
    // new one.
    std::function<void(const QString& shortCommitment)> onCommitmentRenewed;
    // Called with the stop's number in the opening (from 1) and its short
    // stop code, for every stop that has one (HasStopCode).
    std::function<void(qsizetype stop, const QString& shortCode)> onStopCode;
    // Called with the number of the opening's last stop and the short code
    // of a forfeit of its winners (ForfeitCode), once it is kept pending.
    std::function<void(qsizetype stop, const QString& shortCode)> onForfeitCode;
    // Called the first time the record's journal cannot be written (unless
    // the results journal told of it first), for the window to tell the user.
    std::function<void()> onJournalTrouble;

    // A list the opening uses, as loaded: its role ("names", "numbers",
    // "prizes", ...), the file it came from, the digest of the file's bytes
    // (`sha256Hex`) and the number of entries. Lists and settings are all
    // given before the code goes on screen, since it commits to them.
    void AddList(const QString& role, const QString& file, const QString& sha256Hex, qsizetype entries);
    void AddList(const QString& role, const QString& file, const QByteArray& bytes, qsizetype entries)
    {
        AddList(role, file, Sha256Hex(bytes), entries);
    }
    // A short list (prizes) kept whole in the record, so the record checks
    // without its file; its digest is over ItemsBytes(items).
    void AddItemsList(const QString& role, const QString& file, const TextList& items);
    // Takes the lists of `role` out again; only before the first stop, while
    // the code on screen may still follow what the opening uses.
    void RemoveList(const QString& role);
    bool hasList(const QString& role) const;
    // A stop was recorded: the opening's lists are settled.
    bool started() const { return !stops_.isEmpty(); }
    // A setting that shapes the opening's draws (a whole number).
    void AddSetting(const QString& name, qint64 value);
    // One stop: `stop` holds its settings and outcome; the time, the choices
    // taken since the last stop and the key they came from are added here,
    // and the next choices come from the next key. Journaled at once.
    void AddStop(QJsonObject stop);
    // Changes made after the last stop that the next stop would carry
    // ("弃奖重抽"): kept with the opening ("pending", with their time) and
    // journaled at once, so that a closing or a kill before the next stop
    // keeps them. The next stop clears them.
    void SetPending(QJsonObject changes);
    // The hall's numbers (see HallStopKey), before the opening's first stop:
    // the opening records them and when they were entered ("hall"), every
    // stop from here on draws from its key and the digits and names them
    // ("hall", in its stop code too). Journaled at once. False when they
    // are refused (CheckHallDigits), were set already, or a stop began.
    bool SetHallDigits(const QByteArray& digits);
    QByteArray hallDigits() const { return random_.hallDigits(); }
    // The seal in force (EveningSeal::ToJson, data/evening_seal.h) and its
    // evening's secret, before the code goes on screen: the opening records
    // the seal ("seal") and reveals the secret ("eveningSecret"), its code
    // commits to the seal's digest, and every stop draws from the secret as
    // well (StopStreamKey). False once a stop began or a seal was set.
    bool SetSeal(const QJsonObject& seal, const QByteArray& secret);
    bool sealed() const { return !seal_.isEmpty(); }

    // The opening as it stands; with `closing`, with the closing time.
    QJsonObject Opening(bool closing) const;
    // Adds the closed opening to the record file beside `resultsPath`.
    WriteResult SaveBeside(const QString& resultsPath) const;
    // The same beside the desktop results file `resultsFileName` (GBK).
    WriteResult SaveWithResults(const Text& resultsFileName) const;
    // The organiser chose not to save the results: the opening, with its
    // stops, is filed beside the results file `resultsFileName` as
    // discarded ("discarded": true), so that the check lists it; the
    // results files are not touched. Nothing when no stop was recorded.
    // `*path` gets the record file's path.
    WriteResult FileDiscarded(const Text& resultsFileName, QString* path) const;
    // The user was told that the disk fails the opening's journals: a
    // failing record journal says nothing more.
    void JournalTroubleTold() { journalTold_ = true; }
    // The window closed normally: the record journal ends.
    void Finish();
    // The window closes but the record journal stays for the next start:
    // closed and unlocked, not removed (Finish then removes nothing).
    void Release();
    QString JournalPath() const { return journalPath_; }

private:
    void Journal(const QJsonObject& line);
    void JournalFailed();

    DrawKind kind_;
    StopKeyedRandom random_;
    QString commitment_;
    QDateTime opened_;
    QJsonArray lists_;
    QJsonObject settings_;
    QJsonArray stops_;
    QJsonObject pending_;
    QJsonObject hall_;
    QJsonObject seal_;
    QByteArray secret_;
    QString lastCode_; // the stop code of the last stop that has one
    QString journalPath_;
    QFile journal_;
    std::unique_ptr<QLockFile> lock_; // tells a second running copy the journal is in use
    bool journalFailed_ = false;
    bool journalTold_ = false;
    bool syncPending_ = false;
    QObject syncContext_; // the deferred sync dies with the record
};

// The journal of the opening `commitment` under RunDirectory.
QString RecordJournalPath(DrawKind kind, const QString& commitment);
// Files `opening` as discarded (see DrawRecord::FileDiscarded) beside the
// results file `resultsFileName`; `*path` gets the record file's path (empty
// without a desktop folder, which fails).
WriteResult FileDiscardedOpening(QJsonObject opening, const Text& resultsFileName, QString* path);
// "<results base>.record.json" beside a results file.
QString RecordPathFor(const QString& resultsPath);
// Adds `opening` to the record file at `path` (made when missing), locked
// from the read to the write (FileLock); an opening of the same commitment
// already there is not added again (the one with more stops is kept).
WriteResult AddOpeningToRecord(const QString& path, const QJsonObject& opening);
// A whole record document holding `openings`.
QJsonObject RecordDocument(const QJsonArray& openings);
// The opening kept by a record journal (every complete stop line, and the
// changes pending after the last), or an empty object when the journal holds
// no readable opening. An opening whose
// journal broke off in the middle of a line (a crash while writing it, a
// full disk) carries "journalCut": true: later stops may be missing.
QJsonObject OpeningFromJournal(const QByteArray& content);

// At start-up: the record journals left by an interrupted draw (not in use
// by a running copy) become record files on the desktop, named like that
// draw's results file for the day (the grid's: the time) it was opened.
// Returns how many openings were filed; `failed` is told of each record
// file that could not be written (the journal stays for the next start).
int RecoverInterruptedRecords(const std::function<void(const QString& path, const QString& reason)>& failed);

} // namespace xl
