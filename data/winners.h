#pragma once
// Saving a draw window's results to the desktop when the window closes.
#include "runtime/text.h"

#include <QString>

namespace xl {

// Writes `log` to the desktop file `fileName` (GBK). When a file of that name
// already exists (a second save on the same day), its content is kept and the
// new results follow it; the file is replaced whole and atomically. On failure
// the user is told which file could not be written. Returns success.
bool SaveResultsToDesktop(const Text& fileName, const Text& log);

enum class SaveOutcome {
    NothingToSave,   // the log was empty: nothing was asked
    Declined,        // the organiser answered Cancel
    Saved,
    Failed,          // OK, but the file could not be written (the user was told)
};

// The closing step of every draw window: when `log` is not empty, asks
// "是否保存抽奖信息？" (OK/Cancel, "温馨提示：") and saves on OK; then stops
// the sound whatever the answer. A window keeps its results journal when the
// outcome is Failed, so the results are offered again at the next start.
SaveOutcome OfferToSaveResults(const Text& log, const Text& fileName);

} // namespace xl
