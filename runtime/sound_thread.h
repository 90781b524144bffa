#pragma once
// Sound players that start, stop and switch their sounds on a thread of
// their own. Starting a sound can take a long time (opening the audio device,
// loading a decoder, draining the sound that played before): on the window's
// thread that time would freeze the stage. Every call returns at once; the
// players run the calls in the order they were made.
#include "runtime/services.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace xl {

class SoundThread final : public SoundOutput {
public:
    // `make` builds the players, on the sound thread, at the first call.
    explicit SoundThread(std::function<std::unique_ptr<SoundOutput>()> make);
    // Stops what plays and ends the thread.
    ~SoundThread() override;
    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;

    void PlayWave(const QString& path) override;
    void PlayMp3(int count, const QString& path, int volume) override;
    void StopSound() override;
    // `told` runs on the thread that set it (the window's).
    void SetMusicFailed(MusicFailed told) override;

private:
    void Post(std::function<void(SoundOutput&)> call);

    std::function<std::unique_ptr<SoundOutput>()> make_;
    std::unique_ptr<SoundOutput> players_; // made and used on thread_ only
    QThread thread_;
    QObject* inbox_ = nullptr; // lives on thread_: queued calls run there
    QObject* outbox_ = nullptr; // lives on the setting thread: failures told there
};

} // namespace xl
