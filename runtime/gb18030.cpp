#include "runtime/gb18030.h"

#include <algorithm>
#include <cstring>

namespace xl::gb18030 {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char kUnencodable = 0x1A; // what a lone surrogate writes as
// The room the bytes of a text may keep beyond their size; a large text gives
// the rest back.
constexpr qsizetype kSlack = 4096;

bool IsLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsDigit(unsigned char c)
{
    return c >= 0x30 && c <= 0x39;
}

// The BMP character of a four-byte index below the supplementary area, or
// U+FFFD when it has none.
char16_t FromLinear(std::uint32_t linear)
{
    const FourByteRun* end = kDecodeRuns + kDecodeRunsCount;
    const FourByteRun* run =
        std::upper_bound(kDecodeRuns, end, linear, [](std::uint32_t l, const FourByteRun& r) { return l < r.linear; });
    if (run == kDecodeRuns)
        return kReplacement;
    --run;
    if (linear - run->linear >= run->count)
        return kReplacement;
    return char16_t(run->codePoint + (linear - run->linear));
}

// The four-byte index of a BMP character that has no one- or two-byte code.
std::uint32_t ToLinear(char16_t c)
{
    const FourByteRun* end = kEncodeRuns + kEncodeRunsCount;
    const FourByteRun* run =
        std::upper_bound(kEncodeRuns, end, c, [](char16_t u, const FourByteRun& r) { return u < r.codePoint; });
    // Every BMP character has a code (the generator checks), so the run is there.
    --run;
    return run->linear + (c - run->codePoint);
}


} // namespace

QString Decode(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    char16_t* const start = o;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *o++ = c;
            ++i;
            continue;
        }
        if (!IsLead(c)) { // 0x80, 0xFF
            *o++ = kReplacement;
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break; // cut off by the end
        const unsigned char t = p[i + 1];
        if (t >= 0x40 && t <= 0xFE && t != 0x7F) {
            *o++ = kTwoByteToUnicode[(c - 0x81) * kTrails + (t - 0x40)];
            i += 2;
            continue;
        }
        if (!IsDigit(t)) {
            // The bad byte goes with the lead unless it can stand on its own.
            *o++ = kReplacement;
            i += t == 0xFF ? 2 : 1;
            continue;
        }
        if (i + 2 >= n)
            break;
        if (!IsLead(p[i + 2])) {
            *o++ = kReplacement;
            ++i;
            continue;
        }
        if (i + 3 >= n)
            break;
        if (!IsDigit(p[i + 3])) {
            *o++ = kReplacement;
            ++i;
            continue;
        }
        const std::uint32_t linear =
            ((std::uint32_t(c - 0x81) * 10 + (t - 0x30)) * 126 + (p[i + 2] - 0x81)) * 10 + (p[i + 3] - 0x30);
        i += 4;
        if (linear < kSupplementaryLinear) {
            *o++ = FromLinear(linear);
        } else if (linear - kSupplementaryLinear < 0x100000) {
            const char32_t cp = 0x10000 + (linear - kSupplementaryLinear);
            *o++ = QChar::highSurrogate(cp);
            *o++ = QChar::lowSurrogate(cp);
        } else {
            *o++ = kReplacement;
        }
    }
    // The string keeps room for one unit per byte, no more than a Latin-1
    // reading would take; giving it back costs more than the decoding.
    out.truncate(o - start);
    return out;
}

QByteArray Encode(QStringView text)
{
    const qsizetype n = text.size();
    // At most four bytes for each UTF-16 unit.
    QByteArray out(n * 4, Qt::Uninitialized);
    char* o = out.data();
    char* const start = o;
    const char16_t* u = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            *o++ = char(c);
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n)
                break; // waits for a low surrogate that never comes
            const char16_t low = u[i + 1];
            if (!QChar::isLowSurrogate(low)) {
                *o++ = kUnencodable;
                continue;
            }
            o = PutFourByteCode(o, kSupplementaryLinear + (QChar::surrogateToUcs4(c, low) - 0x10000));
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            *o++ = kUnencodable;
        } else if (const std::uint16_t code = kUnicodeToCode[c]) {
            *o++ = char(code >> 8);
            *o++ = char(code & 0xFF);
        } else {
            o = PutFourByteCode(o, ToLinear(c));
        }
    }
    out.truncate(o - start);
    if (out.capacity() - out.size() > kSlack)
        out.squeeze();
    return out;
}

bool FromUtf8(QByteArrayView utf8, QByteArray& gb)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    // A GB18030 code takes at most twice the bytes of its UTF-8 sequence
    // (two-byte sequences with a four-byte code).
    QByteArray out(utf8.size() * 2, Qt::Uninitialized);
    char* o = out.data();
    char* const start = o;
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        // ASCII eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            if (w & 0x8080808080808080ull)
                break;
            std::memcpy(o, &w, sizeof w);
            o += 8;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            *o++ = char(c);
            ++p;
            continue;
        }
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            if (end - p < 2 || !continuation(p[1]))
                return false;
            cp = char32_t(c & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // No overlong form (E0 below A0), no surrogate (ED above 9F).
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = c == 0xED ? 0x9F : 0xBF;
            if (end - p < 3 || p[1] < low || p[1] > high || !continuation(p[2]))
                return false;
            cp = char32_t(c & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // No overlong form (F0 below 90), nothing beyond U+10FFFF (F4 above 8F).
            const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
            if (end - p < 4 || p[1] < low || p[1] > high || !continuation(p[2]) || !continuation(p[3]))
                return false;
            cp = char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
            p += 4;
        } else {
            return false;
        }
        if (cp >= 0x10000) {
            o = PutFourByteCode(o, kSupplementaryLinear + (cp - 0x10000));
        } else if (const std::uint16_t code = kUnicodeToCode[cp]) {
            *o++ = char(code >> 8);
            *o++ = char(code & 0xFF);
        } else {
            o = PutFourByteCode(o, ToLinear(char16_t(cp)));
        }
    }
    out.truncate(o - start);
    if (out.capacity() - out.size() > kSlack)
        out.squeeze();
    gb = std::move(out);
    return true;
}

} // namespace xl::gb18030
