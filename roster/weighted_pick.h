#pragma once
// Drawing by weight ("按权重抽取"): a person's chance is their weight over
// the total of those who may still win. The live stop and the record check
// both draw through WeightedPositions, so the two cannot part.
#include "runtime/random.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace xl {

// Uniform in [0, range) for 1 <= range <= 2^62, from the choices of `random`
// alone (so that every choice is kept and replayed as any other): one choice
// Int(0, range - 1) when the range fits it; otherwise the value is read as
// two choices, the bits above the 31 lowest, Int(0, (range - 1) >> 31), then
// the 31 lowest, Int(0, 2^31 - 1), and drawn again while it is not below
// `range` (fewer than one time in two). Exact: no value is likelier than
// another.
std::uint64_t RandomBelow(std::uint64_t range, RandomSource& random);

// The places (from 0) of up to `count` distinct entries of `weights`, in the
// order drawn, without replacement: each draw takes u = RandomBelow(total of
// the weights not drawn yet) and gives the entry whose stretch of the running
// sum, in the list's order, holds u. An entry of weight 0 is never drawn; the
// draws end early when only such entries are left. Weights are at most
// 2^62 in all. O(n) once, then O(log n) a draw.
std::vector<qsizetype> WeightedPositions(const std::vector<qint64>& weights, qsizetype count, RandomSource& random);

} // namespace xl
