// Two laptops on loopback, each a process of its own: the main one draws by
// the plan, the standby follows; the main one is killed in the middle of a
// round, the standby takes over and draws the rest. The evening's results
// and record on the standby then check whole, with every winner once and
// none lost, and the time from the main laptop's death to the standby's
// first draw is measured.
#include "data/paths.h"
#include "data/prize_plan.h"
#include "journal/journal.h"
#include "records/record_verify.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "standby/standby_wire.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace xl;

namespace {

QString Helper()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/helper_standby_laptop");
}

// The same lists and plan on both laptops, as an imported event leaves them.
void PrepareLaptop(const QString& folder)
{
    QDir().mkpath(folder + "/desktop");
    QDir().mkpath(folder + "/run/奖品名单");
    QByteArray names;
    for (int i = 1; i <= 20; ++i)
        names += ToGbk(QStringLiteral("员工%1").arg(i)) + "\r\n";
    QFile file(folder + "/run/奖品名单/姓名抽奖名单.txt");
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(names) == names.size());
    file.close();
    const QList<PlanRound> plan{{ToGbk(QStringLiteral("三等奖")), ToGbk(QStringLiteral("保温杯")), 6, 2, true},
                                {ToGbk(QStringLiteral("二等奖")), ToGbk(QStringLiteral("耳机")), 3, 1, true}};
    QVERIFY(WritePlanFile(folder + "/run/奖品名单/抽奖计划.csv", plan).ok);
}

// Reads the lines a helper prints until one matches.
class Lines {
public:
    explicit Lines(QProcess& process) : process_(process) {}
    // The first line from now on that starts with `start`; empty on time-out.
    // With `said`, a line said before counts too.
    QString WaitFor(const QString& start, int ms, bool said = false)
    {
        if (said)
            for (const QString& line : std::as_const(seen))
                if (line.startsWith(start))
                    return line;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                seen.append(line);
                if (line.startsWith(start))
                    return line;
            }
            process_.waitForReadyRead(50);
            if (process_.state() == QProcess::NotRunning && !process_.canReadLine())
                break;
        }
        return {};
    }
    // Whether a line said, before or within `ms`, starts with `start` and
    // ends with `end`.
    bool Said(const QString& start, const QString& end, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            for (const QString& line : std::as_const(seen))
                if (line.startsWith(start) && line.endsWith(end))
                    return true;
            WaitFor(start, 100);
        } while (timer.elapsed() < ms);
        return false;
    }
    QStringList seen;

private:
    QProcess& process_;
};

// The winners of the result lines of a results file, in order.
QStringList Winners(const QByteArray& results)
{
    QStringList winners;
    static const QRegularExpression line(QStringLiteral("恭喜， (\\S+) 中奖啦"));
    for (const QString& text : FromGbk(results).split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            winners.append(match.captured(1));
    }
    return winners;
}

} // namespace

class StandbyTakeoverTest : public QObject {
    Q_OBJECT
private slots:
    void standbyTakesOverMidRoundAndTheEveningChecksWhole()
    {
        QElapsedTimer whole;
        whole.start();
        QTemporaryDir root;
        const QString mainFolder = root.path() + "/main";
        const QString standbyFolder = root.path() + "/standby";
        PrepareLaptop(mainFolder);
        PrepareLaptop(standbyFolder);

        // The main laptop draws two stops of 三等奖 (4 of its 6 places).
        QProcess main;
        main.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        main.start(Helper(), {"main", mainFolder, "2"});
        Lines mainSaid(main);
        const QString opened = mainSaid.WaitFor("port ", 10000);
        QVERIFY2(!opened.isEmpty(), qPrintable(mainSaid.seen.join('\n')));
        const QStringList words = opened.split(' ');
        QVERIFY2(words.size() == 4 && !TypedPairingCode(words[3]).isEmpty(), qPrintable(opened));
        QProcess standby;
        standby.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        standby.start(Helper(), {"standby", standbyFolder, words[1], words[3], "1000", "4"});
        Lines standbySaid(standby);
        QVERIFY2(!mainSaid.WaitFor("drew 2", 10000).isEmpty(), qPrintable(mainSaid.seen.join('\n')));
        // Draws pressed on the standby while it follows draw nothing.
        const QString held = standbySaid.WaitFor("held-draw", 10000);
        QCOMPARE(held, QStringLiteral("held-draw 0 0"));
        // The standby shows the round as the main laptop left it.
        QVERIFY2(
            standbySaid.Said(QStringLiteral("status 备用：已同步到 "), QStringLiteral("，第 1 轮 已抽 4 / 6"), 10000),
            qPrintable(standbySaid.seen.join('\n')));
        QTest::qWait(300);
        QVERIFY2(standbySaid.WaitFor("takeover", 0).isEmpty(), "took over while the main laptop answered");

        // Killed in the middle of the round.
        const qint64 death = QDateTime::currentMSecsSinceEpoch();
        main.kill();
        main.waitForFinished(5000);
        const QString took = standbySaid.WaitFor("takeover ", 10000);
        QVERIFY2(!took.isEmpty(), qPrintable(standbySaid.seen.join('\n')));
        QVERIFY2(took.contains(" problems  hold ''"), qPrintable(took));
        const QString first = standbySaid.WaitFor("first-draw ", 10000);
        QVERIFY2(!first.isEmpty(), qPrintable(standbySaid.seen.join('\n')));
        const qint64 firstDraw = first.section(' ', 1, 1).toLongLong();
        QVERIFY2(!standbySaid.WaitFor("done", 10000).isEmpty(), qPrintable(standbySaid.seen.join('\n')));
        QVERIFY(standby.waitForFinished(5000));
        QCOMPARE(standby.exitCode(), 0);
        qInfo("from the main laptop's death to the standby's first draw: %lld ms (silence allowed: 1000 ms; "
              "taking over: %lld ms after the death)",
              firstDraw - death, took.section(' ', 1, 1).toLongLong() - death);

        // The evening on the standby: both openings, checked whole.
        const QString name = FromGbk(WinnersFileName(DrawKind::Roster, QDateTime::currentDateTime()));
        const QString results = standbyFolder + "/desktop/" + name;
        QString record = results;
        record.replace(QStringLiteral(".txt"), QStringLiteral(".record.json"));
        const RecordVerdict verdict = VerifyRecordFile(record, standbyFolder + "/run/奖品名单");
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        QCOMPARE(verdict.lines.filter(QRegularExpression(QStringLiteral("^第 \\d+ 次打开：校验码"))).size(), 2);
        QFile file(results);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList winners = Winners(file.readAll());
        QCOMPARE(winners.size(), 6 + 3);
        QCOMPARE(QSet<QString>(winners.begin(), winners.end()).size(), winners.size());
        // The main laptop's own winners are all there, first.
        QFile journal(mainFolder + "/run/journal-roster.log");
        QVERIFY(journal.open(QIODevice::ReadOnly));
        QStringList drawnOnMain;
        for (const StopOutcome& stop : JournalStopsIn(journal.readAll()))
            for (const Text& winner : stop.winners)
                drawnOnMain.append(FromGbk(winner));
        QCOMPARE(drawnOnMain.size(), 4);
        QCOMPARE(winners.mid(0, 4), drawnOnMain);
#ifdef Q_OS_WIN
        const int bound = 90000; // under Wine each program starts slowly
#else
        const int bound = 30000;
#endif
        QVERIFY2(whole.elapsed() < bound, qPrintable(QString::number(whole.elapsed())));
    }
};

QTEST_MAIN(StandbyTakeoverTest)
#include "test_standby_takeover.moc"
