#pragma once
// The grid's settings file "\宫格抽\gongge.ini", read and written only here:
// the ring size as typed on the settings page ([横排] and [竖排], key 100) and
// the background picture ([背景图片], key 100).
#include "runtime/files.h"
#include "runtime/text.h"

#include <QString>

namespace xl {

struct GridConfig {
    int across = 0; // cells along the top and the bottom row
    int down = 0; // cells down each side
    Text background; // the background picture's path as stored (GBK)
};

QString GridConfigPath();
GridConfig ReadGridConfig();
// Both counts in one write, as typed.
WriteResult WriteGridSize(const Text& across, const Text& down);
WriteResult WriteGridBackground(const Text& path);

} // namespace xl
