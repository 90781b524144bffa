// Grid draw figures:
//   grid_tick  one run tick on a 50-cell ring, painted in a real (offscreen)
//              window, against setting a plain label's text and painting it.
//   grid_rate  ticks per second from the real 16 ms timer over 3 s, against
//              the nominal 62.5.
//   grid_rate_4k the same with the window at 3840x2160.
#include "bench/bench.h"

#include "data/program_state.h"
#include "data/paths.h"
#include "grid/grid_draw_window.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <memory>

// The program-wide state these figures draw on.
static xl::ProgramState& BenchState()
{
    static xl::ProgramState state;
    return state;
}

namespace {

class QuietSound final : public xl::SoundOutput {
public:
    void PlayWave(const QString&) override {}
    void PlayMp3(int, const QString&, int) override {}
    void StopSound() override {}
};

class DeclineMessages final : public xl::MessageBoxes {
public:
    int Show(const xl::Text&, int, const xl::Text&) override { return 1; }
    int Ask(const xl::Text&, const xl::TextList&, int, const xl::Text&) override { return 1; }
};

// A program folder with a 50-cell ring (13 across, 12 down) and its prizes.
struct GridBench {
    QuietSound sound;
    DeclineMessages messages;
    std::unique_ptr<xl::ScopedServices> scope;

    GridBench()
    {
        const QString run = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/grid");
        QDir().mkpath(run);
        xl::SetRunDirectory(run);
        xl::EnsureDataFolders();
        xl::WriteFileText(xl::RunPathU8(xl::datafile::kGridConfigFile),
                          xl::G("[横排]\r\n100=13\r\n[竖排]\r\n100=12\r\n"));
        xl::TextList prizes;
        for (int i = 1; i <= 50; ++i)
            prizes.append(xl::G("奖品") + QByteArray::number(i));
        BenchState().gridPrizeList = prizes;
        scope = std::make_unique<xl::ScopedServices>(
            xl::Services{&messages, nullptr, &sound, nullptr, nullptr, nullptr, nullptr});
    }
    ~GridBench() { xl::SetRunDirectory(QString()); }
};

constexpr int kTicksPerSample = 200;

} // namespace

XL_BENCH("grid_tick")
{
    GridBench setup;
    xl::GridDrawWindow window(BenchState());
    window.resize(1366, 768);
    window.show();
    QApplication::processEvents();

    const double tickMs = xl::bench::MedianMs([&] {
                              for (int i = 0; i < kTicksPerSample; ++i) {
                                  window.draw().Tick();
                                  QApplication::processEvents(); // the repaint of the two frames and the label
                              }
                          })
        / kTicksPerSample;

    // The baseline: a plain label in a plain window of the same size.
    QWidget plain;
    plain.resize(1366, 768);
    auto* label = new QLabel(&plain);
    label->setGeometry(459, 280, 448, 48);
    plain.show();
    QApplication::processEvents();
    int n = 0;
    const double labelMs = xl::bench::MedianMs([&] {
                               for (int i = 0; i < kTicksPerSample; ++i) {
                                   label->setText(QString::number(++n));
                                   QApplication::processEvents();
                               }
                           })
        / kTicksPerSample;

    xl::bench::Figure f;
    f.medianMs = tickMs;
    f.ratio = labelMs > 0 ? tickMs / labelMs : 0;
    f.note = "vs one label text " + std::to_string(labelMs) + " ms; goal under 1 ms";
    return f;
}

// Ticks per second of the real timer with the window painting at `size`.
static xl::bench::Figure GridRate(QSize size)
{
    GridBench setup;
    xl::GridDrawWindow window(BenchState());
    window.resize(size);
    window.show();
    QApplication::processEvents();

    int ticks = 0;
    QObject::connect(window.timer(), &QTimer::timeout, [&ticks] { ++ticks; });
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    clock.start();
    window.Start();
    loop.exec();
    window.timer()->stop();
    const double seconds = clock.elapsed() / 1000.0;
    const double rate = ticks / seconds;

    xl::bench::Figure f;
    f.medianMs = 1000.0 / (rate > 0 ? rate : 1);
    f.ratio = rate / 62.5;
    f.note = std::to_string(rate) + " ticks/s against 62.5; goal at least 0.9";
    return f;
}

XL_BENCH("grid_rate")
{
    return GridRate(QSize(1366, 768));
}

// The same on a 4K wall: frames, cells and backdrop drawn 2.8 times as large.
XL_BENCH("grid_rate_4k")
{
    return GridRate(QSize(3840, 2160));
}
