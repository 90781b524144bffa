#pragma once
// The organiser's own choices that outlive the program. Every setting is
// declared once, in the table of program_settings.cpp, with its file, section,
// key, type and default:
//   "xinglan.ini"  the choices the program saves as they are made
//   "update.ini"   the address of the update page, written by hand only
// A file is read once, at the first read of any of its settings (and again
// only when the data folder changes); a choice is saved through
// ProgramSettings::SaveSwitch or SaveText and nowhere else, and `changed`
// tells whoever shows it.
#include "runtime/files.h"
#include "runtime/text.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace xl {

enum class Setting {
    WinnerCard, // "大屏" / "显示中奖者": the winner card after every stop (on unless saved off)
    LeaveOutEarlierWinners, // "姓名号码抽奖" / "排除已中奖": today's winners stay out of the draw
    DrawByPlan, // "姓名号码抽奖" / "按计划抽奖": the draw walks through the prize plan
    DrawFromPeople, // "姓名号码抽奖" / "按人员名单抽": the name draw takes the people list
    DrawByWeight, // "姓名号码抽奖" / "按权重抽取": from a people list with a 权重 column, chances follow the weights
    HideDetails, // "大屏" / "隐藏个人信息": names and numbers are masked on the stage
    HallNumbers, // "大屏" / "现场随机数": each opening asks the hall for digits before its first stop
    StageScreen, // "大屏" / "放映屏幕": the screen the stage shows on, by its name
    StageShowOnly, // "大屏" / "只显示抽奖": in full screen the stage shows no control (never saved: on)
    StageFullScreen, // "大屏" / "全屏打开": the draw windows open full screen
    LookTitle, // "活动外观" / "标题": the event's title on the stages
    LookSubtitle, // "活动外观" / "副标题"
    LookTheme, // "活动外观" / "主题": "新春红" (also when empty), "科技蓝" or "典雅金"
    LookLogo, // "活动外观" / "标志": the logo's file in the look folder
    LookBackground, // "活动外观" / "背景": the organiser's backdrop in the look folder
    LookRolling, // "活动外观" / "滚动颜色": "#rrggbb", empty for the theme's
    LookResult, // "活动外观" / "结果颜色"
    LookCard, // "活动外观" / "卡片颜色"
    LookNameSphere, // "活动外观" / "名字球": in a look of the event's, the names roll on a turning sphere (on unless saved off)
    MusicWaiting, // "音乐" / "等待": the waiting music's file in the music folder, empty for the built-in sounds
    MusicRolling, // "音乐" / "滚动"
    MusicReveal, // "音乐" / "揭晓"
    MusicWaitingVolume, // "音乐" / "等待音量": 0 to 100, empty for 100
    MusicRollingVolume, // "音乐" / "滚动音量"
    MusicRevealVolume, // "音乐" / "揭晓音量"
    MusicRounds, // "音乐" / "轮次": the rounds' own music, see data/draw_music.h
    PhoneCheckIn, // "签到" / "手机签到": guests check in from their phones on the venue's Wi-Fi
    PhoneAddress, // "签到" / "手机签到地址": the laptop's address the phones reach it at
    UpdatePage, // update.ini "更新" / "地址": the update page instead of the built-in one
};
inline constexpr int kSettingCount = int(Setting::UpdatePage) + 1;
// The switches among them, by the name the draws know them by.
using ProgramSwitch = Setting;

enum class SettingType {
    Switch, // "1" on, "0" off; anything else, or nothing, is "never saved"
    Text, // GBK text as it stands after "=" (blanks and quotes around it dropped)
};

struct SettingDeclaration {
    Setting setting;
    const char* file; // beside the data, as RunPathU8 takes it
    const char* section; // UTF-8 here, GBK in the file
    const char* key;
    SettingType type;
    // What a missing file or key reads as: for a switch "" (never saved,
    // which reads as off) or "1" (never saved, which reads as on), for a
    // text the text.
    const char* byDefault;
    bool saved; // the program writes it (otherwise only ever read)
};

// The table, in the order of Setting.
const std::array<SettingDeclaration, kSettingCount>& SettingDeclarations();
const SettingDeclaration& DeclarationOf(Setting setting);

class ProgramSettings : public QObject {
    Q_OBJECT
public:
    // The settings of the present data folder, shared by the whole program.
    static ProgramSettings& Current();
    // A copy of its own, read at its first read (as the program reads them
    // at its next start).
    ProgramSettings() = default;

    // A switch as saved: empty when it was never saved (for choices whose
    // default depends on the moment).
    std::optional<bool> Saved(Setting which);
    // Saved on; never saved reads as the switch's default (off unless
    // declared on).
    bool On(Setting which);
    // A text setting; its default when the file does not hold it.
    Text TextOf(Setting which);

    // Saves a switch or a text into its file (the file's other lines as they
    // are); when it could not be saved, why (the window that saved it tells
    // the organiser, naming the file), and then the setting keeps its value.
    // `changed` is emitted once when the value changed.
    WriteResult SaveSwitch(Setting which, bool on);
    WriteResult SaveText(Setting which, const Text& value);

    // The data folder the values were read from (empty: none read yet).
    const QString& folder() const { return folder_; }

signals:
    void changed(xl::Setting which);

private:
    // Loads every file of the table once for the present data folder.
    void Follow();
    WriteResult Store(Setting which, const Text& raw);

    QString folder_;
    bool loaded_ = false;
    std::array<Text, kSettingCount> raw_{};
    std::array<std::optional<bool>, kSettingCount> switches_{};
};

// The same, as the draws read and save them.
std::optional<bool> SavedSwitch(ProgramSwitch which);
bool SwitchOn(ProgramSwitch which);
WriteResult SaveSwitch(ProgramSwitch which, bool on);

// The settings file's path: the file of every setting the program saves.
QString ProgramSettingsPath();

// The screen the draw windows show their stage on, by the screen's name: a
// name, kStageOnLaptop when the organiser keeps the stage on the laptop's own
// screen, or empty when it was never chosen.
inline constexpr const char* kStageOnLaptop = "本机";
QString SavedStageScreen();
// Saves the choice as SaveSwitch does.
WriteResult SaveStageScreen(const QString& name);

} // namespace xl
