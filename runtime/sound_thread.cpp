#include "runtime/sound_thread.h"

#include <QMetaObject>
#include <QPointer>

namespace xl {

SoundThread::SoundThread(std::function<std::unique_ptr<SoundOutput>()> make) : make_(std::move(make))
{
    thread_.setObjectName(QStringLiteral("sound"));
    inbox_ = new QObject;
    inbox_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, inbox_, &QObject::deleteLater);
    thread_.start();
}

SoundThread::~SoundThread()
{
    // The players are ended on the thread that made them, before it stops.
    // The call waits for its turn, so every call made before it runs first:
    // a quit alone may end the thread's loop with calls still waiting.
    QMetaObject::invokeMethod(
        inbox_,
        [this] {
            if (players_)
                players_->StopSound();
            players_.reset();
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete outbox_;
}

void SoundThread::Post(std::function<void(SoundOutput&)> call)
{
    QMetaObject::invokeMethod(
        inbox_,
        [this, call = std::move(call)] {
            if (!players_ && make_)
                players_ = make_();
            if (players_)
                call(*players_);
        },
        Qt::QueuedConnection);
}

void SoundThread::PlayWave(const QString& path)
{
    Post([path](SoundOutput& players) { players.PlayWave(path); });
}

void SoundThread::PlayMp3(int count, const QString& path, int volume)
{
    Post([count, path, volume](SoundOutput& players) { players.PlayMp3(count, path, volume); });
}

void SoundThread::SetMusicFailed(MusicFailed told)
{
    delete outbox_;
    outbox_ = told ? new QObject : nullptr;
    QPointer<QObject> outbox = outbox_;
    Post([outbox, told = std::move(told)](SoundOutput& players) {
        if (!told) {
            players.SetMusicFailed({});
            return;
        }
        players.SetMusicFailed([outbox, told](const QString& path) {
            // Back to the thread that asked; nothing once it set another.
            if (outbox)
                QMetaObject::invokeMethod(
                    outbox.data(), [told, path] { told(path); }, Qt::QueuedConnection);
        });
    });
}

void SoundThread::StopSound()
{
    // Nothing to stop before anything played: the players are not made for it.
    QMetaObject::invokeMethod(
        inbox_,
        [this] {
            if (players_)
                players_->StopSound();
        },
        Qt::QueuedConnection);
}

} // namespace xl
