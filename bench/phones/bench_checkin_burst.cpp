// Check-in from phones: 1,000 guests at once (20 phones at a time, no pause
// between them), each opening the page and posting 工号 and 姓名 through the
// guard and the server, against the same 1,000 check-ins marked in the store
// directly (each written and synced alike): what the phones' way costs over
// the door's own (checkin_burst_1000). And the stage meanwhile: a name draw
// rolling at 1920x1080 in the same program while the burst is answered,
// against the same stage rolling alone for as long
// (checkin_burst_1000_stage).
#include "bench/bench.h"
#include "bench/name_folder.h"
#include "bench/silent_services.h"

#include "data/checkin.h"
#include "data/program_state.h"
#include "phones/phone_server.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "tests/support/guest_crowd.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>

using namespace xl;

namespace {

class BenchClock final : public Clock {
public:
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    std::uint32_t UptimeMs() override { return 0; }
};

constexpr int kGuests = 1000;

QList<Person> Crowd()
{
    QList<Person> people;
    for (int i = 0; i < kGuests; ++i)
        people.append({ToGbk(phones_test::GuestName(i)), ToGbk(phones_test::GuestNumber(i)), G("部门")});
    return people;
}

QString FreshLog(int run)
{
    const QString folder = QString::fromStdString(bench::TempFolder()) + QStringLiteral("/phones%1").arg(run);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/签到记录.csv");
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

XL_BENCH("checkin_burst_1000")
{
    BenchClock clock;
    Services services;
    services.clock = &clock;
    ScopedServices scope(services);
    const QList<Person> people = Crowd();
    std::vector<double> phones;
    std::vector<double> plain;
    double p99 = 0;
    int welcomed = 0;
    for (int run = 0; run < 3; ++run) {
        {
            CheckInStore store(people);
            store.Open(FreshLog(2 * run));
            PhoneLimits limits;
            limits.requestsPerSecond = 1000000; // the figure is the server's, not the limit's
            PhoneServer server(store, limits);
            server.Listen(QHostAddress::LocalHost, 0);
            const phones_test::CrowdResult crowd =
                phones_test::RunCrowd(server.Port(), '/' + server.Secret().toLatin1() + '/', kGuests, 0, 20);
            phones.push_back(crowd.seconds * 1000);
            p99 = std::max(p99, crowd.Percentile(0.99));
            welcomed = crowd.welcomed;
        }
        CheckInStore store(people);
        store.Open(FreshLog(2 * run + 1));
        QElapsedTimer time;
        time.start();
        for (qsizetype i = 0; i < kGuests; ++i)
            store.Mark(i);
        plain.push_back(double(time.nsecsElapsed()) / 1e6);
    }
    const double ms = Median(phones);
    char note[200];
    std::snprintf(note, sizeof note,
                  "1,000 guests at once from 20 phones (page and post each) against 1,000 marks in the store; "
                  "p99 %.1f ms, %d welcomed",
                  p99, welcomed);
    return {"checkin_burst_1000", ms, ms / Median(plain), note};
}

namespace {

// Roll ticks of a name draw's stage while `during` runs (the event loop
// turning meanwhile), or, without it, in `ms`; returns the ticks and the
// milliseconds they took.
std::pair<int, double> RollTicks(const std::function<void()>& during, int ms)
{
    xl::ProgramState state;
    RosterDrawWindow window(state);
    window.resize(1920, 1080);
    window.show();
    QApplication::processEvents();
    auto* roll = window.findChild<QTimer*>(QStringLiteral("时钟13"));
    int ticks = 0;
    const auto counting = QObject::connect(roll, &QTimer::timeout, [&] { ++ticks; });
    window.draw().Start(RosterMode::Name);
    QElapsedTimer clock;
    clock.start();
    if (during)
        during();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double took = double(clock.nsecsElapsed()) / 1e6;
    window.draw().Stop("1");
    QObject::disconnect(counting);
    return {ticks, took};
}

} // namespace

XL_BENCH("checkin_burst_1000_stage")
{
    BenchClock clock;
    xl::bench::SilentMessages messages;
    xl::bench::SilentSound sound;
    Services services;
    services.clock = &clock;
    services.messages = &messages;
    services.sound = &sound;
    ScopedServices scope(services);
    xl::bench::UseFolderOfThousandNames(QStringLiteral("burst-stage"));
    const QList<Person> people = Crowd();
    CheckInStore store(people);
    store.Open(FreshLog(100));
    PhoneLimits limits;
    limits.requestsPerSecond = 1000000;
    PhoneServer server(store, limits);
    server.Listen(QHostAddress::LocalHost, 0);
    phones_test::CrowdResult crowd;
    const auto [busyTicks, busyMs] = RollTicks(
        [&] { crowd = phones_test::RunCrowd(server.Port(), '/' + server.Secret().toLatin1() + '/', kGuests, 0, 20); },
        0);
    const auto [aloneTicks, aloneMs] = RollTicks({}, int(busyMs));
    const double busyRate = busyTicks / busyMs * 1000;
    const double aloneRate = aloneTicks / aloneMs * 1000;
    xl::SetRunDirectory(QString());
    const double rate = busyRate / std::max(1e-9, aloneRate);
    char note[260];
    std::snprintf(note, sizeof note,
                  "ms a roll tick at 1920x1080 while 1,000 guests check in (%d welcomed in %.0f ms), against alone; "
                  "rate %.1f/s against %.1f/s: %.3f of it (goal >= 0.95)",
                  crowd.welcomed, busyMs, busyRate, aloneRate, rate);
    return {"checkin_burst_1000_stage", 1000 / std::max(1e-9, busyRate), aloneRate / std::max(1e-9, busyRate), note};
}
