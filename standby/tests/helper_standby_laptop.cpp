// One laptop of a standby pair, as the organiser would run it, headless:
// the number and name draw by the prize plan, every question answered OK.
//   helper_standby_laptop main <folder> <stops>
//       listens on loopback, prints "port <port> code <code>", draws <stops>
//       stops one after another, then keeps streaming until it is killed.
//   helper_standby_laptop standby <folder> <port> <code> <silence ms> <stops>
//       pairs and follows (printing "status <line>" as it changes), takes
//       over once the main laptop is silent for <silence ms>, draws <stops>
//       stops, saves and prints "done".
// <folder> holds run/ (the data folder) and desktop/. Times are printed in
// ms since the epoch.
#include "data/draw_hold.h"
#include "data/paths.h"
#include "data/program_settings.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "standby/standby_follower.h"
#include "standby/standby_host.h"
#include "standby/takeover.h"
#include "support/fakes.h"

#include <QApplication>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace xl;

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

qint64 Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Draws `stops` stops in `window`, one every 150 ms, then calls `done`.
void DrawStops(RosterDrawWindow* window, int stops, std::function<void(int)> drew)
{
    auto* timer = new QTimer(window);
    auto count = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, window, [=] {
        if (*count >= stops) {
            timer->stop();
            return;
        }
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Space);
        drew(++*count);
    });
    timer->start(150);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (argc < 4) {
        std::fprintf(stderr, "usage: helper_standby_laptop main|standby <folder> ...\n");
        return 2;
    }
    const QString role = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    xl::testing::FakeMessages messages;
    xl::testing::FakeSound sound;
    xl::testing::FakeDesktop desktop;
    desktop.folder = folder + QStringLiteral("/desktop");
    ScopedServices services(Services{&messages, nullptr, &sound, nullptr, nullptr, nullptr, &desktop});
    SetRunDirectory(folder + QStringLiteral("/run"));
    EnsureDataFolders();
    SaveSwitch(ProgramSwitch::WinnerCard, false);
    ProgramState state;
    std::unique_ptr<RosterDrawWindow> window;

    if (role == QLatin1String("main")) {
        const int stops = QByteArray(argv[3]).toInt();
        // The standby's own switch is off: taking over draws by the plan
        // as the main laptop did.
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
        StandbyHost host(CurrentFollowedFolders(), MainPairingPath());
        QString problem;
        if (!host.Listen(QHostAddress::LocalHost, 0, &problem)) {
            Say(QStringLiteral("error ") + problem);
            return 1;
        }
        Say(QStringLiteral("port %1 code %2").arg(host.port()).arg(ShownPairingCode(host.code())));
        window = std::make_unique<RosterDrawWindow>(state);
        window->show();
        DrawStops(window.get(), stops, [](int n) { Say(QStringLiteral("drew %1 %2").arg(n).arg(Now())); });
        return app.exec();
    }

    if (role != QLatin1String("standby") || argc < 7) {
        std::fprintf(stderr, "usage: helper_standby_laptop standby <folder> <port> <code> <silence ms> <stops>\n");
        return 2;
    }
    const quint16 port = quint16(QByteArray(argv[3]).toUInt());
    const QString code = QString::fromLocal8Bit(argv[4]);
    const int silence = QByteArray(argv[5]).toInt();
    const int stops = QByteArray(argv[6]).toInt();
    StandbyFollower follower(CurrentFollowedFolders(), StandbyPairingPath());
    follower.SetSilenceMs(silence);
    QString last;
    bool probed = false;
    QObject::connect(&follower, &StandbyFollower::changed, &app, [&] {
        const QString line = follower.StatusText();
        if (line != last) {
            last = line;
            Say(QStringLiteral("status ") + line);
        }
        // While it follows, a draw pressed here draws nothing.
        if (!probed && follower.state() == StandbyFollower::State::Following && follower.syncedTo().isValid()) {
            probed = true;
            RosterDrawWindow probe(state);
            probe.show();
            QTest::keyClick(&probe, Qt::Key_Space);
            QTest::keyClick(&probe, Qt::Key_Space);
            const auto* column = probe.findChild<QPlainTextEdit*>(QStringLiteral("编辑框_号码姓名抽奖品栏"));
            Say(QStringLiteral("held-draw %1 %2").arg(probe.draw().busy() ? 1 : 0).arg(column->toPlainText().size()));
            probe.close();
            state = ProgramState();
        }
    });
    QObject::connect(&follower, &StandbyFollower::silenceChanged, &app, [&](bool silent) {
        if (!silent || !follower.CanTakeOver() || window)
            return;
        if (!DrawHold().isEmpty())
            Say(QStringLiteral("held ") + FromGbk(DrawHold()));
        const TakeoverReport report = TakeOverEvening(follower);
        Say(QStringLiteral("takeover %1 results %2 records %3 problems %4 hold '%5'")
                .arg(Now())
                .arg(report.resultsFiled)
                .arg(report.recordsFiled)
                .arg(report.problems.join(QStringLiteral("; ")), FromGbk(DrawHold())));
        window = std::make_unique<RosterDrawWindow>(state);
        window->show();
        DrawStops(window.get(), stops, [&, stops](int n) {
            if (n == 1)
                Say(QStringLiteral("first-draw %1").arg(Now()));
            if (n < stops)
                return;
            QTimer::singleShot(300, &app, [&] {
                window->close();
                Say(QStringLiteral("done"));
                app.quit();
            });
        });
    });
    if (!follower.Pair(QStringLiteral("127.0.0.1"), port, code)) {
        Say(QStringLiteral("error ") + follower.problem());
        return 1;
    }
    return app.exec();
}
