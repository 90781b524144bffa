#pragma once
// The program's own GB18030 converter: the same on every system, whether or
// not its Qt has a GB18030 codec. The tables are made at build time
// (tools/gb18030gen.cpp) from the build machine's converter, and the
// conversion treats bad input as that converter does: a byte that starts no
// character, or a code without a character, reads as U+FFFD; a character cut
// off by the end of the bytes is left out; a lone surrogate writes as 0x1A,
// or nothing at the very end.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace xl::gb18030 {

QString Decode(QByteArrayView bytes);
QByteArray Encode(QStringView text);
// UTF-8 straight to GB18030, without a QString between: the bytes
// Encode(QStringDecoder(Utf8, Stateless).decode(utf8)) gives, in one pass
// (a mark at the start is a character here: the caller drops it). False,
// and `gb` untouched, when the bytes are not valid UTF-8 (a byte that starts
// no sequence, an overlong form, a surrogate, beyond U+10FFFF, a sequence
// cut off by the end).
bool FromUtf8(QByteArrayView utf8, QByteArray& gb);

// The tables. A two-byte code lead, trail (lead 0x81..0xFE, trail
// 0x40..0xFE but 0x7F) is kTwoByteToUnicode[(lead - 0x81) * kTrails + trail - 0x40].
inline constexpr int kTrails = 0xFE - 0x40 + 1;
inline constexpr std::size_t kTwoByteTableSize = std::size_t(0xFE - 0x81 + 1) * kTrails;
extern const std::uint16_t kTwoByteToUnicode[kTwoByteTableSize];
// The code of a BMP character: the character itself below 0x80, lead << 8 |
// trail for a two-byte code, 0 for a four-byte one (found in kEncodeRuns).
extern const std::uint16_t kUnicodeToCode[0x10000];
// Four-byte codes of the BMP, by their linear index ((b1 - 0x81) * 12600 +
// (b2 - 0x30) * 1260 + (b3 - 0x81) * 10 + b4 - 0x30): `count` characters from
// `codePoint` have the indexes from `linear` on. kDecodeRuns is ordered by
// index, kEncodeRuns by character.
struct FourByteRun {
    std::uint16_t codePoint;
    std::uint32_t linear;
    std::uint16_t count;
};
extern const FourByteRun kDecodeRuns[];
extern const std::size_t kDecodeRunsCount;
extern const FourByteRun kEncodeRuns[];
extern const std::size_t kEncodeRunsCount;
// The supplementary planes follow in order: U+10000 is index 189000 (90 30 81 30).
inline constexpr std::uint32_t kSupplementaryLinear = 189000;

// Writes the four bytes of the code with linear index `linear` at `out`;
// returns the end of what it wrote.
inline char* PutFourByteCode(char* out, std::uint32_t linear)
{
    out[3] = char(0x30 + linear % 10);
    linear /= 10;
    out[2] = char(0x81 + linear % 126);
    linear /= 126;
    out[1] = char(0x30 + linear % 10);
    out[0] = char(0x81 + linear / 10);
    return out + 4;
}

} // namespace xl::gb18030
