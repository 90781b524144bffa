// The random generator's bounds, fairness and reproducibility, and the time texts.
#include "runtime/gbk.h"
#include "runtime/random.h"
#include "runtime/timetext.h"
#include "support/fakes.h"

#include <QtTest>

#include <cmath>
#include <vector>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

class RandomTimeTest : public QObject {
    Q_OBJECT
private slots:
    void boundsRules()
    {
        SeedRandom(42);
        for (int i = 0; i < 2000; ++i) {
            const int v = RandomInt(5, 1);
            QVERIFY(v >= 1 && v <= 5);
            const int w = RandomInt(-10, 2);
            QVERIFY(w >= 0 && w <= 2);
        }
        QCOMPARE(RandomInt(-3, -7), 0);
        bool seen[2] = {false, false};
        for (int i = 0; i < 200; ++i)
            seen[RandomInt(0, 1)] = true;
        QVERIFY(seen[0] && seen[1]);
        const int full = RandomInt();
        QVERIFY(full >= 0);
    }

    void equalBoundsDoNotTouchTheGenerator()
    {
        SeedRandom(7);
        const int a = RandomInt(0, 1000000);
        SeedRandom(7);
        QCOMPARE(RandomInt(9, 9), 9);
        QCOMPARE(RandomInt(0, 1000000), a);
    }

    void seedGivesReproducibleSequence()
    {
        SeedRandom(12345);
        std::vector<int> first;
        for (int i = 0; i < 20; ++i)
            first.push_back(RandomInt(1, 1000000));
        SeedRandom(12345);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(RandomInt(1, 1000000), first[i]);
        SeedRandom();
        const int a = RandomInt(0, 2000000000);
        SeedRandom();
        const int b = RandomInt(0, 2000000000);
        QVERIFY(a != b);
    }

    void wideRangesReachTheirTop()
    {
        // Every part of a range of a million values can win, the top too.
        SeedRandom(99);
        const int n = 1000000;
        int top = 0;
        qint64 sum = 0;
        const int draws = 200000;
        for (int i = 0; i < draws; ++i) {
            const int v = RandomInt(1, n);
            sum += v;
            if (v > n - n / 10)
                ++top;
        }
        // About 10% fall into the top tenth; the mean is near the middle.
        QVERIFY2(top > draws / 10 - 1500 && top < draws / 10 + 1500, qPrintable(QString::number(top)));
        const double mean = double(sum) / draws;
        QVERIFY(std::abs(mean - (n + 1) / 2.0) < n * 0.005);
    }

    // A word whose low product falls below the threshold is rejected and
    // the next one taken: for a range of 3 the threshold is 1, so the word
    // 0 gives way to 2^63, whose product's high word is 1.
    void uniformBelowRejectsAWordBelowTheThreshold()
    {
        const std::uint64_t words[] = {0, std::uint64_t(1) << 63};
        int taken = 0;
        QCOMPARE(UniformBelow(3, [&] { return words[taken++]; }), std::uint64_t(1));
        QCOMPARE(taken, 2);
    }

    void smallRangeIsUniform()
    {
        // Chi-square over 7 values (a range that does not divide 2^64).
        SeedRandom(2024);
        int counts[7] = {};
        const int draws = 70000;
        for (int i = 0; i < draws; ++i)
            ++counts[RandomInt(0, 6)];
        double chi = 0;
        for (int c : counts)
            chi += (c - draws / 7.0) * (c - draws / 7.0) / (draws / 7.0);
        QVERIFY2(chi < 22.5, qPrintable(QString::number(chi))); // p = 0.001 for 6 degrees of freedom
    }

    void timeTexts_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seconds") << QTime(9, 5, 7) << QStringLiteral("2013年3月24日9时5分7秒");
        QTest::newRow("minutes") << QTime(9, 5, 0) << QStringLiteral("2013年3月24日9时5分");
        QTest::newRow("hour") << QTime(9, 0, 0) << QStringLiteral("2013年3月24日9时");
        QTest::newRow("midnight") << QTime(0, 0, 0) << QStringLiteral("2013年3月24日");
        QTest::newRow("seconds past midnight") << QTime(0, 0, 5) << QStringLiteral("2013年3月24日0时0分5秒");
    }
    void timeTexts()
    {
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        TestEnvironment env;
        env.clock.now = QDateTime(QDate(2013, 3, 24), time);
        QCOMPARE(FromGbk(NowText()), expected);
        QCOMPARE(FromGbk(TodayText()), QStringLiteral("2013年3月24日"));
    }
};

QTEST_MAIN(RandomTimeTest)
#include "test_random_time.moc"
