// Fuzz target: splitting and searching never read past the text.
#include "runtime/text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte steers the run: its value modulo 4 gives a separator of 0 to 3 bytes, and
    // shifted right it is also the last argument of the later calls. 0x46 gives a 2-byte
    // separator, then 4 and 17.
    const std::size_t sepLen = data[0] % 4;
    if (size < 1 + sepLen)
        return 0;
    const QByteArray separator(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(sepLen));
    const QByteArray text(reinterpret_cast<const char*>(data + 1 + sepLen), static_cast<qsizetype>(size - 1 - sepLen));
    const xl::TextList items = xl::SplitText(text, separator);
    qsizetype total = 0;
    for (const auto& item : items)
        total += item.size();
    if (total > text.size())
        __builtin_trap();
    (void)xl::SplitTextMax(text, separator, data[0] >> 4);
    const int at = xl::FindText(text, separator, data[0] >> 2);
    // Positions count from 1, so at - 1 is the match's offset.
    if (at > 0 && (at - 1 + separator.size() > text.size() || text.mid(at - 1, separator.size()) != separator))
        __builtin_trap();
    return 0;
}
