#pragma once
// The organiser's own choices that outlive the program: "xinglan.ini" beside
// the data. Every choice is read and saved here, each under its section and
// key, as "1" (on) or "0" (off).
#include "runtime/files.h"

#include <QString>

#include <optional>

namespace xl {

enum class ProgramSwitch {
    WinnerCard, // "大屏" / "显示中奖者": the winner card after a stop (off unless saved on)
    LeaveOutEarlierWinners, // "姓名号码抽奖" / "排除已中奖": today's winners stay out of the draw (off unless saved on)
    DrawByPlan, // "姓名号码抽奖" / "按计划抽奖": the draw walks through the prize plan (off unless saved on)
    DrawFromPeople, // "姓名号码抽奖" / "按人员名单抽": the name draw takes the people list (off unless saved on)
    HideDetails, // "大屏" / "隐藏个人信息": names and numbers are masked on the stage (off unless saved on)
};

// The settings file's path.
QString ProgramSettingsPath();

// The choice as saved: empty when it was never saved (for choices whose
// default depends on the moment).
std::optional<bool> SavedSwitch(ProgramSwitch which);
// Saved on; never saved reads as off.
bool SwitchOn(ProgramSwitch which);
// Saves the choice in ProgramSettingsPath(); when it could not be saved,
// why (the window that saved it tells the organiser, naming the file).
WriteResult SaveSwitch(ProgramSwitch which, bool on);

// The screen the draw windows show their stage on, by the screen's name, under
// "大屏" / "放映屏幕": a name, kStageOnLaptop when the organiser keeps the
// stage on the laptop's own screen, or empty when it was never chosen.
inline constexpr const char* kStageOnLaptop = "本机";
QString SavedStageScreen();
// Saves the choice as SaveSwitch does.
WriteResult SaveStageScreen(const QString& name);

} // namespace xl
