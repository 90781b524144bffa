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

// The closing save of every draw window: when `stops` logged any line, asks
// "是否保存抽奖信息？" ("保存" / "不保存" / "返回", "温馨提示："). "返回"
// (also Escape and the close box) is Kept: nothing is saved or discarded.
// "不保存" asks once more, naming how many results would be lost, and is
// Declined only when confirmed. "保存" saves their lines to the text file
// (with the retries of SaveTextWithRetry), their rows to the workbook
// (WinnerRowsOf) and `record`'s opening beside them, noting each step in
// `journal` (either may be null), and then says where, with a button that
// opens the folder. The sound stops unless the outcome is Kept. A window
// keeps its journal and record and stays open when the outcome is Failed or
// Kept, so nothing is lost; otherwise it ends both (Finish). When the text
// was saved but the workbook or the record could not be, the outcome is
// Saved and both journals are left for the next start (Release), which
// completes what is missing.
SaveOutcome SaveDrawResults(const QList<StopOutcome>& stops, const Text& fileName, ResultsJournal* journal,
                            DrawRecord* record);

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
// written too (a failure there is told and not noted as done).
SaveOutcome CompleteSave(const std::function<bool(const QJsonObject&)>& note, SaveProgress progress, const Text& log,
                         const QList<WinnerRow>& rows, const QJsonObject& opening, bool* complete = nullptr);

// For tests: called at each step of a save with its number (1, 2, ...);
// returning true ends the save there as a kill would, writing nothing more.
void SetSaveStepHook(std::function<bool(int step)> hook);

} // namespace xl
