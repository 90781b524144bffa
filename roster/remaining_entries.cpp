/*
 * Keeps only the places that left, as nodes in one vector linked by index, and works out the
 * remaining ones by arithmetic. Remove splits the treap at the new place and merges the node in
 * between; Find reads the subtree sizes that Split and Merge keep current.
 */
#include "roster/remaining_entries.h"

#include <algorithm>

namespace xl {

// A negative size gives an empty list; remaining_ can copy n_ because n_ is declared first.
RemainingEntries::RemainingEntries(qsizetype size) : n_(std::max<qsizetype>(0, size)), remaining_(n_) {}

qsizetype RemainingEntries::Find(qsizetype k) const
{
    // `below` places left before the subtree at hand; the answer is the k-th
    // place that did not leave.
    qsizetype below = 0;
    for (int node = root_; node >= 0;) {
        const Node& at = nodes_[size_t(node)];
        const qsizetype leftBefore = below + Size(at.left); // places that left before at.place
        // With 2 and 4 gone and k = 3, 2 - 0 and 4 - 1 are not above 3, so below ends at 2 and the
        // answer is 5.
        if (at.place - leftBefore > k) {
            node = at.left;
        } else {
            below = leftBefore + 1;
            node = at.right;
        }
    }
    return k + below;
}

bool RemainingEntries::Contains(qsizetype place) const
{
    if (place < 1 || place > n_)
        return false;
    for (int node = root_; node >= 0;) {
        const Node& at = nodes_[size_t(node)];
        if (at.place == place)
            return false;
        node = place < at.place ? at.left : at.right;
    }
    return true;
}

void RemainingEntries::Split(int node, qsizetype place, int* below, int* above)
{
    if (node < 0) {
        *below = *above = -1;
        return;
    }
    Node& at = nodes_[size_t(node)];
    if (at.place < place) {
        int rest = -1;
        Split(at.right, place, &rest, above);
        nodes_[size_t(node)].right = rest;
        *below = node;
    } else {
        int rest = -1;
        Split(at.left, place, below, &rest);
        nodes_[size_t(node)].left = rest;
        *above = node;
    }
    // Sizes are recomputed after relinking, as Find counts by them.
    Node& updated = nodes_[size_t(node)];
    updated.size = 1 + Size(updated.left) + Size(updated.right);
}

// Every place under `below` must be smaller than those under `above`; the higher priority becomes
// the top.
int RemainingEntries::Merge(int below, int above)
{
    if (below < 0)
        return above;
    if (above < 0)
        return below;
    int top;
    if (nodes_[size_t(below)].priority > nodes_[size_t(above)].priority) {
        const int merged = Merge(nodes_[size_t(below)].right, above);
        nodes_[size_t(below)].right = merged;
        top = below;
    } else {
        const int merged = Merge(below, nodes_[size_t(above)].left);
        nodes_[size_t(above)].left = merged;
        top = above;
    }
    Node& t = nodes_[size_t(top)];
    t.size = 1 + Size(t.left) + Size(t.right);
    return top;
}

void RemainingEntries::Remove(qsizetype place)
{
    // A place out of range or already gone changes nothing; a second node for it would make Find
    // count it twice.
    if (!Contains(place))
        return;
    // xorshift32: the treap's shape only, nothing drawn.
    dice_ ^= dice_ << 13;
    dice_ ^= dice_ >> 17;
    dice_ ^= dice_ << 5;
    nodes_.push_back(Node{place, dice_});
    int below = -1, above = -1;
    Split(root_, place, &below, &above);
    root_ = Merge(Merge(below, int(nodes_.size() - 1)), above);
    --remaining_;
}

} // namespace xl
