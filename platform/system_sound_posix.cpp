// The POSIX side of system_sound.h (Linux): Qt Multimedia's players.
#include "platform/system_sound.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QUrl>
#include <QtMultimedia/qaudio.h>

#include <algorithm>

namespace xl {

namespace {

// Two players: one for WAV sounds, one for MP3 music with a play count.
// Created on first use, so a program that never plays needs no back-end.
// They belong to the thread that made them (see runtime/sound_thread.h).
class MediaSound final : public SoundOutput {
public:
    ~MediaSound() override
    {
        delete wave_.player;
        delete mp3_.player;
    }
    void PlayWave(const QString& path) override { Play(wave_, path, 1, 100); }
    void PlayMp3(int count, const QString& path, int volume) override
    {
        if (mp3_.player)
            mp3_.player->stop();
        if (count == 0)
            return;
        Play(mp3_, path, count < 0 ? QMediaPlayer::Infinite : count, volume);
    }
    void SetMusicFailed(MusicFailed told) override { told_ = std::move(told); }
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
    void Play(Channel& channel, const QString& path, int loops, int volume)
    {
        if (channel.player)
            channel.player->stop();
        if (path.isEmpty() || !QFile::exists(path))
            return;
        if (!channel.player) {
            channel.player = new QMediaPlayer;
            channel.output = new QAudioOutput(channel.player);
            channel.player->setAudioOutput(channel.output);
            if (&channel == &mp3_) {
                // A file the decoders cannot take is told, once per play.
                QObject::connect(
                    channel.player, &QMediaPlayer::errorOccurred, channel.player, [this](QMediaPlayer::Error error) {
                        if (told_ && (error == QMediaPlayer::FormatError || error == QMediaPlayer::ResourceError))
                            told_(mp3_.player->source().toLocalFile());
                    });
            }
        }
        // The organiser's volume as the ear hears it, not as the samples scale.
        channel.output->setVolume(float(QAudio::convertVolume(
            std::clamp(volume, 0, 100) / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale)));
        channel.player->setSource(QUrl::fromLocalFile(path));
        channel.player->setLoops(loops);
        channel.player->play();
    }
    Channel wave_;
    Channel mp3_;
    MusicFailed told_;
};

} // namespace

std::unique_ptr<SoundOutput> MakeSystemSound()
{
    return std::make_unique<MediaSound>();
}

} // namespace xl
