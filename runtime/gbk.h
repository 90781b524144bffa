#pragma once
// The one place where GBK texts meet Qt's Unicode strings.
#include "runtime/text.h"

#include <QString>

namespace xl {

// Texts are GB18030, the superset of GBK: every GBK character keeps its two
// bytes, and a character GBK lacks (䶮, 𠮷, emoji) takes four bytes instead of
// becoming "?".
// Text bytes -> QString (for widgets, file names, messages).
QString FromGbk(const Text& text);
// QString -> text bytes; nothing is lost.
Text ToGbk(const QString& text);
// A UTF-8 literal of the source code as a GBK text: G("奖品") is BD B1 C6 B7.
Text G(const char* utf8);
// True when the bytes are valid UTF-8 and contain at least one non-ASCII byte.
bool LooksLikeUtf8(const QByteArray& bytes);
// UTF-8 bytes (an optional byte-order mark dropped) converted to GBK text.
Text Utf8ToGbk(const QByteArray& bytes);

// How the bytes of a text file are to be read.
enum class TextEncoding { Ascii, Utf8, Gb18030 };
// A byte-order mark means UTF-8. Otherwise a sample of kDetectionSample
// bytes decides between UTF-8 and GB18030: the lines that hold bytes other
// than ASCII, wherever they are (lines of ASCII alone read alike either
// way). Bytes that are not valid UTF-8 are GB18030; a long sample that is
// valid in both goes by the character-set detector, a short one by which
// reading gives characters more common in Chinese text (a GBK name such as
// 韦唯 is also valid UTF-8, as "ΤΨ"). DecodeTextFile still checks the whole
// of a file taken for UTF-8 as it converts it.
TextEncoding DetectTextEncoding(const QByteArray& bytes);
inline constexpr qsizetype kDetectionSample = 64 * 1024;
// The content of a text file as a text: UTF-8 converted, GB18030 and ASCII
// kept byte for byte; cut at the first zero byte.
Text DecodeTextFile(const QByteArray& bytes);

} // namespace xl
