#pragma once
// Texts are GBK byte strings with byte semantics: lengths and positions count
// bytes (a Chinese character is two), positions are 1-based, and an absent
// text equals the empty text. Conversion to QString happens only at the
// widget boundary (see gbk.h).
#include "runtime/text_list.h"

#include <QByteArray>
#include <QList>

namespace xl {

using Text = QByteArray;
using Bytes = QByteArray;
// TextList (text_list.h) is an ordered list of texts. The program's own rules
// speak of entries 1..count; in code, entry i is list[i - 1] (see At()).

inline Text At(const TextList& list, qsizetype oneBased)
{
    return list.at(oneBased - 1);
}

// True for a byte that starts a double-byte GBK character.
inline bool IsLeadByte(unsigned char c)
{
    return c >= 0x80;
}

int TextLength(const Text& text);
// 1-based position of the first occurrence at a character start, -1 if none.
int FindText(const Text& text, const Text& sought, int start = 1);
Text MidText(const Text& text, int start, int count);

// Splits on the separator, never inside a double-byte character. A final
// separator adds no empty entry. maxCount < 0 in the call means "no limit";
// use SplitTextMax for an explicit maximum (negative counts as 0).
// The entries share one buffer (see TextList): a text passed in by std::move
// (or a temporary) that nobody else holds becomes that buffer, any other is
// copied once.
TextList SplitText(Text text, const Text& separator = ",");
TextList SplitTextMax(Text text, const Text& separator, int maxCount);
// Splits a list file's text into lines at "\r\n", "\n" or a lone "\r"; a
// final line break adds no entry, blank lines inside give empty entries (as
// SplitText on "\r\n" does). No GB18030 trail byte is a line-end byte, so the
// split is safe on bytes.
TextList SplitLines(Text text);
// The ranges SplitLines makes its list of, found without writing to the
// bytes (for a caller that still reads them on another thread); the list is
// TextList::FromRanges of them.
TextList::Ranges FindLines(Text text);
// Removes entries that are empty or consist only of blanks (bytes <= 32).
void RemoveBlankEntries(TextList& list);

// Full-width forms become ASCII before reading (A3 xx, ideographic space,
// ~ and *); see FullWidthToAscii.
Text FullWidthToAscii(const Text& text);
int TextToInteger(const Text& text);
double TextToNumber(const Text& text);
// Reads an integer count: like TextToInteger but tells whether the text was a
// plain integer at all and clamps huge values (no 32-bit wrap-around).
struct CountParse {
    bool valid = false; // the text (after trimming blanks) is an optional sign and digits
    qint64 value = 0; // clamped to +-9e18
};
CountParse ParseCount(const Text& text);
Text IntegerToText(qint64 value);
Text NumberToText(double value);

} // namespace xl
