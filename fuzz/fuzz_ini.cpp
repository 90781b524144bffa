// Fuzz target: reading and writing INI text of any shape.
#include "runtime/ini.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)xl::IniValueIn(content, "s", "k");
    (void)xl::IniValueIn(content, "\xBD\xB1\xC6\xB7", "100");
    const QByteArray written = xl::IniWithValue(content, "s", "k", "value");
    // What was written reads back.
    if (xl::IniValueIn(written, "s", "k") != "value")
        __builtin_trap();
    return 0;
}
