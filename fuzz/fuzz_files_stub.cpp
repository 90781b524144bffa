// The INI reader's file functions are not fuzzed; these keep the target free
// of the widget and network libraries.
#include "runtime/files.h"

namespace xl {
Bytes ReadFileBytes(const QString&)
{
    return {};
}
Text ReadFileText(const QString&)
{
    return {};
}
WriteResult WriteFileText(const QString&, const Text&)
{
    return {};
}
} // namespace xl
