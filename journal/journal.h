#pragma once
// The crash-safe results journal: while a draw window is open, every result
// line it logs is written to a journal file under RunDirectory and flushed to
// disk before the line shows on screen. A normal close removes the journal; a
// journal left behind by a crash is offered at the next start.
//
// Each stop is kept twice in one durable write: as a note holding the whole
// stop (StopOutcome, from which the workbook's rows are made) and as its
// result lines. Journals of earlier versions hold the lines alone.
//
// File: RunDirectory/"journal-<kind>.log" (a second copy of the program
// running at the same time writes "journal-<kind>-2.log" and so on). Each
// result line is one record "CCCCCCCC <line>\r\n", CCCCCCCC being the CRC-32
// of the line in hex, so a journal cut in the middle of a line or holding
// junk bytes still yields every complete line. A lock file beside an open
// journal tells a second running copy not to offer it.
#include "data/stop_outcome.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace xl {

class DrawRecord;
class SaveDialogs;

class ResultsJournal {
public:
    explicit ResultsJournal(DrawKind kind);
    ~ResultsJournal(); // does not remove the file: only Finish() does
    ResultsJournal(const ResultsJournal&) = delete;
    ResultsJournal& operator=(const ResultsJournal&) = delete;

    // Appends a stop (its note and its result lines) durably. Returns false
    // when it could not be written (OnTrouble is called once).
    bool Log(const StopOutcome& stop);
    // Called the first time the journal cannot be written, for the window to
    // tell the user (once for this journal and its record together).
    void OnTrouble(std::function<void()> tell);
    // Appends result lines alone (one or more "\r\n"-ended lines), as
    // earlier versions did.
    bool Append(const Text& lines);
    // Notes a step of saving the journal's lines (results_save.h), durably;
    // false when it could not be written.
    bool Note(const QJsonObject& note);
    // The draw record of the same opening: named (by its commitment) in the
    // journal once it opens, so that a start after a crash files the record
    // with these results; and told when this journal has told the user of a
    // failing disk, so that the user is not told twice.
    void SetRecord(DrawRecord* record);
    // The window closed normally (saved or declined): the journal ends.
    void Finish();
    // The window closes but the journal stays for the next start: closed
    // and unlocked, not removed (Finish then removes nothing).
    void Release();
    // The journal file in use; empty before the first Append.
    QString FilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The desktop file of a draw's results: the date (the grid: date and time)
// followed by that draw's name; now, or at the given moment.
Text WinnersFileName(DrawKind kind);
// The part of that name after its date and time.
Text WinnersFileNameEnd(DrawKind kind);
Text WinnersFileName(DrawKind kind, const QDateTime& when);

// An open journal refreshes its file time this often; a journal locked from
// another computer and not refreshed for kJournalLockStaleAfterMs is taken
// as left behind by a stopped program.
inline constexpr int kJournalHeartbeatMs = 60 * 1000;
inline constexpr int kJournalLockStaleAfterMs = 10 * 60 * 1000;

// The stops of a journal of an earlier version, read back from the result
// lines of one append (`when` is its time) by the draw that wrote them.
using JournalLinesReader = std::function<QList<StopOutcome>(DrawKind kind, const Text& lines, const QDateTime& when)>;

// What start-up asks the organiser about the results an interrupted draw
// left behind; the recovery itself asks nothing.
class RecoveryDialogs {
public:
    virtual ~RecoveryDialogs() = default;
    // `question` shows the results found and where they would go: true to
    // save them.
    virtual bool AskToSave(const Text& question) = 0;
    // Not saved: true to discard them for good.
    virtual bool ConfirmDiscard() = 0;
    // The save failed: the results stay for the next start.
    virtual void TellKept() = 0;
    // The questions of the save itself.
    virtual SaveDialogs& saving() = 0;
};

// At start-up: offers the results of every interrupted draw found (shows
// them, saves them to that draw's desktop file on request, or discards them),
// asking `dialogs`. `readLines` reads journals of earlier versions; without
// it their lines are saved to the text file alone, without workbook rows.
void RecoverInterruptedDraws(RecoveryDialogs& dialogs, const JournalLinesReader& readLines = {});

// The journal files present under RunDirectory (full paths, sorted); all
// kinds, or those of one draw.
QStringList JournalFiles();
QStringList JournalFiles(DrawKind kind);
// One journal record for a line (without its "\r\n").
QByteArray JournalRecord(const Text& line);
// Every complete, intact result line of a journal's content, in order.
TextList JournalLinesIn(const QByteArray& content);
// The result lines of a journal's content logged on `day`; lines with no
// time before them (a journal of an older program) count as logged on
// `undated`.
TextList JournalLinesOn(const QByteArray& content, const QDate& day, const QDate& undated);
// The notes a save left in a journal's content (ResultsJournal::Note), in
// order.
QList<QJsonObject> JournalNotesIn(const QByteArray& content);
// One journal record for a note.
QByteArray JournalNoteRecord(const QJsonObject& note);
// The time of the journal's last append; invalid when it holds none.
QDateTime JournalTimeIn(const QByteArray& content);

// A stop as a journal note, and back.
QJsonObject StopNote(const StopOutcome& stop);
bool StopFromNote(const QJsonObject& note, StopOutcome* stop);
// The stops a journal's notes hold, in order (empty for a journal of an
// earlier version).
QList<StopOutcome> JournalStopsIn(const QByteArray& content);
// The result lines of each append of a journal, with the time of the
// append (invalid in a journal of an older program, which has no times).
struct JournalAppend {
    QDateTime when;
    Text lines;
};
QList<JournalAppend> JournalAppendsIn(const QByteArray& content);

} // namespace xl
