// The wheel's per-tick costs: one canvas quarter turn against a plain copy of
// the same bytes, and the pointer ring's real step rate, at 1366x768, 1920x1080
// (ring_rate_1080p) and 3840x2160 (ring_rate_4k), against the rate of a bare
// ring of the same timers that paints nothing, measured in the same run.
#include "bench/bench.h"
#include "bench/silent_services.h"

#include "data/paths.h"
#include "data/program_state.h"
#include "runtime/services.h"
#include "wheel/wheel_draw_window.h"
#include "wheel/wheel_draw.h"
#include "kit/draw_timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <functional>

// The program-wide state these figures draw on.
static xl::ProgramState& BenchState()
{
    static xl::ProgramState state;
    return state;
}

namespace {

using xl::bench::SilentSound;

QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    return image;
}

} // namespace

XL_BENCH("quarter_turn")
{
    xl::WheelCanvas canvas;
    canvas.Resize({500, 500});
    canvas.SetBackgroundImage(Pattern(500, 500));
    const QImage picture = canvas.ToImage();
    volatile uchar sink = 0;
    const double copyMs = xl::bench::MedianMs(
        [&] {
            const QImage copy = picture.copy();
            sink = sink + copy.constBits()[copy.sizeInBytes() / 2];
        },
        41);
    const double turnMs = xl::bench::MedianMs([&] { xl::QuarterTurn(canvas); }, 41);
    char note[96];
    std::snprintf(note, sizeof note, "copy %.3f ms; period 20 ms", copyMs);
    return {"quarter_turn", turnMs, copyMs > 0 ? turnMs / copyMs : 0, note};
}

constexpr int kRunMs = 3000;

// The steps per second of the engine's ring on the real timers, with nothing
// painted: what the timers alone allow (nominally 50).
static double BareRingRate()
{
    static const double rate = [] {
        SilentSound sound;
        xl::ScopedServices quiet(xl::Services{nullptr, nullptr, &sound, nullptr, nullptr, nullptr, nullptr});
        // The engine on the window's timers, its view counting the steps.
        struct Counting final : xl::WheelView {
            int steps = 0;
            void ShowPointer(const char*) override { ++steps; }
        };
        xl::ProgramState state;
        xl::DrawTimers timers;
        Counting view;
        xl::WheelDraw engine(state, &view);
        timers.Run(&engine);
        engine.Open();
        engine.stopTimeSource = [] { return kRunMs; };
        engine.AnnounceTick();
        engine.StartSpin();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (engine.phase() == xl::WheelPhase::Idle)
                loop.quit();
        });
        poll.start(5);
        QElapsedTimer clock;
        clock.start();
        view.steps = 0;
        engine.WindUpEndTick();
        loop.exec();
        timers.Pause();
        return view.steps * 1000.0 / double(clock.elapsed());
    }();
    return rate;
}

// The pointer ring's step rate with the window painting at `size`.
static xl::bench::Figure RingRate(const char* name, QSize size)
{
    const double bare = BareRingRate();
    // The real window, its real timers, painting as it would on screen.
    SilentSound sound;
    xl::bench::SilentMessages messages(1); // declines every question
    xl::ScopedServices quiet(xl::Services{&messages, nullptr, &sound, nullptr, nullptr, nullptr, nullptr});
    xl::SetRunDirectory(QString::fromStdString(xl::bench::TempFolder()));
    xl::WheelDrawWindow window(BenchState());
    window.resize(size);
    window.show();
    // The window's first paint (its backdrop made for the size) belongs to
    // opening it, not to the ring: wait until the window is exposed and
    // painted, as it is on screen before anyone presses a key.
    QElapsedTimer opening;
    opening.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && opening.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    window.repaint();
    QCoreApplication::processEvents();
    xl::WheelDraw& engine = window.draw();
    engine.stopTimeSource = [] { return kRunMs; };
    engine.AnnounceTick();
    engine.StartSpin();

    int steps = 0;
    for (int i = 0; i < 8; ++i) {
        auto* timer = window.findChild<QTimer*>(QString::fromUtf8(xl::WheelTimerName(static_cast<xl::WheelTimer>(i))));
        QObject::connect(timer, &QTimer::timeout, [&steps] { ++steps; });
    }
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (engine.phase() == xl::WheelPhase::Idle)
            loop.quit();
    });
    poll.start(5);
    clock.start();
    engine.WindUpEndTick();
    loop.exec();
    const double elapsedMs = double(clock.elapsed());
    const double rate = steps * 1000.0 / elapsedMs;
    char note[160];
    std::snprintf(note, sizeof note, "%d steps in %.0f ms = %.1f/s; bare timers %.1f/s; nominal 50/s (%.2f)", steps,
                  elapsedMs, rate, bare, rate / 50.0);
    window.close();
    xl::SetRunDirectory(QString());
    return {name, steps > 0 ? elapsedMs / steps : 0, bare > 0 ? rate / bare : 0, note};
}

XL_BENCH("ring_rate")
{
    return RingRate("ring_rate", QSize(1366, 768));
}

// The common projector.
XL_BENCH("ring_rate_1080p")
{
    return RingRate("ring_rate_1080p", QSize(1920, 1080));
}

// The same on a 4K wall: the pointer, wheel and backdrop drawn 2.8 times as large.
XL_BENCH("ring_rate_4k")
{
    return RingRate("ring_rate_4k", QSize(3840, 2160));
}
