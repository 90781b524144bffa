#include "runtime/files.h"

#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace xl {

namespace {

// A file too large to handle is refused once per run with a message; later
// reads of it stay silent so that a timer reading it does not repeat it.
void TellTooLargeOnce(const QString& path, qint64 size)
{
    static QMutex mutex;
    static QSet<QString> told;
    const QString key = QFileInfo(path).absoluteFilePath();
    {
        const QMutexLocker lock(&mutex);
        if (told.contains(key))
            return;
        told.insert(key);
    }
    const Text text = G("文件太大，无法读取：\r\n") + ToGbk(QDir::toNativeSeparators(path)) + G("\r\n大小 ")
        + IntegerToText(size / (1024 * 1024)) + G(" MB，超过了 ") + IntegerToText(kMaxReadableFileBytes / (1024 * 1024))
        + G(" MB 的上限。");
    // A read on a worker (an import) tells the user from the interface thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(
            app, [text] { ShowMessage(text, 0, G("错误：")); }, Qt::QueuedConnection);
    else
        ShowMessage(text, 0, G("错误："));
}

} // namespace

Bytes ReadFileBytes(const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    QFile file(path);
    const QFileInfo info(file);
    if (info.isDir())
        return {};
    if (info.size() > kMaxReadableFileBytes) {
        TellTooLargeOnce(path, info.size());
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Read up to the limit at most, even from a file that grows meanwhile.
    return file.read(kMaxReadableFileBytes);
}

Text ReadFileText(const QString& path)
{
    // A list or INI file saved by a modern editor in UTF-8 is taken as such.
    return DecodeTextFile(ReadFileBytes(path));
}

TextList ReadListFile(const QString& path)
{
    return SplitLines(ReadFileText(path));
}

namespace {

// One plain sentence for the reason a write failed, from the system's error
// number; the system's own text when the number is not one of the usual ones.
QString WriteFailureReason(int error, const QString& fallback)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("磁盘空间不足");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("超出磁盘配额");
#endif
    case EFBIG: return QStringLiteral("文件过大，超出了系统允许的大小");
    case EROFS: return QStringLiteral("磁盘或文件夹是只读的");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入该文件夹或文件的权限");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("文件夹不存在");
    case EISDIR: return QStringLiteral("该名称是一个文件夹");
    case EIO: return QStringLiteral("磁盘读写错误");
    default: break;
    }
    if (!fallback.isEmpty())
        return fallback;
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("未知错误");
}

WriteResult Failure(int error, const QString& fallback = {})
{
    return WriteResult{false, WriteFailureReason(error, fallback)};
}

QString TemporaryNameFor(const QFileInfo& target, int attempt)
{
    return target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + target.fileName()
        + QStringLiteral(".%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(attempt);
}

} // namespace

bool SyncFileToDisk(QFile& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

void SyncFolderToDisk(const QString& folder)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder); // NTFS journals the rename itself
#endif
}

WriteResult WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    if (path.trimmed().isEmpty())
        return Failure(ENOENT, QStringLiteral("没有文件名"));
    const QFileInfo target(path);
    if (target.isDir())
        return Failure(EISDIR);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Failure(ENOENT);

    // The new content goes to a file of its own beside the target; the old
    // file is not touched until the new one is complete on disk.
    QFile temp;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && !temp.isOpen(); ++attempt) {
        temp.setFileName(TemporaryNameFor(target, attempt));
        errno = 0;
        if (temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        openError = errno;
        if (!QFile::exists(temp.fileName()))
            return Failure(openError, temp.errorString());
    }
    if (!temp.isOpen())
        return Failure(openError, temp.errorString());
    auto abandon = [&temp](int error) {
        const QString text = temp.errorString();
        temp.close();
        QFile::remove(temp.fileName());
        return Failure(error, text);
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = temp.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return abandon(errno != 0 ? errno : EIO);
        done += n;
    }
    errno = 0;
    if (!SyncFileToDisk(temp))
        return abandon(errno != 0 ? errno : EIO);
    if (target.exists())
        temp.setPermissions(QFile(path).permissions());
    temp.close();
    if (temp.error() != QFileDevice::NoError) {
        QFile::remove(temp.fileName());
        return Failure(EIO, temp.errorString());
    }
    std::error_code renameError;
    std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), renameError);
    if (renameError) {
        QFile::remove(temp.fileName());
        return Failure(renameError.value(), QString::fromStdString(renameError.message()));
    }
    SyncFolderToDisk(folder);
    return WriteResult{true, {}};
}

WriteResult WriteFileText(const QString& path, const Text& text)
{
    return WriteFileBytes(path, text);
}

TextList FindFiles(const QString& folder, const Text& pattern, FindKind kind)
{
    TextList names;
    if (folder.trimmed().isEmpty())
        return names;
    QDir dir(folder);
    if (!dir.exists())
        return names;
    dir.setNameFilters({FromGbk(pattern)});
    QDir::Filters filters = kind == FindKind::Files ? (QDir::Files | QDir::Hidden | QDir::System)
                                                    : (QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    dir.setFilter(filters);
    dir.setSorting(QDir::Unsorted);
    for (const QString& name : dir.entryList())
        names.append(ToGbk(name));
    return names;
}

} // namespace xl
