#pragma once

namespace xl {

// The program's version, as shown by the update check and written into each
// draw record: the project's version (CMakeLists.txt), which also names the
// package and the manual.
inline constexpr const char* kProgramVersion = XL_PROGRAM_VERSION;

} // namespace xl
