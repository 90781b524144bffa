// The slow-down curve: it starts at the roll's speed, never shows the result
// before it lands, lands exactly on it, and its inverse schedules a timer's
// ticks at the steps the curve shows.
#include "journal/roll_ease.h"

#include <QtTest>

using namespace xl;

class RollEaseTest : public QObject {
    Q_OBJECT
private slots:
    void landsOnTheResultAndOnlyThen_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("duration");
        QTest::addColumn<qint64>("steps");
        QTest::newRow("name roll, free steps") << 200.0 << 1000 << qint64(0);
        QTest::newRow("grid, a lap to go") << 62.5 << 1000 << qint64(24);
        QTest::newRow("grid, the next cell") << 62.5 << 1000 << qint64(1);
        QTest::newRow("grid, fewer cells than the slow-down") << 62.5 << 1000 << qint64(7);
        QTest::newRow("slow roll") << 5.0 << 1000 << qint64(0);
    }
    void landsOnTheResultAndOnlyThen()
    {
        QFETCH(double, speed);
        QFETCH(int, duration);
        QFETCH(qint64, steps);
        const RollEase ease = RollEase::Over(speed, duration, steps);
        QVERIFY(ease.steps >= 1);
        if (steps > 0)
            QCOMPARE(ease.steps, steps);
        const qint64 end = ease.durationMs();
        QCOMPARE(ease.StepAt(0), 0);
        QCOMPARE(ease.StepAt(end), ease.steps);
        QCOMPARE(ease.StepAt(end + 5000), ease.steps);
        QVERIFY(!ease.landed(end - 1));
        QVERIFY(ease.landed(end));
        qint64 last = 0;
        for (qint64 t = 0; t < end; ++t) {
            const qint64 step = ease.StepAt(t);
            QVERIFY2(step >= last, qPrintable(QStringLiteral("went back at %1 ms").arg(t)));
            QVERIFY2(step < ease.steps, qPrintable(QStringLiteral("result shown early at %1 ms").arg(t)));
            last = step;
        }
        // The inverse: step k shows from TimeOfStep(k) on, not a ms before.
        for (qint64 k = 1; k <= ease.steps; ++k) {
            const qint64 at = ease.TimeOfStep(k);
            QVERIFY2(ease.StepAt(at) >= k, qPrintable(QStringLiteral("step %1 at %2 ms").arg(k).arg(at)));
            QVERIFY2(ease.StepAt(at - 1) < k, qPrintable(QStringLiteral("step %1 before %2 ms").arg(k).arg(at)));
        }
    }

    void startsAtTheRollsSpeedAndSlowsDown()
    {
        // A name roll at 200 names a second slows down over about a second.
        const RollEase names = RollEase::Over(200, 1000);
        QCOMPARE(names.steps, 67);
        QVERIFY(names.durationMs() >= 990 && names.durationMs() <= 1010);
        // At the stop it runs on at the roll's speed: no jump.
        QVERIFY(std::abs(names.StepAt(50) - 10) <= 1);
        // The gaps between steps only grow.
        qint64 gap = 0;
        for (qint64 k = 2; k <= names.steps; ++k) {
            const qint64 now = names.TimeOfStep(k) - names.TimeOfStep(k - 1);
            QVERIFY2(now + 1 >= gap, qPrintable(QStringLiteral("step %1 came sooner").arg(k)));
            gap = now;
        }
        QVERIFY2(gap >= 100, qPrintable(QString::number(gap))); // the last step lingers

        // A lap of 24 cells at 16 ms: 3 run at full speed, the last 21 slow down.
        const RollEase lap = RollEase::Over(62.5, 1000, 24);
        QCOMPARE(lap.easedSteps, 21);
        QCOMPARE(lap.TimeOfStep(1), 16);
        QCOMPARE(lap.TimeOfStep(3), 48);
        QVERIFY(lap.TimeOfStep(24) - lap.TimeOfStep(23) > 150);
        QVERIFY(lap.durationMs() >= 1040 && lap.durationMs() <= 1060);
    }
};

QTEST_GUILESS_MAIN(RollEaseTest)
#include "test_roll_ease.moc"
