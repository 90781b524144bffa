#pragma once
namespace xl {
// Returns freed heap pages to the operating system (run every 500 ms while a
// wheel or roster draw window is open). No visible effect.
void TrimWorkingSet();
// The most memory the program has held resident, in KB, since it started or
// since ResetPeakMemory; -1 where the system does not tell.
long PeakMemoryKb();
// Starts the peak of PeakMemoryKb over from what is resident now, where the
// system allows it (for measuring one piece of work).
void ResetPeakMemory();
// The memory the program holds resident now, in KB; -1 where the system
// does not tell.
long ResidentMemoryKb();
} // namespace xl
