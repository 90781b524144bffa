#pragma once
// A rehearsal ("彩排"): the draws run as at the party, from the same lists,
// people list, plan and check-in, but everything they write (the results and
// their workbooks and records, the journals, the event mark) goes to a folder
// of its own, "彩排" in the data folder, and nothing the evening has written
// is read as theirs: the day's results, the plan's places and "排除已中奖"
// stay as they were. Ending it throws the folder away.
#include <QString>

namespace xl {

// The folder a rehearsal writes to (RunDirectory + "/彩排").
QString RehearsalFolderPath();

// Starts a rehearsal: a folder left by an earlier one (a crash) is emptied
// first. False, with `*problem`, when the folder cannot be made.
bool StartRehearsal(QString* problem = nullptr);
// Ends it: the draws write where they did before, and what the rehearsal
// wrote is deleted. False, with `*problem`, when some of it could not be
// deleted (the evening's files are untouched either way).
bool EndRehearsal(QString* problem = nullptr);
bool InRehearsal();

} // namespace xl
