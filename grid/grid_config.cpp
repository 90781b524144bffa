/*
 * Maps three entries of one INI file to a GridConfig and back. Reader and writers share the
 * section names and the key, so what a page saves is what the next draw reads. Nothing is cached:
 * each read goes through the file functions again.
 */
#include "grid/grid_config.h"

#include "data/paths.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"

namespace xl {

namespace {
const Text kKey = "100";
const Text& AcrossSection()
{
    static const Text section = G("横排");
    return section;
}
const Text& DownSection()
{
    static const Text section = G("竖排");
    return section;
}
const Text& BackgroundSection()
{
    static const Text section = G("背景图片");
    return section;
}
} // namespace

QString GridConfigPath()
{
    return RunPathU8(datafile::kGridConfigFile);
}

GridConfig ReadGridConfig()
{
    const QString file = GridConfigPath();
    GridConfig config;
    config.background = ReadIniValue(file, BackgroundSection(), kKey);
    // The counts are not range-checked here; GridSettingsProblem() judges them when the ring is
    // built.
    config.across = TextToInteger(ReadIniValue(file, AcrossSection(), kKey));
    config.down = TextToInteger(ReadIniValue(file, DownSection(), kKey));
    return config;
}

WriteResult WriteGridSize(const Text& across, const Text& down)
{
    return WriteIniValues(GridConfigPath(), {{AcrossSection(), kKey, across}, {DownSection(), kKey, down}});
}

WriteResult WriteGridBackground(const Text& path)
{
    return WriteIniValue(GridConfigPath(), BackgroundSection(), kKey, path);
}

} // namespace xl
