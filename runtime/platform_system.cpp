/*
 * Sorts raw system error numbers into a few faults, gives a fault the sentence the user sees, and
 * reads a disk's free space. A failed write's number goes through its system's table first, and
 * the fault found there picks the sentence. The tables keep no state, and an unlisted number gives
 * nullopt, so that a caller can fall back on other text.
 */
#include "runtime/platform_system.h"

#include <QStorageInfo>

#include <cerrno>

namespace xl {

QString FileFaultSentence(FileFault fault)
{
    switch (fault) {
    case FileFault::NoSpace: return QStringLiteral("磁盘空间不足");
    case FileFault::Quota: return QStringLiteral("超出磁盘配额");
    case FileFault::TooLarge: return QStringLiteral("文件过大，超出了系统允许的大小");
    case FileFault::ReadOnly: return QStringLiteral("磁盘或文件夹是只读的");
    case FileFault::Denied: return QStringLiteral("没有写入该文件夹或文件的权限");
    case FileFault::NoFolder: return QStringLiteral("文件夹不存在");
    case FileFault::IsFolder: return QStringLiteral("该名称是一个文件夹");
    case FileFault::Io: return QStringLiteral("磁盘读写错误");
    case FileFault::HeldOpen: return QStringLiteral("文件正被其他程序（如 Excel）打开，请关闭后重试");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new fault lacks its sentence.
    return {};
}

std::optional<FileFault> FaultOfPosixError(int error)
{
    switch (error) {
    case ENOSPC: return FileFault::NoSpace;
#ifdef EDQUOT
    // A C library may lack EDQUOT or EROFS, and an undefined name would not compile as a case.
    case EDQUOT: return FileFault::Quota;
#endif
    case EFBIG: return FileFault::TooLarge;
#ifdef EROFS
    case EROFS: return FileFault::ReadOnly;
#endif
    case EACCES:
    case EPERM: return FileFault::Denied;
    case ENOENT:
    case ENOTDIR: return FileFault::NoFolder;
    case EISDIR: return FileFault::IsFolder;
    case EIO: return FileFault::Io;
    default: return std::nullopt;
    }
}

std::optional<FileFault> FaultOfWindowsError(unsigned long error)
{
    // The codes of winerror.h, by value, so that the table reads the same
    // (and is checked) on every system.
    switch (error) {
    case 2: // ERROR_FILE_NOT_FOUND
    case 3: // ERROR_PATH_NOT_FOUND
    case 15: // ERROR_INVALID_DRIVE
    case 21: // ERROR_NOT_READY (a removed stick or card)
    case 161: // ERROR_BAD_PATHNAME
        return FileFault::NoFolder;
    // After a replace, MoveOver has already turned 5 into 32 if it found the target held open.
    case 5: // ERROR_ACCESS_DENIED
        return FileFault::Denied;
    case 19: // ERROR_WRITE_PROTECT
        return FileFault::ReadOnly;
    case 23: // ERROR_CRC
    case 30: // ERROR_READ_FAULT
    case 29: // ERROR_WRITE_FAULT
    case 31: // ERROR_GEN_FAILURE
    case 1117: // ERROR_IO_DEVICE
        return FileFault::Io;
    case 32: // ERROR_SHARING_VIOLATION
    case 33: // ERROR_LOCK_VIOLATION
    case 1224: // ERROR_USER_MAPPED_FILE
        return FileFault::HeldOpen;
    case 39: // ERROR_HANDLE_DISK_FULL
    case 112: // ERROR_DISK_FULL
        return FileFault::NoSpace;
    case 223: // ERROR_FILE_TOO_LARGE
        return FileFault::TooLarge;
    case 1295: // ERROR_DISK_QUOTA_EXCEEDED
        return FileFault::Quota;
    default: return std::nullopt;
    }
}

qint64 FreeDiskBytes(const QString& folder)
{
    const QStorageInfo storage(folder);
    // -1 keeps an unknown disk apart from a full one, which gives 0.
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

} // namespace xl
