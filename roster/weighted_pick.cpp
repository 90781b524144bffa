/*
 * Turns random integers into list places by searching partial sums of the weights.
 * WeightedPositions builds the sums, then for each draw has RandomBelow pick a point under the
 * remaining total, descends to the entry holding it and takes that weight out. Sums and total must
 * shrink together, or a later point could fall past the last entry.
 */
#include "roster/weighted_pick.h"

#include <algorithm>

namespace xl {

std::uint64_t RandomBelow(std::uint64_t range, RandomSource& random)
{
    constexpr std::uint64_t kLowBits = 31;
    constexpr std::uint64_t kLowRange = std::uint64_t(1) << kLowBits; // Int(0, 2^31 - 1) covers it
    // Nothing to choose here, so no choice is taken from `random`.
    if (range <= 1)
        return 0;
    if (range <= kLowRange)
        return std::uint64_t(random.Int(0, int(range - 1)));
    const std::uint64_t top = (range - 1) >> kLowBits;
    for (;;) {
        // A miss redraws both parts: keeping the high one would favour the values above the last
        // multiple of 2^31.
        const std::uint64_t high = std::uint64_t(random.Int(0, int(std::min<std::uint64_t>(top, kLowRange - 1))));
        const std::uint64_t low = std::uint64_t(random.Int(0, int(kLowRange - 1)));
        const std::uint64_t value = (high << kLowBits) | low;
        if (value < range)
            return value;
    }
}

std::vector<qsizetype> WeightedPositions(const std::vector<qint64>& weights, qsizetype count, RandomSource& random)
{
    std::vector<qsizetype> positions;
    const size_t n = weights.size();
    if (n == 0 || count <= 0)
        return positions;
    // A Fenwick tree of the weights: tree[i] (from 1) sums the weights of
    // the places (i - lowbit(i), i].
    std::vector<std::uint64_t> tree(n + 1, 0);
    std::uint64_t total = 0;
    for (size_t i = 1; i <= n; ++i) {
        const std::uint64_t weight = std::uint64_t(std::max<qint64>(0, weights[i - 1]));
        total += weight;
        tree[i] += weight;
        // Handing each finished sum to its parent, as 3 to 4, builds the tree in one pass.
        if (const size_t parent = i + (i & (~i + 1)); parent <= n)
            tree[parent] += tree[i];
    }
    size_t highBit = 1;
    while (highBit * 2 <= n)
        highBit *= 2;
    positions.reserve(size_t(std::min<qsizetype>(count, qsizetype(n))));
    for (qsizetype drawn = 0; drawn < count && total > 0; ++drawn) {
        std::uint64_t u = RandomBelow(total, random);
        // The last place whose running sum is at most u; the entry after it
        // holds u.
        size_t at = 0;
        for (size_t step = highBit; step > 0; step /= 2) {
            const size_t next = at + step;
            // With weights 5, 1, 0, 12 and u = 6, step 2 leaves u = 0 and step 1 then passes the
            // zero weight, giving place 3. With < a zero weight could win.
            if (next <= n && tree[next] <= u) {
                at = next;
                u -= tree[next];
            }
        }
        const std::uint64_t weight = std::uint64_t(std::max<qint64>(0, weights[at]));
        positions.push_back(qsizetype(at));
        total -= weight;
        for (size_t i = at + 1; i <= n; i += i & (~i + 1))
            tree[i] -= weight;
    }
    return positions;
}

} // namespace xl
