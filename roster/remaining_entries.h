#pragma once
// The entries of a list still in it as winners leave, by their place in the
// list as it was at the start: the k-th remaining entry in O(log n). The
// draw takes its winners through it and the record check replays them
// through it, so the two cannot part.
#include <QtGlobal>

#include <vector>

namespace xl {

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
    std::vector<int> tree_; // a Fenwick tree over "still in the list" flags
    std::vector<char> gone_;
};

} // namespace xl
