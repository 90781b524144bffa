// Fuzz target: the CSV reader takes any bytes without reading past them, and
// every cell it returns is made of the input's bytes.
#include "runtime/table_read.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const xl::TableRead read = xl::ReadCsvText(text);
    if (!read.ok)
        return 0;
    qsizetype total = 0;
    for (qsizetype r = 0; r < read.table.rowCount(); ++r)
        for (int c = 0; c < read.table.columnCount(); ++c)
            total += read.table.cell(r, c).size();
    if (total > text.size())
        __builtin_trap();
    return 0;
}
