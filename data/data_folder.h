#pragma once
// Getting RunDirectory ready at start-up: the data folders are there, a new
// user data folder gets the starter data installed with the program (never
// replacing a file), and the folder takes a write. Whatever is wrong is
// returned, naming the folder, for start-up to tell once rather than fail
// quietly later.
#include "data/paths.h"

#include <QString>
#include <QStringList>

namespace xl {

// The file in the user's data folder that says the starter data has been laid
// there; while it is missing, each start fills in what is missing.
inline constexpr const char* kStarterLaidMarker = ".starter-laid";

// Copies every file of the data folders of `starterFolder` that `target` lacks,
// creating folders as needed. A file already in `target` is never replaced,
// not even by a second copy of the program laying the same file at the same
// moment. Stops at the first failure and returns it as one paragraph naming
// the file (empty when everything is there).
QString FillFromStarter(const QString& starterFolder, const QString& target);

// Makes the chosen RunDirectory ready and returns its problems, one paragraph
// each, in the words shown to the user (empty when all is well); start-up
// tells them (TellDataFolderProblems, app/startup.h).
QStringList PrepareRunDirectory(const RunDirectoryChoice& choice);

} // namespace xl
