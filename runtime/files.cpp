#include "runtime/files.h"

#include "runtime/gbk.h"
#include "runtime/platform_system.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <functional>

namespace xl {

namespace {

TooLargeReport& TooLargeReported()
{
    static TooLargeReport report;
    return report;
}

// A file too large to handle is reported once per run; later reads of it
// stay silent so that a timer reading it does not repeat it.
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
    // A read on a worker (an import) reports from the interface thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(
            app,
            [path, size] {
                if (TooLargeReported())
                    TooLargeReported()(path, size);
            },
            Qt::QueuedConnection);
    else if (TooLargeReported())
        TooLargeReported()(path, size);
}

} // namespace

void SetTooLargeReport(TooLargeReport report)
{
    TooLargeReported() = std::move(report);
}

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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    // Into a buffer of the file's size (the lists keep it as their entries'
    // bytes, so it holds no slack); a file that grows meanwhile is read on up
    // to the limit, one that shrinks is read to its end.
    qint64 expected = std::min(file.size(), kMaxReadableFileBytes);
    Bytes bytes(qsizetype(expected), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == expected) {
            // At the expected end: a file that grew (or one whose size the
            // system does not tell, as under /proc) goes on in steps.
            char next = 0;
            if (expected >= kMaxReadableFileBytes || file.read(&next, 1) != 1)
                break;
            expected = std::min(std::max<qint64>(expected * 2, 64 * 1024), kMaxReadableFileBytes);
            bytes.resize(qsizetype(expected));
            bytes[done++] = next;
        }
        const qint64 got = file.read(bytes.data() + done, expected - done);
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(qsizetype(done));
    if (bytes.capacity() - bytes.size() > 64 * 1024)
        bytes.squeeze();
    return bytes;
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

// A failure of the system's own, told by its error number; `fallback` is the
// library's text for a number that is none of the usual ones.
WriteResult Failure(int error, const QString& fallback = {})
{
    return WriteResult{false, SystemErrorReason(error, fallback)};
}

// A failure found by the program itself.
WriteResult Failure(FileFault fault)
{
    return WriteResult{false, FileFaultSentence(fault)};
}

QString TemporaryNameFor(const QFileInfo& target, int attempt)
{
    return target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + target.fileName()
        + QStringLiteral(".%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(attempt);
}

// Opens a file that did not exist before, under the first name `nameFor`
// gives for attempt 0, 1, ... that is free (a name left by another run is
// passed over).
WriteResult OpenNewFile(QFile& file, const std::function<QString(int)>& nameFor)
{
    int openError = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(nameFor(attempt));
        ClearSystemError();
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return WriteResult{true, {}};
        openError = LastSystemError();
        if (!QFile::exists(file.fileName()))
            break;
    }
    return Failure(openError, file.errorString());
}

} // namespace

FileLock::FileLock(const QString& path, int waitMs) : lock_(std::make_unique<QLockFile>(path + QStringLiteral(".lock")))
{
    // A read-change-write takes well under a minute: a lock older than that
    // from another computer was left by a program that stopped.
    lock_->setStaleLockTime(60 * 1000);
    // Tried every 20 ms rather than with QLockFile's own waiting, which
    // doubles its pauses up to seconds: another saver holds the lock for a
    // fraction of a second, and the organiser should not wait longer than that.
    // A lock file its last holder is just removing answers "access denied"
    // for a moment on Windows (the file is pending deletion): tried again
    // briefly before it counts as a folder that cannot be written.
    constexpr int kDeniedRetryMs = 1000;
    constexpr int kPollMs = 20;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (lock_->tryLock(0))
            return;
        const QLockFile::LockError error = lock_->error();
        const qint64 limit = error == QLockFile::LockFailedError ? waitMs
            : error == QLockFile::PermissionError                ? std::min(waitMs, kDeniedRetryMs)
                                                                 : 0;
        if (clock.elapsed() >= limit)
            break;
        QThread::msleep(kPollMs);
    }
    busy_ = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
}

FileLock::~FileLock() = default;

QString FileLock::BusyReason()
{
    return QStringLiteral("另一个正在运行的程序正在保存该文件，请稍后再试");
}

namespace {

// Writes `bytes` whole to the open file; 0, or the system's error number
// (-1 when it gave none).
int WriteAll(QFile& file, const char* bytes, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        ClearSystemError();
        const qint64 n = file.write(bytes + done, size - done);
        if (n <= 0) {
            const int error = LastSystemError();
            return error != 0 ? error : -1;
        }
        done += n;
    }
    return 0;
}

// The write path itself: `fill` writes the content to the temporary file
// and returns 0, an error number, or -2 when its source failed.
WriteResult WriteThrough(const QString& path, const std::function<int(QFile&)>& fill, const QString& sourceProblem)
{
    if (path.trimmed().isEmpty())
        return Failure(FileFault::NoFolder);
    const QFileInfo target(path);
    if (target.isDir())
        return Failure(FileFault::IsFolder);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Failure(FileFault::NoFolder);

    // The new content goes to a file of its own beside the target; the old
    // file is not touched until the new one is complete on disk.
    QFile temp;
    if (WriteResult opened = OpenNewFile(temp, [&target](int attempt) { return TemporaryNameFor(target, attempt); });
        !opened)
        return opened;
    auto abandon = [&temp](int error) {
        const QString text = temp.errorString();
        temp.close();
        QFile::remove(temp.fileName());
        return error > 0 ? Failure(error, text) : Failure(FileFault::Io);
    };
    if (const int error = fill(temp); error != 0) {
        if (error == -2) {
            temp.close();
            QFile::remove(temp.fileName());
            return sourceProblem.isEmpty() ? Failure(FileFault::Io) : WriteResult{false, sourceProblem};
        }
        return abandon(error);
    }
    ClearSystemError();
    if (!SyncFileToDisk(temp))
        return abandon(LastSystemError());
    if (target.exists())
        temp.setPermissions(QFile(path).permissions());
    temp.close();
    if (temp.error() != QFileDevice::NoError) {
        QFile::remove(temp.fileName());
        return Failure(FileFault::Io);
    }
    // Replaces the old file in one step (on Windows too, where a plain
    // rename will not overwrite), waiting briefly for a scanner holding it.
    if (const int error = MoveOver(temp.fileName(), target.absoluteFilePath()); error != 0) {
        QFile::remove(temp.fileName());
        return Failure(error);
    }
    return WriteResult{true, {}};
}

} // namespace

WriteResult WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    return WriteThrough(path, [&bytes](QFile& file) { return WriteAll(file, bytes.constData(), bytes.size()); }, {});
}

WriteResult WriteFileFrom(const QString& path, const ContentSource& next, const QString& sourceProblem)
{
    return WriteThrough(
        path,
        [&next](QFile& file) {
            constexpr qint64 kPiece = 1024 * 1024;
            QByteArray buffer(kPiece, Qt::Uninitialized);
            for (;;) {
                const qint64 got = next(buffer.data(), kPiece);
                if (got < 0)
                    return -2;
                if (got == 0)
                    return 0;
                if (const int error = WriteAll(file, buffer.constData(), got); error != 0)
                    return error;
            }
        },
        sourceProblem);
}

WriteResult WriteFileText(const QString& path, const Text& text)
{
    return WriteFileBytes(path, text);
}

WriteResult TryWriteInFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return Failure(FileFault::NoFolder);
    const QByteArray bytes = QByteArrayLiteral("xinglan-draw\n");
    QFile probe;
    if (WriteResult opened = OpenNewFile(
            probe,
            [&folder](int attempt) {
                return folder
                    + QStringLiteral("/.write-check-%1-%2").arg(QCoreApplication::applicationPid()).arg(attempt);
            });
        !opened)
        return opened;
    ClearSystemError();
    bool ok = probe.write(bytes) == bytes.size();
    int error = ok ? 0 : LastSystemError();
    QString text = probe.errorString();
    if (ok) {
        // Some file systems (network shares) tell a full disk only on closing.
        ClearSystemError();
        probe.close();
        if (probe.error() != QFileDevice::NoError) {
            ok = false;
            error = LastSystemError();
            text = probe.errorString();
        }
    }
    probe.close();
    QFile::remove(probe.fileName());
    if (ok)
        return WriteResult{true, {}};
    return error != 0 ? Failure(error, text) : Failure(FileFault::Io);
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
