// The reveal at a stop, on a 3840x2160 stage: the confetti's frame rate over
// a card of 45 winners against a bare timer at the same period in the same
// run (reveal_rate_4k); from the stop to the card painted with 100 photos
// read ahead, against the same card with placeholders (reveal_latency_4k);
// and the roll's ticks while 5,000 photos are read on the worker, against
// the roll alone (photos_prefetch_5000).
#include "bench/bench.h"
#include "bench/name_folder.h"
#include "bench/silent_services.h"
#include "data/people.h"
#include "kit/winner_card.h"
#include "kit/winner_photos.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using xl::bench::SilentMessages;
using xl::bench::SilentSound;

std::string Goal(const char* what, bool met)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "goal %s: %s", what, met ? "met" : "MISSED");
    return buf;
}

QString NameOf(int i)
{
    static const QStringList surnames{QStringLiteral("王"), QStringLiteral("欧阳"), QStringLiteral("李"),
                                      QStringLiteral("张"), QStringLiteral("司马"), QStringLiteral("陈")};
    return surnames[i % surnames.size()] + QChar(u'一' + i % 40) + QChar(u'明' + i / 40 % 7);
}

// `count` winners with a department each; with `photos`, winner i has
// "<1000+i>.jpg" of the folder.
xl::CardContent Card(int count, bool photos)
{
    xl::CardContent content;
    content.headline = QStringLiteral("恭喜中奖！");
    content.level = QStringLiteral("一等奖");
    content.prize = QStringLiteral("华为 MatePad 平板");
    content.prizePicture = QImage(600, 400, QImage::Format_RGB32);
    content.prizePicture.fill(QColor(40, 90, 200));
    for (int i = 0; i < count; ++i) {
        xl::CardWinner winner;
        winner.name = NameOf(i);
        winner.group = QStringLiteral("研发中心");
        winner.portrait = true;
        if (photos)
            winner.photo = QString::number(1000 + i) + QStringLiteral(".jpg");
        content.winners << winner;
    }
    return content;
}

// A folder of `count` photos "<1000+i>.jpg" (a camera's 4:3, a face-like
// gradient so the encoder does real work), and the people they belong to.
QList<xl::Person> PhotoFolder(const QString& folder, int count, QSize size)
{
    QDir().mkpath(folder);
    QList<xl::Person> people;
    QImage photo(size, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        const QString number = QString::number(1000 + i);
        if (!QFile::exists(folder + QLatin1Char('/') + number + QStringLiteral(".jpg"))) {
            QPainter p(&photo);
            QLinearGradient shade(0, 0, size.width(), size.height());
            shade.setColorAt(0, QColor::fromHsv(i * 37 % 360, 120, 230));
            shade.setColorAt(1, QColor::fromHsv(i * 53 % 360, 200, 90));
            p.fillRect(photo.rect(), shade);
            p.setBrush(QColor(240, 200, 170));
            p.drawEllipse(QRect(size.width() / 3, size.height() / 5, size.width() / 3, size.height() / 2));
            p.end();
            photo.save(folder + QLatin1Char('/') + number + QStringLiteral(".jpg"), "JPEG", 85);
        }
        people.append({xl::ToGbk(NameOf(i)), xl::ToGbk(number), xl::G("研发中心")});
    }
    return people;
}

} // namespace

// The confetti over a card of 45 winners on a 3840x2160 stage: frames
// painted in 2 s, against the ticks of a bare timer of the same period.
XL_BENCH("reveal_rate_4k")
{
    QWidget stage;
    stage.setAttribute(Qt::WA_OpaquePaintEvent);
    stage.setStyleSheet(QStringLiteral("background: #400808;"));
    stage.resize(3840, 2160);
    xl::WinnerCard card(&stage);
    stage.show();
    QApplication::processEvents();
    card.Show(Card(45, false));
    card.repaint(); // the card itself, once
    constexpr int kMs = 2000;
    auto run = [](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    // The bare timer.
    int ticks = 0;
    {
        QTimer bare;
        bare.setTimerType(Qt::PreciseTimer);
        bare.setInterval(xl::WinnerCard::kFrameMs);
        QObject::connect(&bare, &QTimer::timeout, [&] { ++ticks; });
        bare.start();
        run(kMs);
    }
    // The confetti: every frame painted.
    struct Counter : QObject {
        int frames = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            frames += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    card.installEventFilter(&counter);
    card.Celebrate();
    run(kMs);
    const int frames = counter.frames;
    const int pieces = card.confetti().alive();
    card.removeEventFilter(&counter);
    // One frame painted whole, while the pieces fly.
    card.Celebrate();
    for (int i = 0; i < 30; ++i)
        card.ConfettiStep(1.0 / 60);
    const double frameMs = xl::bench::MedianMs([&] { card.repaint(); }, 15);
    const double ratio = double(frames) / std::max(1, ticks);
    char note[200];
    std::snprintf(note, sizeof note, "%d frames in %d ms (%.1f/s) against %d bare ticks; %d pieces; %s", frames, kMs,
                  frames * 1000.0 / kMs, ticks, pieces, Goal(">= 0.95", ratio >= 0.95).c_str());
    return {"reveal_rate_4k", frameMs, ratio, note};
}

// From the stop to the card painted on a 3840x2160 stage, 100 winners with
// their photos read ahead; against the same card with placeholders.
XL_BENCH("reveal_latency_4k")
{
    const QString folder = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/photos100");
    const QList<xl::Person> people = PhotoFolder(folder, 100, QSize(1200, 900));
    QWidget stage;
    stage.resize(3840, 2160);
    xl::WinnerCard card(&stage);
    xl::WinnerPhotos photos;
    photos.Open(people, 972, folder);
    photos.WaitUntilRead();
    card.SetPhotos(&photos);
    stage.show();
    QApplication::processEvents();
    auto reveal = [&](const xl::CardContent& content) {
        return xl::bench::MedianMs(
            [&] {
                card.Dismiss();
                card.Show(content);
                card.Celebrate();
                card.repaint();
            },
            9);
    };
    const double base = reveal(Card(100, false));
    const double ms = reveal(Card(100, true));
    char note[160];
    std::snprintf(note, sizeof note, "against %.1f ms with placeholders; photos at %d px; %s", base, photos.side(),
                  Goal("< 50 ms", ms < 50).c_str());
    return {"reveal_latency_4k", ms, ms / base, note};
}

// The name roll's ticks in 1.5 s while the worker reads 5,000 photos, against
// the roll alone and against its nominal pace.
XL_BENCH("photos_prefetch_5000")
{
    const QString photoFolder = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/photos5000");
    const QList<xl::Person> people = PhotoFolder(photoFolder, 5000, QSize(640, 480));
    xl::bench::UseFolderOfThousandNames(QStringLiteral("prefetch"));
    SilentMessages messages;
    SilentSound sound;
    xl::Services services;
    services.messages = &messages;
    services.sound = &sound;
    xl::ScopedServices scope(services);
    xl::ProgramState state;
    int alone = 0;
    int beside = 0;
    double readMs = 0;
    constexpr int kMs = 1500;
    {
        xl::RosterDrawWindow window(state);
        window.resize(1920, 1080);
        window.show();
        QApplication::processEvents();
        auto ticksIn = [&](int ms) {
            auto* roll = window.findChild<QTimer*>(QStringLiteral("时钟13"));
            int ticks = 0;
            const auto counting = QObject::connect(roll, &QTimer::timeout, [&] { ++ticks; });
            window.draw().Start(xl::RosterMode::Name);
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < ms)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            window.draw().Stop("1");
            QObject::disconnect(counting);
            QApplication::processEvents();
            return ticks;
        };
        alone = ticksIn(kMs);
        xl::WinnerPhotos photos;
        int read = 0;
        QObject::connect(&photos, &xl::WinnerPhotos::photoRead, [&] { ++read; });
        photos.Open(people, 486, photoFolder);
        beside = ticksIn(kMs);
        readMs = read; // photos read meanwhile
    }
    xl::SetRunDirectory(QString());
    const int nominal = kMs / xl::RosterDraw::kRollMs;
    const double share = double(beside) / nominal;
    char note[220];
    std::snprintf(note, sizeof note,
                  "roll ticks in %d ms: %d while reading, %d alone, %d nominal (%.3f of nominal); "
                  "%.0f of the 5,000 photos read meanwhile; %s",
                  kMs, beside, alone, nominal, share, readMs, Goal(">= 0.98 of nominal", share >= 0.98).c_str());
    return {"photos_prefetch_5000", double(kMs) / std::max(1, beside), double(std::max(1, alone)) / std::max(1, beside),
            note};
}
