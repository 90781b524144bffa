#pragma once
// Whole-file reads and writes. Paths here are file-system paths (QString);
// data/paths.h maps the program's GBK "\"-paths to them.
#include "runtime/text.h"

#include <QString>

#include <functional>
#include <memory>

class QFile;
class QLockFile;

namespace xl {

// The largest file the program reads: a list, INI file or picture beyond it is
// refused (read as empty) and the user is told once, naming the file.
inline constexpr qint64 kMaxReadableFileBytes = 500LL * 1024 * 1024;

// Whole content; empty for an empty path, a missing or unreadable file, a
// folder, or a file larger than kMaxReadableFileBytes.
Bytes ReadFileBytes(const QString& path);
// Where a file refused for its size is reported, once per file and run, on
// the interface thread (a read on a worker reports from there): start-up
// sets it to tell the user; unset, nothing is reported.
using TooLargeReport = std::function<void(const QString& path, qint64 size)>;
void SetTooLargeReport(TooLargeReport report);
// Up to the first zero byte, UTF-8 or GB18030 as DecodeTextFile detects it.
// Every list and INI file is read through here.
Text ReadFileText(const QString& path);
// The entries of a list file: ReadFileText split by SplitLines.
TextList ReadListFile(const QString& path);
// The outcome of a write: whether the new content is safely on disk and, when
// not, the reason in one plain sentence (from the operating system). Tests as
// a bool.
struct WriteResult {
    bool ok = false;
    QString reason;
    explicit operator bool() const { return ok; }
};

// The one write path of the program: every file it writes goes through here.
// Writes the bytes to a temporary file beside the target, flushes and checks
// every step, syncs the file to disk and only then renames it over the old
// file, then syncs the folder. Any failure (no space, file too large, quota,
// read-only or vanished folder, I/O error) removes the temporary file and
// leaves the old file byte for byte as it was. Never creates a folder.
WriteResult WriteFileBytes(const QString& path, const QByteArray& bytes);
// The same for a text (GBK bytes, written as they are).
WriteResult WriteFileText(const QString& path, const Text& text);
// The same for content too large to hold whole (a picture unpacked from an
// archive): `next` fills up to `capacity` bytes of `buffer` and returns how
// many, 0 at the end, or < 0 when the source failed (the write then fails
// with `*sourceProblem`, when given, as its reason).
using ContentSource = std::function<qint64(char* buffer, qint64 capacity)>;
WriteResult WriteFileFrom(const QString& path, const ContentSource& next, const QString& sourceProblem = {});
// Whether `folder` takes a new file now: a small file of its own is written,
// closed and removed again, without waiting for the disk (far quicker than a
// durable write, for a check at every start). A read-only or denied folder, a
// full disk or a file size limit fail it, with the reason in one sentence.
WriteResult TryWriteInFolder(const QString& folder);
// Flushes an open file and syncs it to disk; false on any failure. These
// two differ by system and live in the platform layer (platform_posix.cpp,
// platform_windows.cpp).
bool SyncFileToDisk(QFile& file);
// Makes the names in a folder durable (a newly created or renamed file).
void SyncFolderToDisk(const QString& folder);

// Held while a file is read, changed and written back, so that two running
// copies of the program (also on two computers sharing a folder) never
// change it at the same time and lose each other's change: the lock file
// "<path>.lock" beside it, as the journals use. Waits up to `waitMs` for a
// copy that holds it; a lock left by a program that died is taken over. When
// no lock file can be made at all (a full disk, a read-only folder), the
// holder goes on unlocked and the write itself reports why it fails.
class FileLock {
public:
    explicit FileLock(const QString& path, int waitMs = 20000);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // False only when another copy held the file for the whole wait.
    bool held() const { return !busy_; }
    static QString BusyReason();

private:
    std::unique_ptr<QLockFile> lock_;
    bool busy_ = false;
};

enum class FindKind { Files, Folders };
// Names (without folder) of the entries of `folder` that match the wildcard
// pattern ("*", "?"), ignoring letter case, in the order the file system lists
// them. Folders mode lists only sub-folders (never "." or "..").
TextList FindFiles(const QString& folder, const Text& pattern, FindKind kind);

} // namespace xl
