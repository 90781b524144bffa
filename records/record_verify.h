#pragma once
// Checking a draw record: each stop's key against the key before it and the
// commitment (the seed against the commitment in records of version 1),
// every stop recomputed from its key and the lists, one line per stop.
#include <QString>
#include <QStringList>

#include <vector>

namespace xl {

struct RecordVerdict {
    QStringList lines; // one per stop, then a summary
    int exitCode = 0; // 0 only when everything agrees; 1 disagrees; 2 unreadable
};

// `listsFolder` (may be empty) holds the list files of the draw; with them
// the lists' digests are checked and the winners recomputed by name.
RecordVerdict VerifyRecord(const QByteArray& content, const QString& listsFolder);

// The command line "--verify FILE.record.json [--lists FOLDER]": prints the
// verdict to standard output and returns the exit status.
int RunVerifyCommand(const QStringList& arguments);

} // namespace xl
