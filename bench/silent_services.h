#pragma once
// Dialogs and sound that stay silent, for figures that open draw windows.
#include "runtime/services.h"

namespace xl::bench {

// Answers every question with `answer` (0: the first button) and shows nothing.
class SilentMessages final : public MessageBoxes {
public:
    explicit SilentMessages(int answer = 0) : answer_(answer) {}
    int Show(const Text&, int, const Text&) override { return answer_; }
    int Ask(const Text&, const TextList&, int, const Text&) override { return answer_; }

private:
    int answer_;
};

class SilentSound final : public SoundOutput {
public:
    void PlayWave(const QString&) override {}
    void PlayMp3(int, const QString&, int) override {}
    void StopSound() override {}
};

} // namespace xl::bench
