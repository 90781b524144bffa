#include "runtime/text.h"

#include <algorithm>
#include <bit>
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

namespace {

// Eight bytes at a time: the high bit of each byte of the result is set
// exactly where the byte of `w` is zero.
constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr bool kWordScan = std::endian::native == std::endian::little;

inline quint64 ZeroBytes(quint64 w)
{
    return ~(((w & kLow7) + kLow7) | w | kLow7);
}

inline quint64 Load(const char* p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The first byte from p that is a or b; `end` when there is none.
const char* FindEither(const char* p, const char* end, char a, char b)
{
    if constexpr (kWordScan) {
        const quint64 wa = kOnes * static_cast<unsigned char>(a);
        const quint64 wb = kOnes * static_cast<unsigned char>(b);
        while (end - p >= 8) {
            const quint64 w = Load(p);
            if (const quint64 hit = ZeroBytes(w ^ wa) | ZeroBytes(w ^ wb))
                return p + (std::countr_zero(hit) >> 3);
            p += 8;
        }
    }
    for (; p < end; ++p)
        if (*p == a || *p == b)
            return p;
    return end;
}

// How often byte c occurs in [p, end).
qsizetype CountByte(const char* p, const char* end, char c)
{
    qsizetype found = 0;
    if constexpr (kWordScan) {
        // Each byte lane counts its hits, up to 255 words at a time; the
        // lanes are then summed in 16-bit pairs.
        const quint64 wc = kOnes * static_cast<unsigned char>(c);
        constexpr quint64 kPairs = 0x00FF00FF00FF00FFull;
        while (end - p >= 8) {
            quint64 lanes = 0;
            for (int k = 0; k < 255 && end - p >= 8; ++k, p += 8)
                lanes += ZeroBytes(Load(p) ^ wc) >> 7;
            const quint64 pairs = (lanes & kPairs) + ((lanes >> 8) & kPairs);
            found += qsizetype((pairs * 0x0001000100010001ull) >> 48);
        }
    }
    for (; p < end; ++p)
        found += *p == c;
    return found;
}

// Room for the entries of a long text, counted instead of grown into, so
// that the table holds no slack.
void ReserveFor(QList<TextList::Span>& spans, const char* p, const char* end, char separator, qsizetype maxCount)
{
    if (end - p < 4096)
        return;
    spans.reserve(std::min<qsizetype>(CountByte(p, end, separator) + 1, maxCount));
}

// Whether position p (after `from`, a character start) starts a character:
// the bytes of 0x80 or more right before it pair up. The byte before such a
// run ends a character (a one-byte one, or the trail of a pair), so the run
// starts one.
bool AtCharacterStart(const char* from, const char* p)
{
    const char* q = p;
    while (q > from && static_cast<unsigned char>(q[-1]) >= 0x80)
        --q;
    return ((p - q) & 1) == 0;
}

} // namespace

TextList SplitTextMax(Text text, const Text& separator, int maxCount)
{
    TextList::Ranges ranges;
    if (maxCount < 0)
        maxCount = 0;
    const qsizetype n = text.size();
    if (n == 0 || maxCount == 0)
        return {};
    if (separator.isEmpty()) {
        ranges.spans.append({0, quint32(n)});
        ranges.bytes = std::move(text);
        return TextList::FromRanges(std::move(ranges));
    }
    const char* data = text.constData();
    const char* const end = data + n;
    const qsizetype m = separator.size();
    const char first = separator[0];
    QList<TextList::Span>& spans = ranges.spans;
    const auto cutAt = [&](qsizetype from, qsizetype to) { spans.append({quint32(from), quint32(to - from)}); };
    qsizetype cut = 0;
    if (static_cast<unsigned char>(first) < 0x80) {
        // Jump from one candidate byte to the next; a candidate counts only
        // at a character start.
        ReserveFor(spans, data, end, first, maxCount);
        const char* p = data;
        for (;;) {
            p = FindEither(p, end, first, first);
            if (p == end)
                break;
            if (end - p >= m && AtCharacterStart(data + cut, p)
                && std::memcmp(p, separator.constData(), static_cast<size_t>(m)) == 0) {
                cutAt(cut, p - data);
                p += m;
                cut = p - data;
                if (spans.size() >= maxCount)
                    return TextList::FromRanges({std::move(text), std::move(spans)});
                continue;
            }
            ++p;
        }
    } else {
        // A separator that begins with a lead byte: walk character by character.
        qsizetype i = 0;
        while (i < n) {
            if (data[i] == first && i + m <= n
                && std::memcmp(data + i, separator.constData(), static_cast<size_t>(m)) == 0) {
                cutAt(cut, i);
                i += m;
                cut = i;
                if (spans.size() >= maxCount)
                    return TextList::FromRanges({std::move(text), std::move(spans)});
                continue;
            }
            i += IsLeadByte(static_cast<unsigned char>(data[i])) ? 2 : 1;
        }
    }
    if (cut < n)
        cutAt(cut, n);
    ranges.bytes = std::move(text);
    return TextList::FromRanges(std::move(ranges));
}

TextList SplitText(Text text, const Text& separator)
{
    return SplitTextMax(std::move(text), separator, std::numeric_limits<int>::max());
}

TextList::Ranges FindLines(Text text)
{
    TextList::Ranges ranges;
    const char* data = text.constData();
    const qsizetype n = text.size();
    const char* const end = data + n;
    ReserveFor(ranges.spans, data, end, '\n', std::numeric_limits<qsizetype>::max());
    qsizetype start = 0;
    const char* p = data;
    for (;;) {
        p = FindEither(p, end, '\n', '\r');
        if (p == end)
            break;
        ranges.spans.append({quint32(start), quint32(p - data - start)});
        p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        start = p - data;
    }
    if (start < n)
        ranges.spans.append({quint32(start), quint32(n - start)});
    ranges.bytes = std::move(text);
    return ranges;
}

TextList SplitLines(Text text)
{
    return TextList::FromRanges(FindLines(std::move(text)));
}

void RemoveBlankEntries(TextList& list)
{
    list.removeIfBytes([](QByteArrayView entry) {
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
