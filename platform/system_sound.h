#pragma once
// The system's sound players: WAV and MP3, once, counted or looped.
// system_sound_posix.cpp and system_sound_windows.cpp implement them; the
// build takes the one for its system.
#include "runtime/services.h"

#include <memory>

namespace xl {

std::unique_ptr<SoundOutput> MakeSystemSound();

} // namespace xl
