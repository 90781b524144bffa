#pragma once

namespace xl {

// The program's version, as shown by the update check and written into each
// draw record.
inline constexpr const char* kProgramVersion = "1.3";

} // namespace xl
