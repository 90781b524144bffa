// Drawing by the prize plan without a window: counts per stop, rounds
// handing over, the organiser's steps, places given back, a plan edited
// while open, and the planned stop's lines.
#include "data/paths.h"
#include "data/prize_plan.h"
#include "journal/journal.h"
#include "roster/plan_record.h"
#include "roster/plan_run.h"
#include "roster/roster_draw.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "support/asking_roster_view.h"
#include "support/fakes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

QList<PlanRound> ThreeRounds()
{
    return {{gbk("三等奖"), gbk("蓝牙耳机"), 10, 4, true},
            {gbk("二等奖"), gbk("空气炸锅"), 3, 3, false},
            {gbk("一等奖"), gbk("笔记本电脑"), 1, 1, true}};
}

// A planned stop as the record keeps it.
QJsonObject Stop(int round, const char* level, const char* prize, int count, QJsonArray skipped = {})
{
    QJsonObject stop{{"round", round},
                     {"level", RecordText(gbk(level))},
                     {"prizeMode", "plan"},
                     {"prize", RecordText(gbk(prize))},
                     {"count", count}};
    if (!skipped.isEmpty())
        stop.insert("planSkipped", skipped);
    return stop;
}

QString PlanPath()
{
    return RunPathU8(datafile::kPrizePlan);
}

void WritePlan(const QList<PlanRound>& rounds)
{
    QVERIFY(WritePlanFile(PlanPath(), rounds).ok);
}

} // namespace

class PlanRunTest : public QObject {
    Q_OBJECT
private slots:
    void countIsTheLeastOfPerStopLeftAndEligible_data()
    {
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("eligible");
        QTest::addColumn<int>("count");
        QTest::newRow("per stop") << 0 << 50 << 4;
        QTest::newRow("left in round") << 8 << 50 << 2;
        QTest::newRow("eligible people") << 0 << 3 << 3;
        QTest::newRow("nobody") << 0 << 0 << 0;
    }
    void countIsTheLeastOfPerStopLeftAndEligible()
    {
        QFETCH(int, drawn);
        QFETCH(int, eligible);
        QFETCH(int, count);
        TestEnvironment env;
        WritePlan(ThreeRounds());
        PlanRun run(env.state.roster.plan);
        QVERIFY(run.Load(PlanPath()));
        run.Drew(drawn);
        QCOMPARE(run.NextCount(eligible), count);
    }

    void roundsHandOverAndStepsNeverSkipSilently()
    {
        TestEnvironment env;
        WritePlan(ThreeRounds());
        PlanRun run(env.state.roster.plan);
        QVERIFY(run.Load(PlanPath()));
        QCOMPARE(run.current(), 0);
        QCOMPARE(FromGbk(run.Progress()), QStringLiteral("已抽 0 / 10"));
        QCOMPARE(run.Previous(), PlanRun::Step::Edge);
        // An unfinished round is stepped past only when asked for.
        QCOMPARE(run.Next(), PlanRun::Step::Unfinished);
        QCOMPARE(run.current(), 0);
        QVERIFY(FromGbk(run.UnfinishedQuestion()).contains(QStringLiteral("还有 10 个名额")));
        run.Drew(4);
        run.Drew(4);
        QCOMPARE(FromGbk(run.Progress()), QStringLiteral("已抽 8 / 10"));
        QVERIFY(run.announcement().isEmpty());
        run.Drew(2);
        // The full round hands over to the next and says so.
        QCOMPARE(run.current(), 1);
        QCOMPARE(FromGbk(run.announcement()), QStringLiteral("三等奖 已抽完！下一轮：二等奖 空气炸锅 3 名"));
        QCOMPARE(FromGbk(run.Progress()), QStringLiteral("已抽 0 / 3"));
        // Back to a finished round and forward again without a question.
        QCOMPARE(run.Previous(), PlanRun::Step::Moved);
        QCOMPARE(run.Next(), PlanRun::Step::Moved);
        QCOMPARE(run.Next(true), PlanRun::Step::Moved);
        QCOMPARE(run.current(), 2);
        QCOMPARE(run.Next(true), PlanRun::Step::Edge);
        run.Drew(1);
        // The last round stays on show; the second is still open.
        QCOMPARE(run.current(), 2);
        QVERIFY(!run.allFinished());
        QVERIFY(FromGbk(run.announcement()).startsWith(QStringLiteral("一等奖 已抽完！")));
    }

    void forfeitedPlacesGoBackToTheirRound()
    {
        TestEnvironment env;
        WritePlan(ThreeRounds());
        PlanRun run(env.state.roster.plan);
        QVERIFY(run.Load(PlanPath()));
        run.Drew(4);
        run.Drew(4);
        run.Drew(2);
        QCOMPARE(run.current(), 1);
        // Two of the last stop's winners were absent: the first round has
        // two places again and is the round drawn next.
        run.GiveBack(0, 2);
        QCOMPARE(run.current(), 0);
        QCOMPARE(run.left(0), 2);
        QVERIFY(run.announcement().isEmpty());
        QCOMPARE(run.NextCount(100), 2);
    }

    void shortfallIsToldOncePerRound()
    {
        TestEnvironment env;
        WritePlan(ThreeRounds());
        PlanRun run(env.state.roster.plan);
        QVERIFY(run.Load(PlanPath()));
        QVERIFY(run.ShortfallToTell(10).isEmpty());
        QCOMPARE(FromGbk(run.ShortfallToTell(7)),
                 QStringLiteral("三等奖 还有 10 个名额，可抽取的只有 7 人，少 3 人。\r\n本轮只抽取这 7 人。"));
        QVERIFY(run.ShortfallToTell(7).isEmpty());
        QCOMPARE(run.NextCount(7), 4);
    }

    void progressOutlivesTheWindowForTheSamePlanOnly()
    {
        TestEnvironment env;
        WritePlan(ThreeRounds());
        {
            PlanRun run(env.state.roster.plan);
            QVERIFY(run.Load(PlanPath()));
            run.Drew(4);
        }
        PlanRun reopened(env.state.roster.plan);
        QVERIFY(reopened.Load(PlanPath()));
        QCOMPARE(reopened.drawn(0), 4);
        // A plan changed between openings starts at its beginning.
        QList<PlanRound> changed = ThreeRounds();
        changed[0].count = 12;
        WritePlan(changed);
        PlanRun again(env.state.roster.plan);
        QVERIFY(again.Load(PlanPath()));
        QCOMPARE(again.drawn(0), 0);
        QCOMPARE(again.round().count, 12);
    }

    void resumeCountsTheDaysLinesPerRound()
    {
        TestEnvironment env;
        WritePlan(ThreeRounds());
        PlanRun run(env.state.roster.plan);
        QVERIFY(run.Load(PlanPath()));
        TextList people;
        for (int i = 1; i <= 12; ++i)
            people << gbk("员工") + QByteArray::number(i);
        const QDateTime now = QDateTime::currentDateTime();
        // 三等奖: 10 won, 3 of them absent, 2 drawn again: 9. 一等奖: more
        // winners than places (two plans of the day): full. Lines of other
        // prizes and without a plan give no places.
        const Text lines = RosterStopLines(people.mid(0, 10), gbk("蓝牙耳机"), gbk("三等奖"))
            + RosterPlanForfeit(now, people.mid(0, 3), gbk("三等奖"), gbk("蓝牙耳机"), 1).lines
            + RosterStopLines(people.mid(10, 2), gbk("蓝牙耳机"), gbk("三等奖"))
            + RosterStopLines(people.mid(0, 2), gbk("电视"), gbk("二等奖"))
            + RosterStopLines(people.mid(0, 3), gbk("空气炸锅"))
            + RosterForfeit(now, people.mid(0, 1), gbk("空气炸锅")).lines
            + RosterStopLines(people.mid(3, 2), gbk("笔记本电脑"), gbk("一等奖"));
        QHash<Text, qint64> given;
        AddPlanPlaces(lines, &given);
        run.Resume(given);
        QCOMPARE(QList<int>({run.drawn(0), run.drawn(1), run.drawn(2)}), QList<int>({9, 0, 1}));
        QCOMPARE(run.current(), 0);
        QCOMPARE(run.Progress(), gbk("已抽 9 / 10"));
        // Round one full: the first round with places left is on show.
        AddPlanPlaces(RosterStopLines(people.mid(5, 1), gbk("蓝牙耳机"), gbk("三等奖")), &given);
        run.Resume(given);
        QCOMPARE(run.current(), 1);
    }

    void planEditedWhileOpenIsToldOnceAndTheCopyKept()
    {
        TestEnvironment env;
        WritePlan(ThreeRounds());
        PlanRun run(env.state.roster.plan);
        QVERIFY(run.Load(PlanPath()));
        QVERIFY(!run.ChangedOnDisk());
        // Written again with the same rounds: nothing changed.
        QFile::remove(PlanPath());
        WritePlan(ThreeRounds());
        QVERIFY(!run.ChangedOnDisk());
        QList<PlanRound> edited = ThreeRounds();
        edited[0].count = 99;
        WritePlan(edited);
        QVERIFY(run.ChangedOnDisk());
        QVERIFY(!run.ChangedOnDisk());
        QCOMPARE(run.round().count, 10);
    }

    void brokenOrMissingPlanGivesNoRounds()
    {
        TestEnvironment env;
        PlanRun run(env.state.roster.plan);
        QVERIFY(!run.Load(PlanPath()));
        QVERIFY(run.problem().isEmpty());
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"),
                         gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n三等奖,耳机,0,1,是\r\n"));
        QVERIFY(!run.Load(PlanPath()));
        QVERIFY(run.problem().contains(QStringLiteral("第 2 行")));
        QCOMPARE(run.NextCount(10), 0);
    }

    // The check's walk through the plan: each step is a stop (its fields,
    // then its winners) or a forfeit of the last stop's places; the first
    // problem is expected at the row's step, none when it is -1.
    void replayCatchesStopsOutOfThePlan_data()
    {
        QTest::addColumn<QList<QJsonObject>>("stops");
        QTest::addColumn<QList<int>>("winners"); // -n: a forfeit giving back n places
        QTest::addColumn<int>("failsAt");
        QTest::addColumn<QString>("problem");
        const QJsonObject third = Stop(1, "三等奖", "蓝牙耳机", 4);
        const QJsonObject second = Stop(2, "二等奖", "空气炸锅", 3);
        QTest::newRow("in order") << QList<QJsonObject>{third, third, third, second} << QList<int>{4, 4, 2, 3} << -1
                                  << QString();
        QTest::newRow("a round before the earlier one is full")
            << QList<QJsonObject>{third, second} << QList<int>{4, 3} << 1 << QStringLiteral("还有 6 个名额，没有跳过");
        QTest::newRow("stepped past by the organiser")
            << QList<QJsonObject>{third, Stop(2, "二等奖", "空气炸锅", 3, {1})} << QList<int>{4, 3} << -1 << QString();
        QTest::newRow("overdrawn") << QList<QJsonObject>{third, third, third} << QList<int>{4, 4, 4} << 2
                                   << QStringLiteral("只剩 2 个名额，这一次抽出 4 人");
        QTest::newRow("a forfeit gives places back") << QList<QJsonObject>{third, third, third, QJsonObject(), third}
                                                     << QList<int>{4, 4, 2, -2, 2} << -1 << QString();
        QTest::newRow("another round's 奖项") << QList<QJsonObject>{Stop(1, "二等奖", "蓝牙耳机", 4)} << QList<int>{4}
                                              << 0 << QStringLiteral("第 1 轮的奖项是“三等奖”，记录为“二等奖”");
        QTest::newRow("another prize") << QList<QJsonObject>{Stop(1, "三等奖", "汽车", 4)} << QList<int>{4} << 0
                                       << QStringLiteral("奖品是“蓝牙耳机”");
        QTest::newRow("more per stop than planned")
            << QList<QJsonObject>{Stop(1, "三等奖", "蓝牙耳机", 5)} << QList<int>{5} << 0
            << QStringLiteral("每次抽取 4 人，记录为 5 人");
        QTest::newRow("no such round") << QList<QJsonObject>{Stop(4, "三等奖", "蓝牙耳机", 1)} << QList<int>{1} << 0
                                       << QStringLiteral("第 4 轮不在抽奖计划中");
    }
    void replayCatchesStopsOutOfThePlan()
    {
        QFETCH(QList<QJsonObject>, stops);
        QFETCH(QList<int>, winners);
        QFETCH(int, failsAt);
        QFETCH(QString, problem);
        PlanReplay replay(ThreeRounds());
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (winners[i] < 0) {
                replay.GiveBack(-winners[i]);
                continue;
            }
            QString found = replay.Before(stops[i]);
            if (found.isEmpty())
                found = replay.After(winners[i]);
            if (i == failsAt) {
                QVERIFY2(found.contains(problem), qPrintable(found));
                return;
            }
            QVERIFY2(found.isEmpty(), qPrintable(found));
        }
        QCOMPARE(failsAt, -1);
    }

    // An interrupted evening is recovered from its journal with each
    // stop's round.
    void theJournalKeepsTheRound()
    {
        TestEnvironment env;
        StopOutcome stop;
        stop.when = env.clock.now;
        stop.winners = {gbk("甲")};
        stop.prize = gbk("蓝牙耳机");
        stop.level = gbk("三等奖");
        stop.round = 2;
        stop.prizeSource = StopOutcome::PrizeSource::Plan;
        stop.lines = RosterStopLines(stop.winners, stop.prize, stop.level);
        ResultsJournal journal(DrawKind::Roster);
        QVERIFY(journal.Log(stop));
        const QList<StopOutcome> read = JournalStopsIn(ReadFileBytes(journal.FilePath()));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first(), stop);
    }

    void plannedStopDrawsTheRoundsCountAndMarksItsLines()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), gbk("甲\r\n乙\r\n丙\r\n"));
        env.state.prizeList = {gbk("手机"), gbk("相机")};
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        draw.Open();
        draw.SetPlanned(gbk("三等奖"), 1, gbk("蓝牙耳机"), 2);
        draw.StartDraw(RosterMode::Name);
        QVERIFY(!draw.prizeRolling());
        draw.StopDraw("9"); // the box plays no part
        QCOMPARE(env.state.roster.nameList.size(), 1);
        // The prize list keeps its prizes: the round's prize is the plan's.
        QCOMPARE(env.state.prizeList.size(), 2);
        const QByteArray prizeLine = gbk("☆ 【三等奖】 奖品为： 蓝牙耳机  ☆\r\n");
        QCOMPARE(draw.results().count(prizeLine), 2);
        // Fewer left than the count: whoever there is, without a question.
        draw.SetPlanned(gbk("三等奖"), 1, gbk("蓝牙耳机"), 2);
        env.messages.shown.clear();
        draw.StartDraw(RosterMode::Name);
        draw.StopDraw("1");
        QVERIFY(env.state.roster.nameList.isEmpty());
        QCOMPARE(draw.results().count(prizeLine), 3);
        for (const auto& shown : env.messages.shown)
            QVERIFY(!shown.text.contains(QStringLiteral("剩余人员小于设定人次")));
        // The lines read back with their round.
        const QList<StopOutcome> read = RosterStopsFromLines(draw.results(), QDateTime::currentDateTime());
        QCOMPARE(read.size(), 3);
        for (const StopOutcome& stop : read) {
            QCOMPARE(FromGbk(stop.level), QStringLiteral("三等奖"));
            QCOMPARE(FromGbk(stop.prize), QStringLiteral("蓝牙耳机"));
        }
        // Without a plan the prize line is as it always was.
        QCOMPARE(RosterStopLines({gbk("甲")}, gbk("手机")), gbk("□  恭喜， 甲 中奖啦！ □ \r\n☆ 奖品为： 手机  ☆\r\n"));
    }
};

QTEST_MAIN(PlanRunTest)
#include "test_plan_run.moc"
