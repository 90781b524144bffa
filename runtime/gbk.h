#pragma once
// The one place where GBK texts meet Qt's Unicode strings.
#include "runtime/text.h"

#include <QString>

namespace xl {

// GBK bytes -> QString (for widgets, file names, messages).
QString FromGbk(const Text& text);
// QString -> GBK bytes; characters GBK lacks become '?'.
Text ToGbk(const QString& text);
// A UTF-8 literal of the source code as a GBK text: G("奖品") is BD B1 C6 B7.
Text G(const char* utf8);
// True when the bytes are valid UTF-8 and contain at least one non-ASCII byte.
bool LooksLikeUtf8(const QByteArray& bytes);
// UTF-8 bytes (an optional byte-order mark dropped) converted to GBK text.
Text Utf8ToGbk(const QByteArray& bytes);

} // namespace xl
