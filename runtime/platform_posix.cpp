// The POSIX side of platform_system.h (Linux).
#include "runtime/files.h"
#include "runtime/platform.h"
#include "runtime/platform_system.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace xl {

int LastSystemError()
{
    return errno;
}

void ClearSystemError()
{
    errno = 0;
}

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

int ReplaceFile(const QString& from, const QString& to)
{
    // rename() replaces the target in one step; the folder's sync makes it last.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno != 0 ? errno : EIO;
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

void UseParentConsole() {}

namespace {

// Two players: one for WAV sounds, one for MP3 music with a play count.
// Created on first use, so a program that never plays needs no back-end.
class MediaSound final : public SoundOutput {
public:
    void PlayWave(const QString& path) override { Play(wave_, path, 1); }
    void PlayMp3(int count, const QString& path) override
    {
        if (mp3_.player)
            mp3_.player->stop();
        if (count == 0)
            return;
        Play(mp3_, path, count < 0 ? QMediaPlayer::Infinite : count);
    }
    void StopSound() override
    {
        if (wave_.player)
            wave_.player->stop();
        if (mp3_.player)
            mp3_.player->stop();
    }

private:
    struct Channel {
        QMediaPlayer* player = nullptr;
        QAudioOutput* output = nullptr;
    };
    void Play(Channel& channel, const QString& path, int loops)
    {
        if (channel.player)
            channel.player->stop();
        if (path.isEmpty() || !QFile::exists(path))
            return;
        if (!channel.player) {
            channel.player = new QMediaPlayer(qApp);
            channel.output = new QAudioOutput(channel.player);
            channel.player->setAudioOutput(channel.output);
        }
        channel.player->setSource(QUrl::fromLocalFile(path));
        channel.player->setLoops(loops);
        channel.player->play();
    }
    Channel wave_;
    Channel mp3_;
};

} // namespace

std::unique_ptr<SoundOutput> MakeSystemSound()
{
    return std::make_unique<MediaSound>();
}

} // namespace xl
