#pragma once
namespace xl {
// Returns freed heap pages to the operating system (run every 500 ms while a
// wheel or roster draw window is open). No visible effect.
void TrimWorkingSet();
} // namespace xl
