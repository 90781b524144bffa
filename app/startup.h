#pragma once
#include "journal/journal.h"

#include <QStringList>

class QApplication;

namespace xl {
// Start-up in order: program-wide state, region codes, data folders, the
// skin, the main window centred and shown, then the message loop.
int RunProgram(QApplication& app);
// What the layers below report as it happens, told to the user: a file
// refused for its size.
void InstallReports();
// Shows the problems of PrepareRunDirectory in one message box. Nothing when
// there are none.
void TellDataFolderProblems(const QStringList& problems);
// RecoverInterruptedDraws asking with message boxes, as start-up does.
void RecoverInterruptedDrawsAsking(const JournalLinesReader& readLines = {});
// RecoverInterruptedRecords telling each record file it could not write.
int RecoverInterruptedRecordsTelling();
// Qt's own dialogs and standard buttons in Chinese, whatever the system's
// language.
void InstallQtTranslations(QApplication& app);
} // namespace xl
