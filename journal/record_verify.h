#pragma once
// Checking a draw record: each stop's key against the key before it and the
// commitment (the seed against the commitment in records of version 1),
// every stop recomputed from its key and the lists, one line per stop.
#include <QString>
#include <QStringList>

#include <vector>

namespace xl {

// The entries of a list still in it as winners leave, by their place in the
// list as it was at the start: the k-th remaining entry in O(log n).
class RemainingEntries {
public:
    explicit RemainingEntries(qsizetype size);
    qsizetype size() const { return remaining_; }
    // The original one-based place of the k-th remaining entry (1 <= k <= size()).
    qsizetype Find(qsizetype k) const;
    void Remove(qsizetype place);
    bool Contains(qsizetype place) const { return place >= 1 && place <= n_ && !gone_[size_t(place - 1)]; }
    qsizetype original() const { return n_; }

private:
    qsizetype n_ = 0;
    qsizetype remaining_ = 0;
    qsizetype top_ = 1;
    std::vector<int> tree_;
    std::vector<char> gone_;
};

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
