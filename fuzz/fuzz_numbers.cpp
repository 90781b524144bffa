// Fuzz target: number conversions accept any bytes.
#include "runtime/text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)xl::TextToInteger(text);
    (void)xl::TextToNumber(text);
    (void)xl::ParseCount(text);
    // Folding wide forms to ASCII may shorten the text or keep its length; a result longer than
    // the input traps, which the fuzzer reports.
    const QByteArray ascii = xl::FullWidthToAscii(text);
    if (ascii.size() > text.size())
        __builtin_trap();
    return 0;
}
