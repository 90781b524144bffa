/*
 * Searches, cuts, splits and converts GB18030 text held as raw bytes, so lengths and positions
 * count bytes, not characters. Search and splitting on a separator step over two-byte units as a
 * whole, so that a match cannot begin on the second byte of one. Positions are 1-based and
 * FindText gives -1 for no match, which MidText answers with an empty text, so their results can
 * be chained. The number readers first pass their input through FullWidthToAscii, so digits typed
 * full-width count as digits. No function here keeps state between calls.
 */
#include "runtime/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace xl {

int TextLength(const Text& text)
{
    return static_cast<int>(text.size());
}

// Gives the 1-based byte position of the first match at or after `start`; a `start` below 1
// searches from the beginning. An empty `sought` is found at 1 in any text that isn't empty,
// whatever `start` is.
int FindText(const Text& text, const Text& sought, int start)
{
    if (sought.isEmpty())
        return text.isEmpty() ? -1 : 1;
    const qsizetype n = text.size();
    const qsizetype m = sought.size();
    const qsizetype from = start < 1 ? 0 : start - 1;
    const char* data = text.constData();
    qsizetype i = 0;
    // Walk from the start of the text so that character boundaries are known.
    while (i < from && i < n)
        i += IsLeadByte(static_cast<unsigned char>(data[i])) ? 2 : 1;
    // The second byte of a GB18030 pair can equal an ASCII character such as "|". Moving by pairs
    // keeps such a byte from being taken for a match. A `start` that falls inside a pair has
    // already been moved on to the next character.
    while (i + m <= n) {
        if (data[i] == sought[0] && std::memcmp(data + i, sought.constData(), static_cast<size_t>(m)) == 0)
            return static_cast<int>(i + 1);
        i += IsLeadByte(static_cast<unsigned char>(data[i])) ? 2 : 1;
    }
    return -1;
}

Text MidText(const Text& text, int start, int count)
{
    if (start < 1 || start > text.size() || count <= 0)
        return {};
    return text.mid(start - 1, count);
}

// Gives at most maxCount pieces and drops the text after them: "a,b,c" with 2 gives "a" and "b",
// not "b,c". Empty pieces at the start or in the middle are kept, but a separator at the very end
// adds none, so "a,,b," gives "a", "" and "b".
TextList SplitTextMax(const Text& text, const Text& separator, int maxCount)
{
    TextList items;
    if (maxCount < 0)
        maxCount = 0;
    if (text.isEmpty() || maxCount == 0)
        return items;
    if (separator.isEmpty()) {
        items.append(text);
        return items;
    }
    const char* data = text.constData();
    const qsizetype n = text.size();
    const qsizetype m = separator.size();
    const char first = separator[0];
    qsizetype cut = 0;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        // Tested before the lead byte step below, so that a separator which itself starts with a
        // two-byte character is found.
        if (data[i] == first && i + m <= n
            && std::memcmp(data + i, separator.constData(), static_cast<size_t>(m)) == 0) {
            items.append(Text(data + cut, i - cut));
            i += m;
            cut = i;
            if (items.size() >= maxCount)
                return items;
            continue;
        }
        if (IsLeadByte(c)) {
            i += 2;
            continue;
        }
        // Plain ASCII run: jump straight to the next candidate byte. A byte
        // of 0x80 or more must still be stepped over in pairs, so stop there.
        ++i;
        while (i < n) {
            const unsigned char d = static_cast<unsigned char>(data[i]);
            if (d >= 0x80 || data[i] == first)
                break;
            ++i;
        }
    }
    if (cut < n)
        items.append(Text(data + cut, n - cut));
    return items;
}

TextList SplitText(const Text& text, const Text& separator)
{
    return SplitTextMax(text, separator, std::numeric_limits<int>::max());
}

// Ends a line at LF, CR or CR LF. Empty lines in between are kept, and a break at the end of the
// text starts no further line: "a\r\n\r\nb\n" gives "a", "" and "b".
TextList SplitLines(const Text& text)
{
    TextList lines;
    const char* data = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (c != '\n' && c != '\r') {
            // Plain byte searches are enough here, since no byte inside a GB18030 character is as
            // low as CR or LF. The CR search stops at the LF found, so `i` lands on whichever
            // comes first.
            const void* hit = std::memchr(data + i, '\n', static_cast<size_t>(n - i));
            const qsizetype nl = hit ? static_cast<const char*>(hit) - data : n;
            const void* cr = std::memchr(data + i, '\r', static_cast<size_t>(nl - i));
            i = cr ? static_cast<const char*>(cr) - data : nl;
            continue;
        }
        lines.append(Text(data + start, i - start));
        i += (c == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < n)
        lines.append(Text(data + start, n - start));
    return lines;
}

void RemoveBlankEntries(TextList& list)
{
    // Blank means no byte above 32, so empty entries go too. The unsigned cast matters where char
    // is signed: bytes of 0x80 and up would be negative and pass for blank. A full-width space
    // counts as content.
    list.removeIf([](const Text& entry) {
        for (char c : entry)
            if (static_cast<unsigned char>(c) > 32)
                return false;
        return true;
    });
}

Text FullWidthToAscii(const Text& text)
{
    Text out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 && i + 1 < n) {
            const unsigned char t = static_cast<unsigned char>(text[i + 1]);
            // Row 0xA3 mirrors printable ASCII with 0x80 added to the code: the full-width "1" is
            // A3 B1, and B1 - 80 = 31, the ASCII "1". The pairs from row 0xA1 don't follow this
            // offset and are mapped one by one.
            if (c == 0xA3 && t >= 0xA1 && t <= 0xFE) {
                out.append(static_cast<char>(t - 0x80));
            } else if (c == 0xA1 && t == 0xA1) {
                out.append(' ');
            } else if (c == 0xA1 && t == 0xAB) {
                out.append('~');
            } else if (c == 0xA1 && (t == 0xEE || t == 0xEF)) {
                out.append('*');
            } else {
                out.append(static_cast<char>(c));
                out.append(static_cast<char>(t));
            }
            ++i;
        } else {
            out.append(static_cast<char>(c));
        }
    }
    return out;
}

static bool IsBlank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads the leading integer and ignores what follows it: " 12abc" gives 12, and text without
// leading digits gives 0. ParseCount is the strict counterpart.
int TextToInteger(const Text& raw)
{
    const Text text = FullWidthToAscii(raw);
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end && IsBlank(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Accumulate in 64 bits and wrap to 32 like the platform's conversion
    // of an out-of-range value would not: clamp instead of wrapping.
    qint64 value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        // Once past 2^40 the value is far outside int, so further digits can't change the clamped
        // result, and leaving them out keeps the 64-bit value from overflowing.
        if (value < (qint64(1) << 40))
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Marks out the longest leading number by hand, then converts just that stretch. Trailing text is
// ignored, and text with no digit before or after the point gives 0.
double TextToNumber(const Text& raw)
{
    const Text text = FullWidthToAscii(raw);
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end && IsBlank(static_cast<unsigned char>(*p)))
        ++p;
    const char* s = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    bool any = p > digits;
    if (p < end && *p == '.') {
        const char* frac = ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        any = any || p > frac;
    }
    if (!any)
        return 0.0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        const char* ed = q;
        while (q < end && *q >= '0' && *q <= '9')
            ++q;
        // The exponent is taken only when it has digits; "2e+" reads as 2.
        if (q > ed)
            p = q;
    }
    // from_chars reads the same grammar as strtod but always with "." as the
    // decimal point, whatever the user's locale; it takes no "+".
    if (*s == '+')
        ++s;
    double value = 0.0;
    const auto [ptr, error] = std::from_chars(s, p, value);
    // from_chars leaves `value` untouched in this case, so the result has to be worked out here.
    // For "1e400" the magnitude is 1 + 400 = 401, giving infinity; for "0.001e-400" it is -2 - 400
    // = -402, giving zero.
    if (error == std::errc::result_out_of_range) {
        // Overflow gives infinity and underflow zero, as strtod would: the
        // decimal magnitude tells which.
        const bool negative = *s == '-';
        const char* q = negative ? s + 1 : s;
        long magnitude = 0;
        while (q < p && *q == '0')
            ++q;
        while (q < p && *q >= '0' && *q <= '9') {
            ++magnitude;
            ++q;
        }
        if (q < p && *q == '.') {
            ++q;
            if (magnitude == 0)
                for (; q < p && *q == '0'; ++q)
                    --magnitude;
            while (q < p && *q >= '0' && *q <= '9')
                ++q;
        }
        if (q < p && (*q == 'e' || *q == 'E'))
            magnitude += std::strtol(std::string(q + 1, p).c_str(), nullptr, 10);
        const double far = magnitude > 0 ? HUGE_VAL : 0.0;
        value = negative ? -far : far;
    }
    (void)ptr;
    return value;
}

// Accepts the text only as a whole: an optional sign and digits, with blanks around them. " 12 "
// is valid, while "12a", "1.5" and a lone "+" return before `valid` is set. Trimming comes after
// the conversion so that full-width spaces are cut as well.
CountParse ParseCount(const Text& raw)
{
    CountParse result;
    const Text text = FullWidthToAscii(raw).trimmed();
    if (text.isEmpty())
        return result;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        ++i;
    }
    if (i >= text.size())
        return result;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return result;
        // The largest value that can still grow is just under 9 * 10^17, so the result stays below
        // 9 * 10^18 and fits in 64 bits, also when negated.
        if (value < 900000000000000000LL)
            value = value * 10 + (c - '0');
    }
    result.valid = true;
    result.value = negative ? -value : value;
    return result;
}

Text IntegerToText(qint64 value)
{
    return QByteArray::number(value);
}

// Thirteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3". Large values switch
// to an exponent: 1e15 gives "1e+15". The longest such result is well within the 64 bytes, so the
// error code isn't looked at.
Text NumberToText(double value)
{
    // "%.13g" with "." as the decimal point, whatever the user's locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
    return Text(buffer, result.ptr - buffer);
}

} // namespace xl
