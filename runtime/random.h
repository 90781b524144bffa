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

} // namespace xl
