// The event's look on the stages at 3840x2160:
//   stage_paint_4k  one full paint of each draw's stage (wheel, grid, number
//                   and name) with the organiser's own background picture, a
//                   logo and a title, against the same stages in the
//                   built-in look in the same run.
//   look_apply      what a look chosen in an open 4K stage's menu costs: the
//                   choice saved, the window taking it (backdrop scaled to
//                   the stage, title, colours, logo) and one full paint;
//                   against that full paint alone.
#include "bench/bench.h"
#include "bench/name_folder.h"
#include "bench/silent_services.h"
#include "data/program_state.h"
#include "grid/grid_draw_window.h"
#include "kit/event_look.h"
#include "kit/stage_look.h"
#include "roster/roster_draw_window.h"
#include "runtime/services.h"
#include "wheel/wheel_draw_window.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using xl::bench::SilentMessages;
using xl::bench::SilentSound;

constexpr QSize k4k(3840, 2160);

// A photograph-like picture (gradients and detail, so JPEG has work to do).
QByteArray Photo(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 160, 90));
    sky.setColorAt(1, QColor::fromHsv((seed * 47 + 40) % 360, 200, 200));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7919 + seed * 104729) % size.width();
        const int y = (i * 6151 + seed * 15485863) % size.height();
        painter.setBrush(QColor::fromHsv((i * 13 + seed) % 360, 120, 230, 90));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(x, y), 20 + i % 90, 20 + i % 60);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return bytes;
}

QByteArray Logo()
{
    QImage image(600, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1e, 0x6f, 0xd9));
    painter.drawRoundedRect(image.rect().adjusted(4, 4, -4, -4), 30, 30);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString WriteBenchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QString::fromStdString(xl::bench::TempFolder()) + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A data folder of 1,000 names, quiet services.
struct LookBench {
    LookBench()
    {
        xl::bench::UseFolderOfThousandNames(QStringLiteral("look"));
        services.messages = &messages;
        services.sound = &sound;
        scope = std::make_unique<xl::ScopedServices>(services);
    }
    ~LookBench()
    {
        scope.reset();
        xl::SetRunDirectory(QString());
    }
    // The organiser's look: a 4K photograph of the organiser's, a logo, a title.
    xl::EventLook Custom(int seed)
    {
        QString error;
        xl::EventLook look;
        look.title = QStringLiteral("星澜科技 2027 年会");
        look.subtitle = QStringLiteral("感恩同行 · 共赴新程");
        look.theme = seed % 2 ? xl::LookTheme::Blue : xl::LookTheme::Gold;
        look.logo =
            xl::TakeLookPicture(WriteBenchFile(QStringLiteral("logo.png"), Logo()), xl::LookPictureRole::Logo, &error);
        look.background = xl::TakeLookPicture(WriteBenchFile(QStringLiteral("photo%1.jpg").arg(seed), Photo(k4k, seed)),
                                              xl::LookPictureRole::Background, &error);
        if (look.logo.isEmpty() || look.background.isEmpty())
            std::fprintf(stderr, "look pictures not taken: %s\n", qPrintable(error));
        return look;
    }
    xl::ProgramState state;
    SilentMessages messages{1}; // declines every question (closing unsaved)
    SilentSound sound;
    xl::Services services;
    std::unique_ptr<xl::ScopedServices> scope;
};

std::unique_ptr<QDialog> OpenStage(xl::ProgramState& state, xl::DrawKind kind)
{
    std::unique_ptr<QDialog> window;
    switch (kind) {
    case xl::DrawKind::Wheel: window = std::make_unique<xl::WheelDrawWindow>(state); break;
    case xl::DrawKind::Grid: window = std::make_unique<xl::GridDrawWindow>(state); break;
    case xl::DrawKind::Roster: window = std::make_unique<xl::RosterDrawWindow>(state); break;
    }
    window->resize(k4k);
    window->show();
    QElapsedTimer opening;
    opening.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && opening.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    (void)window->grab(); // the first paint makes the backdrop for the size
    return window;
}

// A full paint of the draw's stage at 4K, in the look now saved.
double PaintMs(xl::ProgramState& state, xl::DrawKind kind)
{
    std::unique_ptr<QDialog> window = OpenStage(state, kind);
    const double ms = xl::bench::MedianMs([&] { (void)window->grab(); }, 9);
    window->close();
    return ms;
}

const xl::DrawKind kKinds[] = {xl::DrawKind::Wheel, xl::DrawKind::Grid, xl::DrawKind::Roster};
const char* const kKindNames[] = {"wheel", "grid", "roster"};

} // namespace

XL_BENCH("stage_paint_4k")
{
    LookBench bench;
    QString error;
    xl::SaveLook(xl::EventLook{}, &error);
    double classic[3], custom[3];
    for (int i = 0; i < 3; ++i)
        classic[i] = PaintMs(bench.state, kKinds[i]);
    xl::SaveLook(bench.Custom(1), &error);
    for (int i = 0; i < 3; ++i)
        custom[i] = PaintMs(bench.state, kKinds[i]);
    double classicSum = 0, customSum = 0;
    char note[240];
    int at = std::snprintf(note, sizeof note, "own picture, logo and title against the built-in look:");
    for (int i = 0; i < 3; ++i) {
        classicSum += classic[i];
        customSum += custom[i];
        at += std::snprintf(note + at, sizeof note - at, " %s %.1f/%.1f ms (%.2fx)", kKindNames[i], custom[i],
                            classic[i], custom[i] / std::max(0.001, classic[i]));
    }
    return {"stage_paint_4k", customSum, customSum / std::max(0.001, classicSum), note};
}

XL_BENCH("look_apply")
{
    LookBench bench;
    QString error;
    // The event's title and logo; the backdrop is each theme's own.
    xl::EventLook look = bench.Custom(2);
    look.background.clear();
    xl::SaveLook(look, &error);
    std::unique_ptr<QDialog> window = OpenStage(bench.state, xl::DrawKind::Roster);
    const double paint = xl::bench::MedianMs([&] { (void)window->grab(); }, 7);
    // The organiser's choices in the window's menu, one theme after another:
    // saved, taken by the open window, and the stage painted whole.
    QMenu menu;
    QMenu* looks = xl::AddLookMenu(&menu, {});
    const QList<QAction*> entries = looks->actions();
    std::vector<double> applied;
    for (int i = 0; i < 9; ++i) {
        QAction* entry = entries.at(1 + (i + 1) % xl::kLookThemeCount); // 科技蓝, 典雅金, 新春红, ...
        QElapsedTimer clock;
        clock.start();
        entry->trigger();
        (void)window->grab();
        applied.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    if (xl::ShownLook().theme != xl::LookTheme((9) % xl::kLookThemeCount))
        std::fprintf(stderr, "the menu's choice was not saved\n");
    window->close();
    const double first = applied.front();
    std::sort(applied.begin(), applied.end());
    const double ms = applied[applied.size() / 2];
    char note[200];
    std::snprintf(note, sizeof note,
                  "menu choice to the repainted 4K stage, against one full paint; goal under 100 ms, first %.1f ms, "
                  "worst %.1f ms",
                  first, applied.back());
    return {"look_apply", ms, ms / std::max(0.001, paint), note};
}
