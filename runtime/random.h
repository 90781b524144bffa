#pragma once
// The program's one random generator. Draws are uniform over the whole
// inclusive range (no modulo bias, no 15-bit limit).
#include <cstdint>

namespace xl {

// With a seed: a reproducible sequence. Without: the clock, a running
// counter and the operating system's entropy are mixed in.
void SeedRandom(std::uint64_t seed);
void SeedRandom();
// Inclusive bounds; a negative bound counts as 0; swapped bounds are put in
// order; equal bounds return that value without touching the generator.
int RandomInt(int low = 0, int high = 2147483647);

// Where a draw takes its random choices from. Every winner, cell, level and
// rolled prize of a draw comes through one of these, so that a draw can be
// replayed from its source. Int has the bounds rules of RandomInt.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Int(int low, int high) = 0;
};

// The program's generator (RandomInt) as a source.
RandomSource& FairRandom();

// Uniform in [0, range) without bias (multiply and reject), taking 64-bit
// words from `next`. Shared by every source so they reduce alike.
template <typename Next>
std::uint64_t UniformBelow(std::uint64_t range, Next&& next)
{
    std::uint64_t x = next();
    unsigned __int128 m = static_cast<unsigned __int128>(x) * range;
    std::uint64_t low = static_cast<std::uint64_t>(m);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            x = next();
            m = static_cast<unsigned __int128>(x) * range;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

// The bounds rules of RandomInt over any word source.
template <typename Next>
int BoundedInt(int low, int high, Next&& next)
{
    if (low < 0)
        low = 0;
    if (high < 0)
        high = 0;
    if (low > high) {
        const int t = low;
        low = high;
        high = t;
    }
    if (low == high)
        return low;
    const std::uint64_t range = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    return static_cast<int>(static_cast<std::uint64_t>(low) + UniformBelow(range, next));
}

} // namespace xl
