/*
 * Keeps the wheel's prizes as keys of one ini section. The reader and the writer build section and
 * key through the same two helpers, so what one stores the other finds.
 */
#include "wheel/wheel_prizes.h"

#include "data/paths.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"

#include <vector>

namespace xl {

namespace {
const Text& Section()
{
    static const Text section = G("奖品");
    return section;
}
Text KeyOf(int level)
{
    return IntegerToText(level * 100);
}
} // namespace

QString WheelPrizesPath()
{
    return RunPathU8(datafile::kWheelPrizeFile);
}

TextList ReadWheelPrizes()
{
    // The file is read once for all eight levels.
    const Text content = ReadFileText(WheelPrizesPath());
    TextList prizes;
    for (int level = 1; level <= kWheelLevelCount; ++level)
        prizes.append(IniValueIn(content, Section(), KeyOf(level)));
    return prizes;
}

WriteResult WriteWheelPrizes(const TextList& prizes)
{
    std::vector<IniEntry> levels;
    // Entry 0 is level 1: level 3 takes prizes[2] and goes under key 300. A shorter list writes
    // just the levels it has, and entries past the eighth are ignored.
    for (int level = 1; level <= kWheelLevelCount && level <= prizes.size(); ++level)
        levels.push_back({Section(), KeyOf(level), prizes[level - 1]});
    return WriteIniValues(WheelPrizesPath(), levels);
}

} // namespace xl
