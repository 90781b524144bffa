#pragma once
// The entries of a list still in it as winners leave, by their place in the
// list as it was at the start: the k-th remaining entry in O(log m), where m
// is the number that left. Memory grows with the entries that left, never
// with the size of the list, so a record claiming a huge list costs nothing
// to check. The draw takes its winners through it and the record check
// replays them through it, so the two cannot part.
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
    bool Contains(qsizetype place) const;
    qsizetype original() const { return n_; }

private:
    // The places that left, as a treap ordered by place, each node with the
    // size of its subtree.
    struct Node {
        qsizetype place;
        quint32 priority;
        int left = -1, right = -1, size = 1;
    };
    int Size(int node) const { return node < 0 ? 0 : nodes_[size_t(node)].size; }
    void Split(int node, qsizetype place, int* below, int* above); // below: places < place
    int Merge(int below, int above);

    qsizetype n_ = 0;
    qsizetype remaining_ = 0;
    std::vector<Node> nodes_;
    int root_ = -1;
    quint32 dice_ = 2463534242u;
};

} // namespace xl
