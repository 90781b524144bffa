#include "roster/remaining_entries.h"

#include <algorithm>

namespace xl {

RemainingEntries::RemainingEntries(qsizetype size)
    : n_(std::max<qsizetype>(0, size)), remaining_(n_), tree_(size_t(n_) + 1), gone_(size_t(n_), 0)
{
    for (qsizetype i = 1; i <= n_; ++i)
        tree_[size_t(i)] = int(i & -i);
    while (top_ * 2 <= n_)
        top_ *= 2;
}

qsizetype RemainingEntries::Find(qsizetype k) const
{
    qsizetype pos = 0;
    for (qsizetype step = top_; step > 0; step /= 2) {
        const qsizetype next = pos + step;
        if (next <= n_ && tree_[size_t(next)] < k) {
            pos = next;
            k -= tree_[size_t(next)];
        }
    }
    return pos + 1;
}

void RemainingEntries::Remove(qsizetype place)
{
    if (!Contains(place))
        return;
    gone_[size_t(place - 1)] = 1;
    --remaining_;
    for (qsizetype i = place; i <= n_; i += i & -i)
        --tree_[size_t(i)];
}

} // namespace xl
