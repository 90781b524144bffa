#pragma once
// Where every file of the program lies. The program's paths are GBK texts
// with "\" separators, anchored at RunDirectory; NativePath is the one place
// that maps them to the file system's names.
#include "runtime/text.h"

#include <QString>

namespace xl {

// Environment variables that point the program elsewhere (tests, portable use).
inline constexpr const char* kRunDirEnv = "XINGLAN_RUN_DIR";
inline constexpr const char* kDesktopDirEnv = "XINGLAN_DESKTOP_DIR";

// The folder of the executable, or $XINGLAN_RUN_DIR when set; no trailing separator.
QString RunDirectory();
// Overrides RunDirectory for the rest of the run (tests). Empty restores the default.
void SetRunDirectory(const QString& folder);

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

// The data folders under RunDirectory, created when missing.
void EnsureDataFolders();

// The catalogue of data files, as UTF-8 relative paths.
namespace datafile {
inline constexpr const char* kPrizeList = "\\奖品名单\\抽奖奖品.txt";
inline constexpr const char* kGridPrizeList = "\\奖品名单\\宫格抽奖奖品.txt";
inline constexpr const char* kNumberList = "\\奖品名单\\号码抽奖名单.txt";
inline constexpr const char* kNameList = "\\奖品名单\\姓名抽奖名单.txt";
inline constexpr const char* kFixedPrizeList = "\\奖品名单\\固定抽奖名单.txt";
inline constexpr const char* kWheelPrizeFile = "\\奖品\\jiangpi.ini";
inline constexpr const char* kWheelPrizeFolder = "\\奖品\\";
inline constexpr const char* kGridConfigFile = "\\宫格抽\\gongge.ini";
inline constexpr const char* kGridPrizeFolder = "\\宫格抽\\奖品\\";
inline constexpr const char* kMusicFolder = "\\Music\\";
} // namespace datafile

// A sound of the Music folder by file name, e.g. SoundPath("dong.wav").
QString SoundPath(const char* utf8Name);

} // namespace xl
