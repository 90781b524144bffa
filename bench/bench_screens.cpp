// The operator's console beside a stage on a 1920x1080 projector: one refresh
// of its miniature (console_miniature_1080p), against one full paint of the
// stage; and the roll's ticks per second with the console refreshing at its
// rate (stage_ticks_with_console), against the same stage without it.
#include "bench/bench.h"
#include "bench/name_folder.h"
#include "bench/silent_services.h"
#include "data/paths.h"
#include "data/program_state.h"
#include "kit/stage_console.h"
#include "roster/roster_draw_window.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using xl::bench::SilentMessages;
using xl::bench::SilentSound;

// A number and name draw window of 1,000 names at 1920x1080, and its console
// at 1366x768 (hidden until asked for).
struct Stage {
    Stage()
    {
        xl::bench::UseFolderOfThousandNames(QStringLiteral("screens"));
        services.messages = &messages;
        services.sound = &sound;
        scope = std::make_unique<xl::ScopedServices>(services);
        window = std::make_unique<xl::RosterDrawWindow>(state);
        window->resize(1920, 1080);
        window->show();
        console = new xl::StageConsole(window.get(), {.rolling = [this] { return window->draw().rolling(); }});
        console->resize(1366, 768);
        QApplication::processEvents();
    }
    ~Stage()
    {
        window.reset();
        scope.reset();
        xl::SetRunDirectory(QString());
    }
    // Roll ticks in `ms` of the window's own timers.
    int TicksIn(int ms)
    {
        auto* roll = window->findChild<QTimer*>(QStringLiteral("时钟13"));
        int ticks = 0;
        const auto counting = QObject::connect(roll, &QTimer::timeout, [&] { ++ticks; });
        window->draw().Start(xl::RosterMode::Name);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        window->draw().Stop("1");
        QObject::disconnect(counting);
        return ticks;
    }
    xl::ProgramState state;
    SilentMessages messages;
    SilentSound sound;
    xl::Services services;
    std::unique_ptr<xl::ScopedServices> scope;
    std::unique_ptr<xl::RosterDrawWindow> window;
    xl::StageConsole* console = nullptr;
};

} // namespace

XL_BENCH("console_miniature_1080p")
{
    Stage stage;
    stage.console->show();
    QApplication::processEvents();
    const double base = xl::bench::MedianMs([&] { (void)stage.window->grab(); }, 9);
    const double ms = xl::bench::MedianMs([&] { stage.console->RefreshMiniature(); }, 9);
    char note[160];
    std::snprintf(note, sizeof note, "against a full paint of the stage; every %d ms: %.1f %% of the GUI thread",
                  xl::StageConsole::kRefreshMs, 100.0 * ms / xl::StageConsole::kRefreshMs);
    return {"console_miniature_1080p", ms, ms / base, note};
}

XL_BENCH("stage_ticks_with_console")
{
    Stage stage;
    constexpr int kMs = 1500;
    const int alone = stage.TicksIn(kMs);
    stage.console->show();
    const int beside = stage.TicksIn(kMs);
    char note[160];
    std::snprintf(note, sizeof note, "roll ticks in %d ms: %d with the console refreshing, %d without", kMs, beside,
                  alone);
    return {"stage_ticks_with_console", double(kMs) / std::max(1, beside),
            double(std::max(1, alone)) / std::max(1, beside), note};
}
