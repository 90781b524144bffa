#pragma once
// Where every file of the program lies. The program's paths are GBK texts
// with "\" separators, anchored at RunDirectory; NativePath is the one place
// that maps them to the file system's names.
#include "runtime/text.h"

#include <QString>
#include <QStringList>

namespace xl {

// Environment variables that point the program elsewhere (tests, portable use).
inline constexpr const char* kRunDirEnv = "XINGLAN_RUN_DIR";

// The program's name for its folders: the user's data folder
// (~/.local/share/xinglan-draw) and the installed starter data
// (<prefix>/share/xinglan-draw beside <prefix>/bin).
inline constexpr const char* kProgramFolderName = "xinglan-draw";

// The data folders under RunDirectory, as file-system relative paths.
const QStringList& DataFolderNames();

// Where RunDirectory came from. In this order: a folder set by
// SetRunDirectory (tests); $XINGLAN_RUN_DIR; the program's own folder when it
// holds the data folders and can be written to (portable: the build folder, an
// unpacked copy, a USB stick); otherwise the user's data folder.
enum class RunDirectorySource { Set, Environment, Portable, UserData };

// What the choice is made from.
struct RunDirectoryPlaces {
    QString set; // SetRunDirectory; empty when none
    QString environment; // $XINGLAN_RUN_DIR; empty when unset
    QString programFolder; // the folder of the executable
    bool programFolderWritable = false;
    QString userDataFolder; // the user's data folder for the program
};

struct RunDirectoryChoice {
    QString folder; // RunDirectory, no trailing separator
    RunDirectorySource source = RunDirectorySource::UserData;
    // For the user's data folder: the starter data it is filled from at its
    // first start. The installed share/xinglan-draw beside the program's bin
    // folder, else the program's own folder when it holds the data folders (a
    // read-only portable copy); empty when neither is there.
    QString starterFolder;
    // Where the installed starter data was looked for (named in messages).
    QString installedStarterFolder;
};

RunDirectoryChoice ChooseRunDirectory(const RunDirectoryPlaces& places);
// The places of this process: environment, executable folder, user's data folder.
RunDirectoryPlaces CurrentRunDirectoryPlaces();
// The choice in force. Apart from SetRunDirectory and $XINGLAN_RUN_DIR it is
// made once per run, so RunDirectory stays put while the program runs.
RunDirectoryChoice CurrentRunDirectoryChoice();
// True when `folder` holds at least one of the data folders.
bool HoldsDataFolders(const QString& folder);

// The folder every anchored data path starts from; no trailing separator.
QString RunDirectory();
// Overrides RunDirectory for the rest of the run (tests). Empty restores the default.
void SetRunDirectory(const QString& folder);
// Where the draws keep what they write while they run (the results journals,
// the record journals and the event mark): RunDirectory, or during a
// rehearsal the rehearsal's folder (RehearsalFolder, runtime/services.h).
QString WorkFolder();

// A GBK relative path ("\奖品\jiangpi.ini" or "Music\dong.wav") as a file
// system path: "\" and "/" become the platform separator, GBK becomes UTF-8.
QString NativeName(const Text& gbkRelative);
// RunDirectory joined with a relative GBK path (leading "\" optional).
QString RunPath(const Text& gbkRelative);
// The same for a UTF-8 literal of the source: RunPathU8("\\奖品\\jiangpi.ini").
QString RunPathU8(const char* utf8Relative);

// True when a name taken from a list or INI file can stand for a file inside
// its folder: not blank, not "." or "..", and no separator, drive colon or
// zero among its characters (checked after decoding).
bool IsSafeFileName(const Text& name);
// RunPath(folder + name + extension), or an empty string (which reads as
// nothing) when the name would leave its folder. When no file has exactly
// that name, one whose name differs only in letter case is taken.
QString PicturePath(const char* utf8Folder, const Text& name, const char* extension);

// The data folders under RunDirectory, created when missing. Returns the
// folders that could not be created (empty when all are there).
QStringList EnsureDataFolders();

// The catalogue of data files, as UTF-8 relative paths.
namespace datafile {
inline constexpr const char* kPrizeList = "\\奖品名单\\抽奖奖品.txt";
inline constexpr const char* kGridPrizeList = "\\奖品名单\\宫格抽奖奖品.txt";
inline constexpr const char* kNumberList = "\\奖品名单\\号码抽奖名单.txt";
inline constexpr const char* kNameList = "\\奖品名单\\姓名抽奖名单.txt";
inline constexpr const char* kFixedPrizeList = "\\奖品名单\\固定抽奖名单.txt";
inline constexpr const char* kPrizePlan = "\\奖品名单\\抽奖计划.csv";
inline constexpr const char* kPeopleList = "\\奖品名单\\人员名单.csv";
inline constexpr const char* kCheckInLog = "\\奖品名单\\签到记录.csv";
inline constexpr const char* kEventMark = "\\奖品名单\\当前活动.ini";
inline constexpr const char* kWheelPrizeFile = "\\奖品\\jiangpi.ini";
inline constexpr const char* kWheelPrizeFolder = "\\奖品\\";
inline constexpr const char* kGridConfigFile = "\\宫格抽\\gongge.ini";
inline constexpr const char* kGridPrizeFolder = "\\宫格抽\\奖品\\";
inline constexpr const char* kMusicFolder = "\\Music\\";
} // namespace datafile

// A sound of the Music folder by file name, e.g. SoundPath("dong.wav").
QString SoundPath(const char* utf8Name);

} // namespace xl
