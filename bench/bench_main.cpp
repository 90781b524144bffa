/*
 * Runs the registered benchmarks, optionally filtered by the first argument, inside a Qt
 * application.
 */
#include "bench/bench.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const char* only = argc > 1 ? argv[1] : nullptr;
    return xl::bench::RunAll(only);
}
