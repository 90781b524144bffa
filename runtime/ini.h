#pragma once
// INI files: GBK text, "\r\n" lines, [section] and key=value lines. Section
// and key names match ignoring ASCII case; blanks around keys and values are
// ignored; a quoted value loses its quotes; the first match wins.
#include "runtime/text.h"

#include <QString>

namespace xl {

constexpr int kIniValueLimit = 10239;

Text ReadIniValue(const QString& path, const Text& section, const Text& key, const Text& fallback = {});
// Reads from INI text already in memory (same rules as ReadIniValue).
Text IniValueIn(const Text& content, const Text& section, const Text& key, const Text& fallback = {});
// Replaces the key's value in its line, appends a missing key at the end of
// its section, or appends the section at the end of the file. The file is
// replaced atomically. Returns whether it was written.
bool WriteIniValue(const QString& path, const Text& section, const Text& key, const Text& value);
// The new INI text after storing the value (the pure part of WriteIniValue).
Text IniWithValue(const Text& content, const Text& section, const Text& key, const Text& value);

} // namespace xl
