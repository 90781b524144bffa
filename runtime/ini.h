#pragma once
// INI files: GBK text, "\r\n" lines, [section] and key=value lines. Section
// and key names match ignoring ASCII case; blanks around keys and values are
// ignored; a quoted value loses its quotes; the first match wins.
#include "runtime/files.h"
#include "runtime/text.h"

#include <vector>

#include <QString>

namespace xl {

constexpr int kIniValueLimit = 10239;

Text ReadIniValue(const QString& path, const Text& section, const Text& key, const Text& fallback = {});
// Reads from INI text already in memory (same rules as ReadIniValue).
Text IniValueIn(const Text& content, const Text& section, const Text& key, const Text& fallback = {});
// Replaces the key's value in its line, appends a missing key at the end of
// its section, or appends the section at the end of the file. The file is
// replaced atomically; on failure the old file stays as it was.
WriteResult WriteIniValue(const QString& path, const Text& section, const Text& key, const Text& value);
struct IniEntry {
    Text section;
    Text key;
    Text value;
};
// Stores several values with one write: either all of them reach the file or
// none does.
WriteResult WriteIniValues(const QString& path, const std::vector<IniEntry>& entries);
// The new INI text after storing the value (the pure part of WriteIniValue).
Text IniWithValue(const Text& content, const Text& section, const Text& key, const Text& value);

} // namespace xl
