#pragma once
// Saving the results of a draw window: the results text file, the workbook
// beside it and the draw record beside them, so that the three always hold
// the same winners, once.
//
// The window's results journal notes each step before and after it is
// written (ResultsJournal::Note): where the text goes and at which byte its
// lines start, at which row of the workbook they start, and when each file
// holds them. A start after a kill during the save reads these notes, looks
// into each file, and completes only the files that do not hold the lines
// yet.
#include "data/stop_outcome.h"
#include "data/winners.h"
#include "data/winners_workbook.h"
#include "journal/draw_record.h"
#include "journal/journal.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace xl {

// The result lines of `stops`, as the text file gets them.
Text ResultLines(const QList<StopOutcome>& stops);

// What a save asks and tells the organiser. The save decides nothing with
// the organiser itself: the window that saves (or start-up, completing a
// save) answers; kit/save_dialogs.h asks with message boxes.
class SaveDialogs {
public:
    virtual ~SaveDialogs() = default;
    // Whether to save the `results` winners at all: Saved (save them),
    // Declined (not, and confirmed) or Kept (back to the draw).
    virtual SaveOutcome AskToSave(qsizetype results) = 0;
    // The results text could not be written to `shownPath` (a path, or the
    // file's name when no desktop folder was found) for `reason`: true to
    // try again there, false to choose another place.
    virtual bool AskToRetry(const Text& shownPath, const QString& reason) = 0;
    // The other place for the results file `fileName` (GBK); empty: the
    // organiser gave up.
    virtual QString ChoosePlace(const Text& fileName) = 0;
    // A file that goes with the text could not be written; the save goes on.
    virtual void WriteFailed(const QString& path, const QString& reason) = 0;
    // Where the results went (`complete`: the workbook and the record too).
    virtual void Saved(const QString& textPath, bool complete) = 0;
    // The results were not saved and stay in the draw window.
    virtual void NotSaved() = 0;
};

// The closing save of every draw window: when `stops` logged any line, asks
// whether to save them (SaveDialogs::AskToSave): Kept saves and discards
// nothing. Saved saves their lines to the text file (when a write fails,
// `dialogs` tells which file and why and offers to try again, after space
// was freed, or to save elsewhere, until it is saved or the organiser gives
// up: Failed), their rows to the workbook (WinnerRowsOf) and `record`'s
// opening beside them, noting each step in `journal` (either may be null),
// and then says where (SaveDialogs::Saved), or that the results stay
// (NotSaved). The sound stops unless the outcome is Kept. A window keeps
// its journal and record and stays open when the outcome is Failed or
// Kept, so nothing is lost; otherwise it ends both (Finish). When the text
// was saved but the workbook or the record could not be, the outcome is
// Saved and both journals are left for the next start (Release), which
// completes what is missing.
SaveOutcome SaveDrawResults(const QList<StopOutcome>& stops, const Text& fileName, ResultsJournal* journal,
                            DrawRecord* record, SaveDialogs& dialogs);

// What the notes of a journal say about the save of its lines.
struct SaveProgress {
    bool begun = false;
    Text fileName; // the results file's name the save began with
    QDateTime when; // the time of the draw, for the file's name
    QString commitment; // the opening's draw record; empty when unknown
    QString textPath; // where the text was last being written
    qint64 textAt = -1; // the byte at which the lines start there
    bool textSaved = false;
    qint64 bookAt = -1; // the workbook row at which the lines start
    bool bookSaved = false;
    bool recordSaved = false;
};
SaveProgress SaveProgressIn(const QByteArray& journalContent);
// Whether the text file holds `log` as the save noted it (written there,
// or found at the noted byte).
bool SavedTextHolds(const SaveProgress& progress, const Text& log);

// Completes the save of `log` and its workbook `rows` as far as `progress`
// left it: a file that holds them already (noted, or found at the noted
// place) is not written again; no rows, no workbook. `note` takes each step's note (to the journal the lines
// come from); `opening` is the record's opening (empty: no record to save).
// On Saved, `*complete` tells whether the workbook and the record were
// written too (a failure there is told through `dialogs` and not noted as
// done).
SaveOutcome CompleteSave(const std::function<bool(const QJsonObject&)>& note, SaveProgress progress, const Text& log,
                         const QList<WinnerRow>& rows, const QJsonObject& opening, SaveDialogs& dialogs,
                         bool* complete = nullptr);

// For tests: called at each step of a save with its number (1, 2, ...);
// returning true ends the save there as a kill would, writing nothing more.
void SetSaveStepHook(std::function<bool(int step)> hook);

} // namespace xl
