// The rolling names on the sphere of a 3840x2160 stage in the event's look:
// frames painted a second while a name draw rolls with 1,000 names on the
// sphere (sphere_rate_4k) and 10,000 on the wall (sphere_rate_4k_10k),
// against a bare timer of the same 16 ms period in the same run.
#include "bench/bench.h"
#include "bench/name_folder.h"
#include "bench/silent_services.h"
#include "data/program_state.h"
#include "kit/event_look.h"
#include "kit/name_sphere_stage.h"
#include "roster/roster_draw_window.h"
#include "roster/roster_sphere.h"
#include "runtime/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kMeasureMs = 3000;

// The event loop for `ms`, as the program runs it.
void Run(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Ticks of a bare 16 ms timer in `ms`: the most frames the stage could paint.
int BareTicks(int ms)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(16);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    Run(ms);
    return ticks;
}

xl::bench::Figure SphereRate(const char* name, int count, double goal)
{
    xl::bench::UseFolderOfNames(QString::fromLatin1(name), count);
    xl::bench::SilentMessages messages;
    xl::bench::SilentSound sound;
    xl::Services services;
    services.messages = &messages;
    services.sound = &sound;
    xl::ScopedServices scope(services);
    xl::EventLook look;
    look.title = QStringLiteral("星澜科技 2027 年会");
    look.theme = xl::LookTheme::Blue;
    QString error;
    xl::SaveLook(look, &error);
    xl::ProgramState state;
    // The bare timer first, in the same run, before the stage exists.
    const int bare = BareTicks(kMeasureMs);
    double fps = 0;
    double paintMs = 0;
    bool wall = false;
    {
        xl::RosterDrawWindow window(state);
        window.resize(3840, 2160);
        window.show();
        QApplication::processEvents();
        const xl::NameSphereStage* stage = window.sphere()->stage();
        window.draw().Start(xl::RosterMode::Name);
        Run(600); // every card on show drawn once
        const qint64 before = stage->frames();
        Run(kMeasureMs);
        fps = (stage->frames() - before) * 1000.0 / kMeasureMs;
        wall = stage->onWall();
        // One frame's paint of the stage where the crowd is, backdrop included.
        auto* shown = const_cast<xl::NameSphereStage*>(stage);
        paintMs = xl::bench::MedianMs([&] { shown->repaint(shown->lastPainted().toAlignedRect()); }, 15);
        window.draw().Stop("1");
        xl::SaveLook(xl::EventLook(), &error);
    }
    xl::SetRunDirectory(QString());
    const double bareRate = bare * 1000.0 / kMeasureMs;
    const double ratio = fps / bareRate;
    char note[240];
    std::snprintf(
        note, sizeof note,
        "%d names on the %s: %.1f frames/s, bare timer %.1f/s, one frame painted in %.1f ms; goal >= %.2f: %s", count,
        wall ? "wall" : "sphere", fps, bareRate, paintMs, goal, ratio >= goal ? "met" : "MISSED");
    return {name, fps > 0 ? 1000.0 / fps : 0, ratio, note};
}

} // namespace

XL_BENCH("sphere_rate_4k")
{
    return SphereRate("sphere_rate_4k", 1000, 0.95);
}

XL_BENCH("sphere_rate_4k_10k")
{
    return SphereRate("sphere_rate_4k_10k", 10000, 0.90);
}
