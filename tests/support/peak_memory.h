#pragma once
// How much memory a step of a test took at its peak: the process's highest
// resident size since the start, less what it held then. Read from Linux's
// /proc/self/status; the peak is reset through /proc/self/clear_refs.
#include <QFile>

class PeakMemory {
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        baseKb_ = Field("VmRSS:");
    }
    // False where the figures cannot be read (not Linux).
    bool measured() const { return baseKb_ >= 0; }
    qint64 growthMb() const { return (Field("VmHWM:") - baseKb_) / 1024; }

private:
    static qint64 Field(const char* name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }
    qint64 baseKb_ = -1;
};
