#pragma once
// Checking a draw record: each stop's key against the key before it and the
// commitment (the seed against the commitment in records of version 1),
// every stop recomputed from its key and the lists, one line per stop.
#include "runtime/text.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace xl {

// The largest record the check reads: four whole key chains of draws (an
// opening of 100,000 stops is about 64 MB), and small enough that checking
// it stays within several hundred MB of memory.
inline constexpr qsizetype kMaxRecordBytes = 256LL * 1024 * 1024;

struct RecordVerdict {
    QStringList lines; // one per stop, then a summary
    int exitCode = 0; // 0 only when everything agrees; 1 disagrees; 2 unreadable
};

// `listsFolder` (may be empty) holds the list files of the draw; with them
// the lists' digests are checked and the winners recomputed by name.
// `results` (null: none) is the content of the results file the record was
// saved beside: every winner line in it must be a stop of the record and
// every stop a line in it.
// `recordFolder`: where the record lies, so that the records of an event's
// earlier days that it names can be read beside it.
RecordVerdict VerifyRecord(const QByteArray& content, const QString& listsFolder, const Text* results = nullptr,
                           const QString& recordFolder = {});

// The first key that occurs twice in one object of the JSON text `json`
// (empty when none does). Qt keeps the last of such keys while a person
// reading the file sees the first.
QString DuplicateJsonKey(const QByteArray& json);

// The check of the record file `file` with the list files of `listsFolder`,
// as both the command line and the window "核对抽奖记录" run it: the results
// file beside it (same base name, ".txt") is compared when it is there, and
// the records of the event's earlier days are read beside it.
RecordVerdict VerifyRecordFile(const QString& file, const QString& listsFolder);

// One line of a verdict as a row: the opening ("第 2 次打开", from 1; 0 for
// the summary), the stop (from 1; 0 for a line of the opening itself: its
// code, its hall's numbers, "未保存"), what it says and the rest of the line.
struct VerdictRow {
    enum class Says { Note, Agrees, Disagrees, Unchecked };
    int opening = 0;
    int stop = 0;
    Says says = Says::Note;
    QString text;
};
VerdictRow ReadVerdictLine(const QString& line);

// The command line "--verify FILE.record.json [--lists FOLDER]": prints the
// verdict to standard output and returns the exit status. The results file
// beside the record (same base name, ".txt") is compared when it is there.
int RunVerifyCommand(const QStringList& arguments);

} // namespace xl
