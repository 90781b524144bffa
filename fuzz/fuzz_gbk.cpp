// Fuzz target: GBK and UTF-8 conversions of any bytes.
#include "runtime/gbk.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = xl::FromGbk(bytes);
    (void)xl::ToGbk(text);
    if (xl::LooksLikeUtf8(bytes)) {
        // Valid UTF-8 must decode without replacement characters.
        if (QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter) && !bytes.contains("\xEF\xBF\xBD"))
            __builtin_trap();
    }
    (void)xl::Utf8ToGbk(bytes);
    // Reading as a text file: the result never holds a zero byte, and a file
    // that is not UTF-8 comes back byte for byte.
    const xl::Text read = xl::DecodeTextFile(bytes);
    if (read.contains('\0'))
        __builtin_trap();
    const QByteArray upToZero = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    if (xl::DetectTextEncoding(upToZero) == xl::TextEncoding::Gb18030 && read != upToZero)
        __builtin_trap();
    return 0;
}
