// The Windows side of platform_system.h.
#include "runtime/files.h"
#include "runtime/platform_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <io.h>
#include <windows.h>
// windows.h first: the headers below build on it.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace xl {

namespace {

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

// How long a file held by another program is waited for before a replace
// fails: a virus scanner or indexer lets go within a few hundred ms.
constexpr int kReplaceAttempts = 10;
constexpr DWORD kReplacePauseMs = 100;

bool HeldByAnother(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// True when another program has the file open without letting it be
// replaced (Excel holds a workbook it shows that way).
bool FileIsHeldOpen(const std::wstring& path)
{
    const HANDLE h = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(h);
    return false;
}

} // namespace

int LastSystemError()
{
    return static_cast<int>(GetLastError());
}

void ClearSystemError()
{
    SetLastError(ERROR_SUCCESS);
}

QString SystemErrorReason(int error, const QString& fallback)
{
    if (const auto fault = FaultOfWindowsError(static_cast<unsigned long>(error)))
        return FileFaultSentence(*fault);
    if (!fallback.isEmpty())
        return fallback;
    if (error == 0)
        return QStringLiteral("未知错误");
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    QString reason = n > 0 ? QString::fromWCharArray(text, static_cast<int>(n)).trimmed() : QString();
    if (text)
        LocalFree(text);
    return reason.isEmpty() ? QStringLiteral("系统错误 %1").arg(error) : reason;
}

bool SyncFileToDisk(QFile& file)
{
    if (!file.flush())
        return false;
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    return h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
}

void SyncFolderToDisk(const QString& folder)
{
    // NTFS journals names itself; a replace asks for write-through.
    Q_UNUSED(folder);
}

int MoveOver(const QString& from, const QString& to)
{
    const std::wstring source = Native(from);
    const std::wstring target = Native(to);
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
        if (attempt > 0)
            Sleep(kReplacePauseMs);
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        error = GetLastError();
        if (!HeldByAnother(error))
            break;
    }
    // A target another program keeps open answers "access denied": say what it is.
    if (error == ERROR_ACCESS_DENIED && FileIsHeldOpen(target))
        error = ERROR_SHARING_VIOLATION;
    SetLastError(error);
    return static_cast<int>(error);
}

bool FolderTakesNewFiles(const QString& folder)
{
    // The read-only attribute of a folder says nothing on Windows; the access
    // list decides, and trying is the one sure way to know.
    const QString probe =
        QStringLiteral("%1/.xinglan-probe-%2-%3.tmp").arg(folder).arg(GetCurrentProcessId()).arg(GetTickCount64());
    const HANDLE h = CreateFileW(Native(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

QString SystemDesktopFolder()
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

QString ShownFolder(const QString& folder)
{
    return QDir::toNativeSeparators(folder);
}

void UseParentConsole()
{
    const auto valid = [](DWORD which) {
        const HANDLE h = GetStdHandle(which);
        return h != nullptr && h != INVALID_HANDLE_VALUE;
    };
    const bool out = valid(STD_OUTPUT_HANDLE), err = valid(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out)
            std::freopen("CONOUT$", "w", stdout);
        if (!err)
            std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
}

void EndAtOnce()
{
    // An exception status: the parent's QProcess reads it as a crash.
    TerminateProcess(GetCurrentProcess(), 0xC0000005);
    ExitProcess(0xC0000005);
}

} // namespace xl
