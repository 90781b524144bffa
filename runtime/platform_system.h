#pragma once
// What differs between the systems the program runs on, in one place: the
// file system's last steps (syncing, replacing a file), the reasons a write
// fails, whether a folder takes new files, a disk's free space and the
// desktop folder (the sound players are in platform/system_sound.h).
// platform_posix.cpp and platform_windows.cpp implement the system
// calls; the build takes the one for its system. Nothing outside this layer
// asks which system it runs on.
#include <QString>

#include <optional>

namespace xl {

// Why a write failed, as the user is told it.
enum class FileFault { NoSpace, Quota, TooLarge, ReadOnly, Denied, NoFolder, IsFolder, Io, HeldOpen };

// The one plain sentence for each fault.
QString FileFaultSentence(FileFault fault);
// The fault a POSIX error number (errno) stands for, if it is a usual one.
std::optional<FileFault> FaultOfPosixError(int error);
// The fault a Windows error code (GetLastError) stands for, if it is a usual one.
std::optional<FileFault> FaultOfWindowsError(unsigned long error);

// The error number of this thread's last failed system call (errno, or
// GetLastError on Windows), and clearing it before a call.
int LastSystemError();
void ClearSystemError();
// The sentence for a system error number of this system; `fallback` (the
// library's own text) when it is none of the usual ones.
QString SystemErrorReason(int error, const QString& fallback = {});

// Moves `from` over `to`, replacing a file of that name, and makes the move
// durable. A file held for a moment by another program (a virus scanner, an
// indexer) is waited for briefly. Returns 0, or the system's error number
// (LastSystemError is set to it too).
int MoveOver(const QString& from, const QString& to);

// Free bytes for this user on the disk that holds `folder`; -1 when the
// system cannot tell (no such folder).
qint64 FreeDiskBytes(const QString& folder);

// Whether new files can be made in `folder`: tried with a file of its own
// where the permission bits do not tell (Windows' access lists).
bool FolderTakesNewFiles(const QString& folder);

// The user's desktop folder as the system knows it (it may be redirected,
// for example to a synchronised folder); empty when it has none.
QString SystemDesktopFolder();

// A folder as the user reads it: the system's separators, and the home
// folder as "~" where that is the custom (not on Windows).
QString ShownFolder(const QString& folder);

// Lets a command-line run (--verify) print to the console it was started
// from: a windowed Windows program has none of its own. Output already
// redirected to a file or pipe stays there. UTF-8 is what it prints.
void UseParentConsole();

// Ends this process at once, as a crash or a killed process ends: no
// clean-up, no buffers written. Its parent sees a crash.
[[noreturn]] void EndAtOnce();

} // namespace xl
