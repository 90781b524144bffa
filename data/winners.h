#pragma once
// Saving a draw window's results to the desktop when the window closes.
#include "runtime/files.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace xl {

// Called while a results file is locked, just before its new content is
// written, with the byte offset at which the appended results will start;
// returning false leaves the file as it was (the save was cut short).
using BeforeAppend = std::function<bool(qsizetype at)>;

// Appends `log` to the file at `path`: when the file already exists (a
// second save on the same day), its content is kept and the new results
// follow it. The file is locked (FileLock) from the read to the write, so a
// second running copy saving to it at the same time loses nothing. The file
// is replaced whole and atomically; on failure the old file stays byte for
// byte as it was.
WriteResult AppendResultsToFile(const QString& path, const Text& log, const BeforeAppend& before = {});

// The desktop file `fileName` (GBK) in the desktop folder, which is created
// when it is missing; empty when no desktop folder can be found.
QString DesktopResultsPath(const Text& fileName);

// Writes `log` to the desktop file `fileName` as AppendResultsToFile does.
// Tells the user nothing; the result says why a write failed.
WriteResult SaveResultsToDesktop(const Text& fileName, const Text& log);

enum class SaveOutcome {
    NothingToSave, // the log was empty: nothing was asked
    Declined, // the organiser chose not to save, and confirmed it
    Kept, // the organiser went back to the draw: nothing saved, nothing discarded
    Saved, // on the desktop, or where the organiser chose
    Failed, // the organiser gave up after a failed write (the user was told)
};

// Where the results of `fileName` were last saved in this run (the desktop
// file, or the place the organiser chose after a failed save); empty when
// they were not saved. Files that belong with the results go beside it.
QString SavedResultsPath(const Text& fileName);
void SetSavedResultsPath(const Text& fileName, const QString& path);
// Forgets every place saved to in this run; in a rehearsal, the rehearsal's
// (which are kept apart from the evening's).
void ForgetSavedResults();

// The latest draw the results files on the desktop tell of, by their names
// (the day; the grid's also the time of day): of every draw, or of the draw
// whose results files end their names as `nameEnd` (GBK) does. Invalid when
// there is none.
QDateTime LatestSavedDraw(const Text& nameEnd = {});

// Before a draw: when the clock runs behind the latest saved draw (it was
// set back), what to tell, naming both times, so that the organiser can set
// it right before results are filed under the wrong day; empty when the
// clock is fine.
Text ClockBehindWarning();

} // namespace xl
