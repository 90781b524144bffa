#pragma once
#include "runtime/text.h"

#include <QString>

namespace xl {

// The base names (text before the first ".") of the files in `folder` that
// match `pattern` (case-insensitive), each followed by "\r\n", then those of
// sub-folders whose names match the pattern, searched after their parent.
// Window messages are processed after each file.
Text PictureNameListing(const QString& folder, const Text& pattern);

} // namespace xl
