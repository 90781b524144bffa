// The INI reader's file functions are not fuzzed; these keep the target free
// of the widget and network libraries.
#include "runtime/files.h"

namespace xl {
Bytes ReadFileBytes(const QString&) { return {}; }
Text ReadFileText(const QString&) { return {}; }
bool WriteFileText(const QString&, const Text&) { return false; }
} // namespace xl
