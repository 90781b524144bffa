#pragma once
// Whole-file reads and writes. Paths here are file-system paths (QString);
// data/paths.h maps the program's GBK "\"-paths to them.
#include "runtime/text.h"

#include <QString>

namespace xl {

// Whole content; empty for an empty path, a missing or unreadable file, or a folder.
Bytes ReadFileBytes(const QString& path);
// Up to the first zero byte. A file that is valid UTF-8 (with or without a
// byte-order mark) and not plain ASCII is converted to GBK.
Text ReadFileText(const QString& path);
// Replaces the file atomically (temporary file + rename): a crash or a full
// disk leaves the old file or the new one, never a torn one. Never creates a
// folder. Returns whether the file was written.
bool WriteFileText(const QString& path, const Text& text);

enum class FindKind { Files, Folders };
// Names (without folder) of the entries of `folder` that match the wildcard
// pattern ("*", "?"), ignoring letter case, in the order the file system lists
// them. Folders mode lists only sub-folders (never "." or "..").
TextList FindFiles(const QString& folder, const Text& pattern, FindKind kind);

// Picture byte helpers.
Bytes BytesLeft(const Bytes& bytes, qsizetype n);
inline qsizetype BytesLength(const Bytes& bytes) { return bytes.size(); }
Bytes BlankBytes(qsizetype n);
inline Text BytesToText(const Bytes& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace xl
