#pragma once
// The wheel's prize file "\奖品\jiangpi.ini", read and written only here: the
// prize of each of the eight levels ([奖品], keys 100 to 800).
#include "runtime/files.h"
#include "runtime/text.h"

#include <QString>

namespace xl {

inline constexpr int kWheelLevelCount = 8;

QString WheelPrizesPath();
// The prizes of levels 1 to 8, in order (empty for a level the file has
// none for): read once per opening, which announces and records them.
TextList ReadWheelPrizes();
// All eight levels in one write, so a failure never leaves the wheel with
// some levels new and some old; `prizes` holds levels 1 to 8.
WriteResult WriteWheelPrizes(const TextList& prizes);

} // namespace xl
