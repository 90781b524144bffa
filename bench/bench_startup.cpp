// Start-up: from starting the program to its main window shown (offscreen),
// against the same program showing a bare QWidget instead, each started as a
// child process. The child prints when its window showed and its peak memory.
#include "bench/bench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// XINGLAN_PROGRAM wins and is returned unchecked; a wrong path shows up later as a failed run.
// Otherwise the parent of the benchmark's folder is tried before the folder itself. An empty
// result means that no executable was found.
QString ProgramPath()
{
    const QString fromEnv = qEnvironmentVariable("XINGLAN_PROGRAM");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {here.filePath(QStringLiteral("../xinglan-draw")), here.filePath(QStringLiteral("xinglan-draw"))}) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

// The defaults mark a failed run: StartOnce returns them untouched on failure, and callers test
// for ms below 0.
struct Run {
    double ms = -1;
    long peakKb = -1;
};

// The baselines: none (the program), a bare window, a window with one line of text.
enum class Window { Program, Bare, Text };

// Runs the program once in a child process and waits for it to end. The environment passes the
// choice of window and the folder; the time comes from what the child prints.
Run StartOnce(const QString& program, Window window, const QString& runDir)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XINGLAN_QUIT_AFTER_SHOW"), QStringLiteral("1"));
    env.insert(QStringLiteral("XINGLAN_RUN_DIR"), runDir);
    env.insert(QStringLiteral("XINGLAN_DESKTOP_DIR"), runDir);
    if (window == Window::Bare)
        env.insert(QStringLiteral("XINGLAN_BARE_WINDOW"), QStringLiteral("1"));
    if (window == Window::Text)
        env.insert(QStringLiteral("XINGLAN_BARE_WINDOW"), QStringLiteral("text"));
    child.setProcessEnvironment(env);
    // Keeps warnings on the error stream out of the output parsed below.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // Taken before start(), so creating the process counts as part of the start-up.
    const auto start = std::chrono::steady_clock::now();
    child.start(program, {});
    // False also when the program could not be started. A child still running after 60 seconds is
    // killed, then waited for so that it has ended before the QProcess is destroyed.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    // Only the last line counts, so earlier output does no harm. Trimming removes the final line
    // end, which would otherwise leave an empty last line.
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    // The expected line is "shown", the time in nanoseconds and the peak memory in KB, separated
    // by single spaces.
    if (fields.size() < 3 || fields[0] != "shown")
        return {};
    const long long shownNs = fields[1].toLongLong();
    // The child's time is compared with this one directly, so both processes must read the same
    // steady clock.
    const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return {(shownNs - startNs) / 1e6, fields[2].toLong()};
}

// Takes a copy, so the caller's order is kept. Seven values give the fourth smallest; an empty
// list gives -1.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

XL_BENCH("startup")
{
    xl::bench::Figure figure;
    figure.name = "startup";
    const QString program = ProgramPath();
    if (program.isEmpty()) {
        figure.note = "xinglan-draw not found (build it, or set XINGLAN_PROGRAM)";
        return figure;
    }
    const QString runDir = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/startup");
    QDir().mkpath(runDir);
    std::vector<double> full, bare, text;
    long fullPeak = 0, barePeak = 0;
    StartOnce(program, Window::Program, runDir); // warm the file cache
    StartOnce(program, Window::Bare, runDir);
    StartOnce(program, Window::Text, runDir);
    for (int i = 0; i < 7; ++i) { // interleaved, so all see the same machine load
        const Run b = StartOnce(program, Window::Bare, runDir);
        const Run t = StartOnce(program, Window::Text, runDir);
        const Run f = StartOnce(program, Window::Program, runDir);
        // One failed run gives up the whole figure, so the medians never rest on unequal sets of
        // runs.
        if (b.ms < 0 || t.ms < 0 || f.ms < 0) {
            figure.note = "a start-up run failed";
            return figure;
        }
        bare.push_back(b.ms);
        text.push_back(t.ms);
        full.push_back(f.ms);
        // Memory is reported as the highest peak of the seven runs, not as a median.
        barePeak = std::max(barePeak, b.peakKb);
        fullPeak = std::max(fullPeak, f.peakKb);
    }
    figure.medianMs = Median(full);
    const double baseline = Median(bare);
    // The figure's ratio is against the bare window; the one against the text window appears only
    // in the note.
    figure.ratio = baseline > 0 ? figure.medianMs / baseline : 0;
    const double textBaseline = Median(text);
    char note[256];
    // Peaks are divided by 1024 to turn KB into MB: 204800 prints as 200.0.
    std::snprintf(note, sizeof note,
                  "bare window %.1f ms (ratio %.2f); window with a line of Chinese text %.1f ms (ratio %.2f); "
                  "peak memory %.1f MB vs bare window %.1f MB (ratio %.2f)",
                  baseline, figure.ratio, textBaseline, textBaseline > 0 ? figure.medianMs / textBaseline : 0.0,
                  fullPeak / 1024.0, barePeak / 1024.0, barePeak > 0 ? double(fullPeak) / barePeak : 0.0);
    figure.note = note;
    return figure;
}
