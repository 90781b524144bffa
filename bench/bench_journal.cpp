// One durable journal line (write + flush + fsync) against keeping the line
// in memory only.
#include "bench/bench.h"
#include "data/paths.h"
#include "journal/journal.h"
#include "runtime/gbk.h"

#include <QDir>
#include <QString>

#include <cstdio>

XL_BENCH("journal_line")
{
    const QString folder = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/journal");
    QDir().mkpath(folder);
    xl::SetRunDirectory(folder);
    const xl::Text line = xl::G("2013年3月24日9时5分7秒 一等奖：笔记本电脑 张三\r\n");
    double ms = 0;
    {
        // The inner scope destroys the journal before the run directory is reset below.
        xl::ResultsJournal journal(xl::DrawKind::Grid);
        constexpr int kLines = 50;
        // Each sample appends 50 lines, so dividing the median by kLines gives the time for one
        // line. With the warm-up and five samples, 300 lines are appended.
        ms = xl::bench::MedianMs([&] {
                 for (int i = 0; i < kLines; ++i)
                     journal.Append(line);
             })
            / kLines;
        journal.Finish();
    }
    xl::SetRunDirectory(QString());
    QString log;
    // Converted once outside the timing, so the baseline measures only the append.
    const QString shown = xl::FromGbk(line);
    constexpr int kAppends = 10000;
    const double base = xl::bench::MedianMs([&] {
                            for (int i = 0; i < kAppends; ++i)
                                log += shown;
                            // Emptied after each sample so that every one starts from an empty
                            // string instead of growing the last.
                            log.clear();
                        })
        / kAppends;
    char note[96];
    std::snprintf(note, sizeof note, "%.3f ms a line (grid tick 16 ms), QString append %.5f ms", ms, base);
    return {"journal_line", ms, ms / base, note};
}
