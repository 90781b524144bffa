#include "runtime/working_set.h"

#include <QFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace xl {

void TrimWorkingSet()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

namespace {

// A figure of Linux's /proc/self/status, in KB.
long StatusFieldKb(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const qsizetype length = qsizetype(qstrlen(name));
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(length).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

long PeakMemoryKb()
{
    return StatusFieldKb("VmHWM:");
}

long ResidentMemoryKb()
{
    return StatusFieldKb("VmRSS:");
}

void ResetPeakMemory()
{
    // Linux: "5" resets the peak resident size to the present one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace xl
