#include "data/data_folder.h"

#include "runtime/files.h"
#include "runtime/gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace xl {

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Why a folder could not be made, in one plain sentence.
QString FolderFailureReason(int error)
{
    switch (error) {
    case EROFS: return QStringLiteral("磁盘或文件夹是只读的");
    case EACCES:
    case EPERM: return QStringLiteral("没有在该位置创建文件夹的权限");
    case ENOSPC: return QStringLiteral("磁盘空间不足");
    case ENOTDIR:
    case EEXIST: return QStringLiteral("路径中有一个同名的文件，不是文件夹");
    default: break;
    }
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("未知错误");
}

// Creates a folder and its parents; an empty text when it is there, else why not.
QString MakeFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return {};
    // Cleared first, so that a failure that sets no error code reads as 未知错误 instead of showing a
    // stale code.
    errno = 0;
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return {};
    // Copied at once, before another call can overwrite errno.
    const int error = errno;
    return FolderFailureReason(error);
}

QString CannotCreate(const QString& folder, const QString& reason)
{
    return QStringLiteral("无法创建数据文件夹：\r\n") + Shown(folder) + QStringLiteral("\r\n原因：") + reason;
}

// Writes a file only if no file of that name exists, also against a second
// copy of the program doing the same at the same moment: the content goes to
// a private temporary name first and is then renamed, which never replaces.
WriteResult WriteNewFile(const QString& path, const QByteArray& bytes)
{
    // The process id gives each running copy its own temporary file, such as "a.txt.4711.new" for
    // process 4711. It lies beside the target, so the rename stays within one folder.
    const QString temporary = path + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid());
    WriteResult written = WriteFileBytes(temporary, bytes);
    if (!written) {
        QFile::remove(temporary);
        return written;
    }
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        // The rename also fails when the target has appeared meanwhile. That counts as success,
        // since the file is there. The link test covers a link whose target is gone, for which
        // exists() is false.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return WriteResult{false, QStringLiteral("无法给文件改名")};
    }
    return WriteResult{true, {}};
}

} // namespace

QString FillFromStarter(const QString& starterFolder, const QString& target)
{
    const QDir starter(starterFolder);
    for (const QString& name : DataFolderNames()) {
        if (name.contains(QLatin1Char('/')))
            continue; // walked with its parent
        // A data folder that the starter lacks simply yields no files.
        QDirIterator files(starter.filePath(name), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            // The path below the starter folder is kept: "Music/a.mp3" there becomes "Music/a.mp3"
            // under the target.
            const QString destination = target + QLatin1Char('/') + starter.relativeFilePath(source);
            const QFileInfo there(destination);
            if (there.exists() || there.isSymLink())
                continue; // the user's file, or one laid before, stays as it is
            const QString folder = there.absolutePath();
            const QString folderProblem = MakeFolder(folder);
            if (!folderProblem.isEmpty())
                return CannotCreate(folder, folderProblem);
            QFile in(source);
            if (!in.open(QIODevice::ReadOnly))
                return QStringLiteral("无法读取随程序安装的初始数据文件：\r\n") + Shown(source)
                    + QStringLiteral("\r\n原因：") + in.errorString();
            const QByteArray bytes = in.readAll();
            // readAll returns what it got before an error. Without this test a shortened file
            // would be laid down, and later fills would keep it as already present.
            if (in.error() != QFileDevice::NoError)
                return QStringLiteral("无法读取随程序安装的初始数据文件：\r\n") + Shown(source)
                    + QStringLiteral("\r\n原因：") + in.errorString();
            const WriteResult written = WriteNewFile(destination, bytes);
            if (!written)
                return QStringLiteral("无法把初始数据复制到数据文件夹：\r\n") + Shown(destination)
                    + QStringLiteral("\r\n原因：") + written.reason;
        }
    }
    return {};
}

QStringList PrepareRunDirectory(const RunDirectoryChoice& choice)
{
    QStringList problems;
    const QString folder = choice.folder;
    // Stops here, as an empty folder would turn the paths built below into paths from the root.
    if (folder.isEmpty())
        return {QStringLiteral("无法确定数据文件夹的位置：没有找到用户的主文件夹。")};

    const QString folderProblem = MakeFolder(folder);
    if (!folderProblem.isEmpty())
        return {CannotCreate(folder, folderProblem)};

    bool fillFailed = false;
    // Only the user's data folder is filled; a folder that was set, came from the environment or
    // is portable is used as it stands.
    if (choice.source == RunDirectorySource::UserData
        && !QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(kStarterLaidMarker))) {
        // Missing starter data does not count as a failed fill: the data folders are still made
        // and the write is still tested. No marker is written, so the next start looks for the
        // data again.
        if (choice.starterFolder.isEmpty()) {
            problems.append(QStringLiteral("找不到随程序安装的初始数据：\r\n") + Shown(choice.installedStarterFolder)
                            + QStringLiteral("\r\n示例奖品、名单和声音没有放入数据文件夹 ") + Shown(folder)
                            + QStringLiteral("。请重新安装程序。"));
        } else {
            const QString fillProblem = FillFromStarter(choice.starterFolder, folder);
            fillFailed = !fillProblem.isEmpty();
            if (fillFailed)
                problems.append(fillProblem); // the next start fills in the rest
            else
                WriteFileBytes(folder + QLatin1Char('/') + QLatin1String(kStarterLaidMarker),
                               QByteArrayLiteral("The starter data of Xinglan Draw was laid in this folder.\n"));
        }
    }
    // A failed fill ends the preparation with its own message, so that one cause, such as a full
    // disk, is not told again by the steps below.
    if (fillFailed)
        return problems;

    for (const QString& name : DataFolderNames()) {
        const QString dataFolder = folder + QLatin1Char('/') + name;
        const QString reason = MakeFolder(dataFolder);
        if (!reason.isEmpty()) {
            // The first folder that fails ends the loop, giving one message instead of up to five
            // alike.
            problems.append(CannotCreate(dataFolder, reason));
            return problems;
        }
    }

    // A full disk or a read-only folder shows now, not at the first save.
    const WriteResult probe = TryWriteInFolder(folder);
    if (!probe)
        problems.append(QStringLiteral("数据文件夹无法写入：\r\n") + Shown(folder) + QStringLiteral("\r\n原因：")
                        + probe.reason);
    return problems;
}

} // namespace xl
