/*
 * Forwards the program's calls for dialogs, sound, HTTP, the shell and the desktop to whichever
 * implementations one shared table of pointers holds. The table is looked up afresh on each call,
 * so a replacement takes effect at once. Its pointers start null and are used unchecked: a service
 * must be installed before its first use. The dialog owner, the dialog anchor and the rehearsal
 * folder are process-wide values of the same kind, kept without locks.
 */
#include "runtime/services.h"

#include "runtime/gbk.h"

#include <QDir>
#include <QPointer>

namespace xl {

Services& CurrentServices()
{
    // Built on the first call, so code that runs before main can already fill it in.
    static Services current; // the platform layer installs the real ones
    return current;
}

// The whole table is copied before the body changes it. A replacement with only a clock swaps that
// one pointer and leaves the other six.
ScopedServices::ScopedServices(const Services& replacement) : saved_(CurrentServices())
{
    Services& s = CurrentServices();
    if (replacement.messages)
        s.messages = replacement.messages;
    if (replacement.fileDialogs)
        s.fileDialogs = replacement.fileDialogs;
    if (replacement.sound)
        s.sound = replacement.sound;
    if (replacement.clock)
        s.clock = replacement.clock;
    if (replacement.http)
        s.http = replacement.http;
    if (replacement.shell)
        s.shell = replacement.shell;
    if (replacement.desktop)
        s.desktop = replacement.desktop;
}

ScopedServices::~ScopedServices()
{
    // Puts back all seven pointers, so nested scopes must end in reverse order; direct changes to
    // the table made meanwhile are lost.
    CurrentServices() = saved_;
}

namespace {

QPointer<QObject>& Owner()
{
    // A QPointer turns null when its object is destroyed, so DialogOwner then gives nullptr
    // instead of a dangling pointer.
    static QPointer<QObject> owner;
    return owner;
}

} // namespace

void SetDialogOwner(QObject* owner)
{
    Owner() = owner;
}

QObject* DialogOwner()
{
    return Owner().data();
}

namespace {

QPointer<QObject>& Anchor()
{
    static QPointer<QObject> anchor;
    return anchor;
}

} // namespace

void SetDialogAnchor(QObject* anchor)
{
    Anchor() = anchor;
}

QObject* DialogAnchor()
{
    return Anchor().data();
}

ScopedDialogAnchor::ScopedDialogAnchor(QObject* anchor) : saved_(DialogAnchor())
{
    SetDialogAnchor(anchor);
}

ScopedDialogAnchor::~ScopedDialogAnchor()
{
    SetDialogAnchor(saved_);
}

int ShowMessage(const Text& text, int buttons, const Text& title)
{
    return CurrentServices().messages->Show(text, buttons, title.isEmpty() ? G("信息：") : title);
}

int AskMessage(const Text& text, const TextList& buttons, int escape, const Text& title)
{
    return CurrentServices().messages->Ask(text, buttons, escape, title.isEmpty() ? G("信息：") : title);
}

QString OpenFileDialog(const QString& title, const QString& filter)
{
    return CurrentServices().fileDialogs->OpenFile(title, filter);
}

QString SaveFileDialog(const QString& title, const QString& suggested, const QString& filter)
{
    return CurrentServices().fileDialogs->SaveFile(title, suggested, filter);
}

void PlayWave(const QString& path)
{
    CurrentServices().sound->PlayWave(path);
}
void PlayMp3(int count, const QString& path, int volume)
{
    CurrentServices().sound->PlayMp3(count, path, volume);
}
void StopSound()
{
    CurrentServices().sound->StopSound();
}
void SetMusicFailed(SoundOutput::MusicFailed told)
{
    CurrentServices().sound->SetMusicFailed(std::move(told));
}
void ShellOpen(const QString& target)
{
    CurrentServices().shell->Open(target);
}

namespace {
QString& RehearsalFolderValue()
{
    static QString folder;
    return folder;
}
} // namespace

void SetRehearsalFolder(const QString& folder)
{
    RehearsalFolderValue() = folder;
}

QString RehearsalFolder()
{
    return RehearsalFolderValue();
}

QString GetDesktopDirectory()
{
    // Tested first, so that a rehearsal never reaches the real desktop: "D:/r" gives "D:/r/桌面/".
    // The folder is not created here.
    if (const QString rehearsal = RehearsalFolder(); !rehearsal.isEmpty())
        return rehearsal + QStringLiteral("/桌面/");
    const QString folder = CurrentServices().desktop->DesktopFolder();
    // Adding the separator to an empty name would give "/", the root folder.
    if (folder.isEmpty())
        return {};
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int GetScreenWidth()
{
    return CurrentServices().desktop->ScreenWidth();
}

HttpResult HttpGet(const QString& url, int timeoutMs, qint64 maxBytes)
{
    return CurrentServices().http->Get(url, timeoutMs, maxBytes);
}

void TellWriteFailed(const QString& path, const QString& reason)
{
    const Text why = reason.isEmpty() ? Text() : G("\r\n原因：") + ToGbk(reason);
    // The text promises that the old file is unchanged, so call this only after a write that left
    // it alone.
    ShowMessage(G("保存失败：无法写入文件\r\n") + ToGbk(QDir::toNativeSeparators(path)) + why
                    + G("\r\n原有的文件没有改动。请检查该文件夹是否存在、磁盘是否已满、文件是否被其他程序占用。"),
                0, G("错误："));
}

} // namespace xl
