/*
 * Holds the program's settings in memory, driven by one table that gives each its file, section,
 * key, type and default. Reads of a value first call Follow, which loads everything when nothing
 * is loaded yet or the data folder has changed. Saves go through Store, which writes the file
 * before it touches memory. raw_ keeps the text and switches_ its meaning as a switch, both
 * indexed by Setting, so they have to be updated together. The free functions at the end work on
 * the shared Current() object.
 */
#include "data/program_settings.h"

#include "data/paths.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"

#include <QtGlobal>

namespace xl {

namespace {

constexpr const char* kProgramFile = "\\xinglan.ini";
constexpr const char* kUpdateFile = "\\update.ini";

// Every setting of the program, once.
constexpr std::array<SettingDeclaration, kSettingCount> kDeclarations{{
    {Setting::WinnerCard, kProgramFile, "大屏", "显示中奖者", SettingType::Switch, "1", true},
    {Setting::LeaveOutEarlierWinners, kProgramFile, "姓名号码抽奖", "排除已中奖", SettingType::Switch, "", true},
    {Setting::DrawByPlan, kProgramFile, "姓名号码抽奖", "按计划抽奖", SettingType::Switch, "", true},
    {Setting::DrawFromPeople, kProgramFile, "姓名号码抽奖", "按人员名单抽", SettingType::Switch, "", true},
    {Setting::DrawByWeight, kProgramFile, "姓名号码抽奖", "按权重抽取", SettingType::Switch, "", true},
    {Setting::HideDetails, kProgramFile, "大屏", "隐藏个人信息", SettingType::Switch, "", true},
    {Setting::HallNumbers, kProgramFile, "大屏", "现场随机数", SettingType::Switch, "", true},
    {Setting::StageScreen, kProgramFile, "大屏", "放映屏幕", SettingType::Text, "", true},
    {Setting::StageShowOnly, kProgramFile, "大屏", "只显示抽奖", SettingType::Switch, "", true},
    {Setting::StageFullScreen, kProgramFile, "大屏", "全屏打开", SettingType::Switch, "", true},
    {Setting::LookTitle, kProgramFile, "活动外观", "标题", SettingType::Text, "", true},
    {Setting::LookSubtitle, kProgramFile, "活动外观", "副标题", SettingType::Text, "", true},
    {Setting::LookTheme, kProgramFile, "活动外观", "主题", SettingType::Text, "", true},
    {Setting::LookLogo, kProgramFile, "活动外观", "标志", SettingType::Text, "", true},
    {Setting::LookBackground, kProgramFile, "活动外观", "背景", SettingType::Text, "", true},
    {Setting::LookRolling, kProgramFile, "活动外观", "滚动颜色", SettingType::Text, "", true},
    {Setting::LookResult, kProgramFile, "活动外观", "结果颜色", SettingType::Text, "", true},
    {Setting::LookCard, kProgramFile, "活动外观", "卡片颜色", SettingType::Text, "", true},
    {Setting::LookNameSphere, kProgramFile, "活动外观", "名字球", SettingType::Switch, "1", true},
    {Setting::MusicWaiting, kProgramFile, "音乐", "等待", SettingType::Text, "", true},
    {Setting::MusicRolling, kProgramFile, "音乐", "滚动", SettingType::Text, "", true},
    {Setting::MusicReveal, kProgramFile, "音乐", "揭晓", SettingType::Text, "", true},
    {Setting::MusicWaitingVolume, kProgramFile, "音乐", "等待音量", SettingType::Text, "", true},
    {Setting::MusicRollingVolume, kProgramFile, "音乐", "滚动音量", SettingType::Text, "", true},
    {Setting::MusicRevealVolume, kProgramFile, "音乐", "揭晓音量", SettingType::Text, "", true},
    {Setting::MusicRounds, kProgramFile, "音乐", "轮次", SettingType::Text, "", true},
    {Setting::PhoneCheckIn, kProgramFile, "签到", "手机签到", SettingType::Switch, "", true},
    {Setting::PhoneAddress, kProgramFile, "签到", "手机签到地址", SettingType::Text, "", true},
    {Setting::UpdatePage, kUpdateFile, "更新", "地址", SettingType::Text, "", false},
}};

// Checked at compile time because DeclarationOf indexes the table by the enum value: two swapped
// rows would save one setting under the other's key. A row left out is caught as well, since the
// array's unfilled tail is zero and does not match its index.
constexpr bool InOrder()
{
    for (int i = 0; i < kSettingCount; ++i) {
        if (int(kDeclarations[i].setting) != i)
            return false;
    }
    return true;
}
static_assert(InOrder(), "the table lists the settings in the order of Setting");

// Only the exact texts count; "true" or "2" gives nullopt and is treated as never saved.
std::optional<bool> SwitchFrom(const Text& raw)
{
    if (raw == Text("1"))
        return true;
    if (raw == Text("0"))
        return false;
    return std::nullopt;
}

} // namespace

const std::array<SettingDeclaration, kSettingCount>& SettingDeclarations()
{
    return kDeclarations;
}

const SettingDeclaration& DeclarationOf(Setting setting)
{
    return kDeclarations[size_t(setting)];
}

// Follow runs on each call, so the shared object picks up a changed data folder.
ProgramSettings& ProgramSettings::Current()
{
    static ProgramSettings settings;
    settings.Follow();
    return settings;
}

void ProgramSettings::Follow()
{
    const QString folder = RunDirectory();
    // loaded_ is tested besides the folder because folder_ starts empty, and an empty folder name
    // would otherwise pass for already loaded.
    if (loaded_ && folder == folder_)
        return;
    // The reload replaces the values without emitting changed, so whoever shows a setting has to
    // read it again after the data folder moves.
    folder_ = folder;
    loaded_ = true;
    // Each file once, for all of its settings.
    QString readPath;
    Text content;
    for (const SettingDeclaration& declared : kDeclarations) {
        const QString path = RunPathU8(declared.file);
        // Rows of the same file stand together in the table, so comparing with the last path is
        // enough to read each file once; mixed rows would still load correctly, with more reads.
        if (path != readPath) {
            readPath = path;
            content = ReadFileText(path);
        }
        // A switch never saved stays "never saved"; its default is On's.
        const Text raw = IniValueIn(content, G(declared.section), G(declared.key),
                                    declared.type == SettingType::Switch ? Text() : G(declared.byDefault));
        raw_[size_t(declared.setting)] = raw;
        // Filled for text settings too, where it means nothing; Saved asserts that it is asked
        // about a switch.
        switches_[size_t(declared.setting)] = SwitchFrom(raw);
    }
}

std::optional<bool> ProgramSettings::Saved(Setting which)
{
    Q_ASSERT(DeclarationOf(which).type == SettingType::Switch);
    Follow();
    return switches_[size_t(which)];
}

bool ProgramSettings::On(Setting which)
{
    // The default counts only when nothing valid was saved: WinnerCard is on by default, yet a
    // saved "0" gives false.
    return Saved(which).value_or(qstrcmp(DeclarationOf(which).byDefault, "1") == 0);
}

Text ProgramSettings::TextOf(Setting which)
{
    Q_ASSERT(DeclarationOf(which).type == SettingType::Text);
    Follow();
    // No default is applied here; Follow already put it into raw_ when it loaded the file.
    return raw_[size_t(which)];
}

WriteResult ProgramSettings::SaveSwitch(Setting which, bool on)
{
    Q_ASSERT(DeclarationOf(which).type == SettingType::Switch);
    return Store(which, Text(on ? "1" : "0"));
}

WriteResult ProgramSettings::SaveText(Setting which, const Text& value)
{
    Q_ASSERT(DeclarationOf(which).type == SettingType::Text);
    return Store(which, value);
}

WriteResult ProgramSettings::Store(Setting which, const Text& value)
{
    const SettingDeclaration& declared = DeclarationOf(which);
    Q_ASSERT(declared.saved);
    // Q_ASSERT does nothing in release builds, so this test is what refuses to write UpdatePage
    // there.
    if (!declared.saved)
        return WriteResult{false, QStringLiteral("这项设置只能手工写入")};
    // Loads the present folder's values first; otherwise the comparison below could be made
    // against another folder's values or against empty ones.
    Follow();
    const Text section = G(declared.section);
    const Text key = G(declared.key);
    const QString file = RunPathU8(declared.file);
    // A failed write returns before memory changes, so the setting keeps its value and no signal
    // goes out.
    const WriteResult written = WriteIniValue(file, section, key, value);
    if (!written)
        return written;
    // The value as the file gives it back at the next start.
    const Text raw = IniValueIn(IniWithValue({}, section, key, value), section, key);
    // The file has been written even so; only the signal is spared. Comparing the text as read
    // back means that blanks around a value, which reading drops, do not count as a change.
    if (raw == raw_[size_t(which)])
        return written;
    raw_[size_t(which)] = raw;
    switches_[size_t(which)] = SwitchFrom(raw);
    // Emitted last, so that a directly connected slot calling On or TextOf finds the new value.
    emit changed(which);
    return written;
}

std::optional<bool> SavedSwitch(ProgramSwitch which)
{
    return ProgramSettings::Current().Saved(which);
}

bool SwitchOn(ProgramSwitch which)
{
    return ProgramSettings::Current().On(which);
}

// Saves through the shared object, and its changed signal is the one emitted; a separately made
// ProgramSettings that has already loaded keeps its old value.
WriteResult SaveSwitch(ProgramSwitch which, bool on)
{
    return ProgramSettings::Current().SaveSwitch(which, on);
}

QString ProgramSettingsPath()
{
    return RunPathU8(kProgramFile);
}

QString SavedStageScreen()
{
    return FromGbk(ProgramSettings::Current().TextOf(Setting::StageScreen));
}

// The name is stored as GBK and SavedStageScreen converts it back, so the two conversions must
// stay a pair.
WriteResult SaveStageScreen(const QString& name)
{
    return ProgramSettings::Current().SaveText(Setting::StageScreen, ToGbk(name));
}

} // namespace xl
