#include "data/program_settings.h"

#include "data/paths.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"

namespace xl {

namespace {

struct Place {
    Text section;
    Text key;
};

Place PlaceOf(ProgramSwitch which)
{
    switch (which) {
    case ProgramSwitch::WinnerCard: return {G("大屏"), G("显示中奖者")};
    case ProgramSwitch::DrawByPlan: return {G("姓名号码抽奖"), G("按计划抽奖")};
    case ProgramSwitch::DrawFromPeople: return {G("姓名号码抽奖"), G("按人员名单抽")};
    case ProgramSwitch::HideDetails: return {G("大屏"), G("隐藏个人信息")};
    case ProgramSwitch::LeaveOutEarlierWinners: break;
    }
    return {G("姓名号码抽奖"), G("排除已中奖")};
}

} // namespace

QString ProgramSettingsPath()
{
    return RunPathU8("\\xinglan.ini");
}

std::optional<bool> SavedSwitch(ProgramSwitch which)
{
    const Place place = PlaceOf(which);
    const Text value = ReadIniValue(ProgramSettingsPath(), place.section, place.key);
    if (value == Text("1"))
        return true;
    if (value == Text("0"))
        return false;
    return std::nullopt;
}

bool SwitchOn(ProgramSwitch which)
{
    return SavedSwitch(which).value_or(false);
}

WriteResult SaveSwitch(ProgramSwitch which, bool on)
{
    const Place place = PlaceOf(which);
    return WriteIniValue(ProgramSettingsPath(), place.section, place.key, Text(on ? "1" : "0"));
}

QString SavedStageScreen()
{
    return FromGbk(ReadIniValue(ProgramSettingsPath(), G("大屏"), G("放映屏幕")));
}

WriteResult SaveStageScreen(const QString& name)
{
    return WriteIniValue(ProgramSettingsPath(), G("大屏"), G("放映屏幕"), ToGbk(name));
}

} // namespace xl
