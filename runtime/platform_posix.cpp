// The POSIX side of platform_system.h (Linux).
#include "runtime/files.h"
#include "runtime/platform_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace xl {

// Carries out the system calls behind durable file replacement on POSIX and turns errno values
// into sentences for the user. Replacing a file renames it and then syncs the target's folder; the
// content has to be synced separately beforehand.
int LastSystemError()
{
    return errno;
}

void ClearSystemError()
{
    errno = 0;
}

// A known fault wins over the fallback, and the system's own text comes last.
QString SystemErrorReason(int error, const QString& fallback)
{
    if (const auto fault = FaultOfPosixError(error))
        return FileFaultSentence(*fault);
    if (!fallback.isEmpty())
        return fallback;
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("未知错误");
}

bool SyncFileToDisk(QFile& file)
{
    // fsync covers only what the kernel already has, so Qt's buffer must be flushed first.
    if (!file.flush())
        return false;
    return ::fsync(file.handle()) == 0;
}

void SyncFolderToDisk(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int MoveOver(const QString& from, const QString& to)
{
    // rename() replaces the target in one step; the folder's sync makes it last.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno != 0 ? errno : EIO;
    // A failed folder sync is not reported, since the rename has already happened.
    SyncFolderToDisk(QFileInfo(to).absolutePath());
    return 0;
}

bool FolderTakesNewFiles(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString SystemDesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// The added '/' keeps "/home/ab" from matching the home folder "/home/a".
QString ShownFolder(const QString& folder)
{
    const QString home = QDir::homePath();
    if (home != QStringLiteral("/") && folder.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + folder.mid(home.size());
    return folder;
}

void UseParentConsole() {}

void EndAtOnce()
{
    // SIGKILL cannot be caught or ignored; the _exit below keeps the [[noreturn]] promise should
    // raise return.
    std::raise(SIGKILL);
    _exit(137);
}

} // namespace xl
