// The Windows side of system_sound.h: PlaySound and MCI.
#include "platform/system_sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <windows.h>
// windows.h first: the header below builds on it.
#include <mmsystem.h>

#include <algorithm>
#include <string>

namespace xl {

namespace {

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

} // namespace

namespace {

// Windows' own players: PlaySound for the WAV sounds, MCI for the music.
// MCI plays an MP3 once; a timer starts it again while plays are left.
class WindowsSound final : public SoundOutput {
public:
    WindowsSound()
    {
        poll_.setInterval(200);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { PlayOnIfDone(); });
    }
    ~WindowsSound() override { CloseMusic(); }

    void PlayWave(const QString& path) override
    {
        PlaySoundW(nullptr, nullptr, 0);
        if (path.isEmpty() || !QFile::exists(path))
            return;
        PlaySoundW(Native(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    }
    void PlayMp3(int count, const QString& path, int volume) override
    {
        CloseMusic();
        if (count == 0 || path.isEmpty() || !QFile::exists(path))
            return;
        const std::wstring open = L"open \"" + Native(path) + L"\" type mpegvideo alias xl_music";
        if (mciSendStringW(open.c_str(), nullptr, 0, nullptr) != 0) {
            // No decoder of this system takes it (Windows has none for OGG
            // unless one was installed), or the file is damaged.
            if (told_)
                told_(path);
            return;
        }
        open_ = true;
        left_ = count < 0 ? -1 : count - 1;
        // MCI's volume runs from 0 to 1000.
        const std::wstring level = L"setaudio xl_music volume to " + std::to_wstring(std::clamp(volume, 0, 100) * 10);
        mciSendStringW(level.c_str(), nullptr, 0, nullptr);
        if (mciSendStringW(L"play xl_music from 0", nullptr, 0, nullptr) != 0) {
            CloseMusic();
            if (told_)
                told_(path);
            return;
        }
        poll_.start();
    }
    void SetMusicFailed(MusicFailed told) override { told_ = std::move(told); }
    void StopSound() override
    {
        PlaySoundW(nullptr, nullptr, 0);
        CloseMusic();
    }

private:
    void PlayOnIfDone()
    {
        wchar_t mode[32] = {};
        if (!open_ || mciSendStringW(L"status xl_music mode", mode, 32, nullptr) != 0) {
            poll_.stop();
            return;
        }
        if (std::wstring(mode) != L"stopped")
            return;
        if (left_ == 0) {
            CloseMusic();
            return;
        }
        if (left_ > 0)
            --left_;
        mciSendStringW(L"play xl_music from 0", nullptr, 0, nullptr);
    }
    void CloseMusic()
    {
        poll_.stop();
        if (open_)
            mciSendStringW(L"close xl_music", nullptr, 0, nullptr);
        open_ = false;
    }
    QTimer poll_;
    MusicFailed told_;
    bool open_ = false;
    int left_ = 0; // plays after the current one; -1 without end
};

} // namespace

std::unique_ptr<SoundOutput> MakeSystemSound()
{
    return std::make_unique<WindowsSound>();
}

} // namespace xl
