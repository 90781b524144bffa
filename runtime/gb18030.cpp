#include "runtime/gb18030.h"

#include <algorithm>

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

} // namespace xl::gb18030
