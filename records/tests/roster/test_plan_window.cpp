// Drawing by the prize plan through the number and name draw window: a whole
// evening of rounds by the keys, what the stage shows the hall, the
// exclusion of earlier winners across reopening, a forfeit, and bad inputs
// met at draw time.
#include "data/paths.h"
#include "data/prize_plan.h"
#include "data/program_settings.h"
#include "data/winners.h"
#include "data/winners_workbook.h"
#include "kit/commitment_label.h"
#include "data/event_mark.h"
#include "roster/earlier_winners.h"
#include "records/record_verify.h"
#include "roster/roster_draw_window.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

template <typename W>
W* Find(QWidget& window, const char* name)
{
    return xl::testing::FindControl<W>(window, name);
}

QString Shown(QWidget& window, const char* name)
{
    return Find<QLabel>(window, name)->text();
}

QByteArray Names(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += gbk("员工") + QByteArray::number(i) + "\r\n";
    return text;
}

void WritePlan(const QList<PlanRound>& rounds)
{
    QVERIFY(WritePlanFile(RunPathU8(datafile::kPrizePlan), rounds).ok);
}

// The winners of the stops in `results` whose prize line names `level`.
QSet<Text> WinnersOf(const Text& results, const char* level)
{
    QSet<Text> winners;
    for (const StopOutcome& stop : RosterStopsFromLines(results, QDateTime::currentDateTime()))
        if (stop.level == gbk(level))
            for (const Text& w : stop.winners)
                winners.insert(w);
    return winners;
}

// Presses the main key twice: a draw starts and stops.
void DrawOnce(QWidget& window)
{
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_Space);
}

} // namespace

class PlanWindowTest : public QObject {
    Q_OBJECT
private slots:
    void switchOnlyWithAPlanAndOffLeavesTheDrawAsItWas()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", Names(5));
        {
            RosterDrawWindow window(env.state);
            QVERIFY(!window.findChild<QCheckBox*>(QStringLiteral("选择框_按计划抽奖")));
        }
        // A broken plan is told, naming its row, and not offered.
        env.writeRunFile("奖品名单/抽奖计划.csv", gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n三等奖,耳机,-3,1,是\r\n"));
        {
            RosterDrawWindow window(env.state);
            QVERIFY(env.messages.lastText().startsWith(QStringLiteral("抽奖计划无法使用：第 2 行")));
            QVERIFY(!window.findChild<QCheckBox*>(QStringLiteral("选择框_按计划抽奖")));
        }
        WritePlan({{gbk("三等奖"), gbk("耳机"), 2, 1, true}});
        RosterDrawWindow window(env.state);
        QCheckBox* plan = Find<QCheckBox>(window, "选择框_按计划抽奖");
        QVERIFY(!plan->isChecked());
        QVERIFY(Find<QWidget>(window, "面板_抽奖计划")->isHidden());
        DrawOnce(window);
        // The plain line, byte for byte as without a plan.
        QVERIFY(!window.draw().results().contains(gbk("【")));
        QCOMPARE(window.draw().results().count(gbk("□  恭喜， ")), 1);
        env.messages.answers = {1};
    }

    // "新的活动" after a rehearsal: every file stays where it is (the
    // check-in file beside it, dated), and the next opening stands at the
    // first round with nobody left out; what the new event draws later the
    // same day counts, the rehearsal's lines in the same file do not.
    void aNewEventKeepsEveryFileAndStartsAtTheFirstRound()
    {
        TestEnvironment env;
        const QByteArray names = Names(10);
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", names);
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
        WritePlan({{gbk("一等奖"), gbk("电脑"), 1, 1, true}, {gbk("二等奖"), gbk("耳机"), 3, 1, true}});
        const QByteArray plan = env.readRunFile("奖品名单/抽奖计划.csv");
        const QByteArray checkIns = gbk("时间,姓名\r\n2013-03-24 08:00,员工1\r\n");
        env.writeRunFile("奖品名单/签到记录.csv", checkIns);
        const QString resultsName = FromGbk(WinnersFileName(DrawKind::Roster));
        const auto drawAndSave = [&](const char* expectedLevel, int listAtStart) {
            RosterDrawWindow window(env.state);
            window.show();
            QCOMPARE(Shown(window, "标签_计划奖项"), QString::fromUtf8(expectedLevel));
            QTest::keyClick(&window, Qt::Key_Space);
            QCOMPARE(env.state.roster.nameList.size(), listAtStart);
            QTest::keyClick(&window, Qt::Key_Space);
            env.messages.answers = {0}; // save
            window.close();
        };
        drawAndSave("一等奖", 10); // the rehearsal
        const QByteArray rehearsal = env.readDesktopFile(resultsName);
        QVERIFY(rehearsal.contains(gbk("【一等奖】")));
        {
            RosterDrawWindow window(env.state);
            QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("二等奖"));
        }

        env.clock.now = env.clock.now.addSecs(3600);
        const NewEvent done = StartNewEvent();
        QVERIFY(done.ok);
        QCOMPARE(ReadEventMark()->start, env.clock.now);
        QCOMPARE(env.readDesktopFile(resultsName), rehearsal);
        QCOMPARE(env.readRunFile("奖品名单/抽奖计划.csv"), plan);
        QCOMPARE(env.readRunFile("奖品名单/姓名抽奖名单.txt"), names);
        QVERIFY(!QFile::exists(env.runDir() + "/奖品名单/签到记录.csv"));
        QCOMPARE(QDir::cleanPath(done.keptCheckIns), env.runDir() + "/奖品名单/签到记录（2013年3月24日）.csv");
        QCOMPARE(env.readRunFile("奖品名单/签到记录（2013年3月24日）.csv"), checkIns);

        {
            RosterDrawWindow window(env.state);
            QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("一等奖"));
            QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 0 / 1"));
        }
        env.clock.now = env.clock.now.addSecs(60);
        drawAndSave("一等奖", 10); // nobody left out: the rehearsal's winner may win again
        QVERIFY(env.readDesktopFile(resultsName).startsWith(rehearsal));
        // The same day's file holds both; only the new event's stop counts.
        drawAndSave("二等奖", 9);
        // Its record checks: the openings after 新的活动 stood at the places
        // of the new event, not of the rehearsal before it in the file.
        const QString base = resultsName.chopped(4);
        const Text results = env.readDesktopFile(resultsName);
        const RecordVerdict verdict =
            VerifyRecord(env.readDesktopFile(base + QStringLiteral(".record.json")),
                         env.runDir() + QStringLiteral("/奖品名单"), &results, env.desktopDir());
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
    }

    // A party past midnight: drawn at 23:58 and reopened at 00:01, the first
    // prize stays drawn and its winner stays out, also once results were
    // saved under the new day's date.
    void anEventPastMidnightKeepsItsProgressAndExclusions()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", Names(10));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
        WritePlan({{gbk("一等奖"), gbk("电脑"), 1, 1, true}, {gbk("二等奖"), gbk("耳机"), 3, 1, true}});
        env.clock.now = QDateTime(QDate(2027, 1, 2), QTime(23, 58));
        const auto open = [&](const char* level, const char* progress, int listAtStart) {
            RosterDrawWindow window(env.state);
            window.show();
            QCOMPARE(Shown(window, "标签_计划奖项"), QString::fromUtf8(level));
            QCOMPARE(Shown(window, "标签_计划进度"), QString::fromUtf8(progress));
            QTest::keyClick(&window, Qt::Key_Space);
            QCOMPARE(env.state.roster.nameList.size(), listAtStart);
            QTest::keyClick(&window, Qt::Key_Space);
            env.messages.answers = {0}; // save
            window.close();
        };
        open("一等奖", "已抽 0 / 1", 10);
        env.clock.now = QDateTime(QDate(2027, 1, 3), QTime(0, 1));
        open("二等奖", "已抽 0 / 3", 9);
        QCOMPARE(env.desktopFiles().filter(QStringLiteral(".txt")).size(), 2); // two dated results files
        env.clock.now = QDateTime(QDate(2027, 1, 3), QTime(0, 10));
        open("二等奖", "已抽 1 / 3", 8);
        QCOMPARE(ReadEventMark()->start, QDateTime(QDate(2027, 1, 2), QTime(0, 0)));
        // The check of the new day's record takes the leaving out of the first
        // day's winner from the first day's record beside it, and holds that
        // record to the bytes the opening saw.
        const QString second = QStringLiteral("2027年1月3日姓名号码抽奖中奖人员名单");
        const Text results = env.readDesktopFile(second + QStringLiteral(".txt"));
        const QByteArray record = env.readDesktopFile(second + QStringLiteral(".record.json"));
        const QString lists = env.runDir() + QStringLiteral("/奖品名单");
        RecordVerdict verdict = VerifyRecord(record, lists, &results, env.desktopDir());
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        verdict = VerifyRecord(record, lists, &results, env.runDir());
        QVERIFY2(verdict.exitCode == 1 && verdict.lines.join('\n').contains(QStringLiteral("不在这份记录旁边")),
                 qPrintable(verdict.lines.join('\n')));
        const QString first = env.desktopDir() + QStringLiteral("/2027年1月2日姓名号码抽奖中奖人员名单.record.json");
        QFile earlier(first);
        QVERIFY(earlier.open(QIODevice::Append));
        earlier.write(" ");
        earlier.close();
        verdict = VerifyRecord(record, lists, &results, env.desktopDir());
        QVERIFY2(verdict.exitCode == 1 && verdict.lines.join('\n').contains(QStringLiteral("被改过")),
                 qPrintable(verdict.lines.join('\n')));
    }

    void aWholeEveningOfThreeRounds()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", Names(12));
        SaveSwitch(ProgramSwitch::WinnerCard, false); // every key press draws
        env.state.prizeList = {gbk("电视"), gbk("手机")};
        WritePlan({{gbk("三等奖"), gbk("蓝牙耳机"), 5, 2, true},
                   {gbk("二等奖"), gbk("空气炸锅"), 2, 2, true},
                   {gbk("一等奖"), gbk("笔记本电脑"), 4, 4, true}});
        Text firstOpening;
        {
            RosterDrawWindow window(env.state);
            window.resize(1366, 768);
            window.show();
            Find<QCheckBox>(window, "选择框_按计划抽奖")->click();
            QVERIFY(Find<QWidget>(window, "面板_抽奖计划")->isVisibleTo(&window));
            QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("三等奖"));
            QCOMPARE(Shown(window, "标签_计划奖品"), QStringLiteral("蓝牙耳机"));
            QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 0 / 5"));
            // 2, 2, then the 1 left.
            for (const char* progress : {"已抽 2 / 5", "已抽 4 / 5"}) {
                DrawOnce(window);
                QCOMPARE(Shown(window, "标签_计划进度"), QString::fromUtf8(progress));
            }
            DrawOnce(window);
            QCOMPARE(WinnersOf(window.draw().results(), "三等奖").size(), 5);
            // The round is over: the next is on show and announced.
            QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("二等奖"));
            QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 0 / 2"));
            QCOMPARE(Shown(window, "标签_计划提示"), QStringLiteral("三等奖 已抽完！下一轮：二等奖 空气炸锅 2 名"));
            // The prize list plays no part.
            QCOMPARE(env.state.prizeList.size(), 2);
            firstOpening = window.draw().results();
            env.messages.answers = {0}; // save
            window.close();
        }
        QVERIFY(env.desktopFiles().size() >= 1);
        RosterDrawWindow window(env.state);
        window.resize(1366, 768);
        window.show();
        QVERIFY(Find<QCheckBox>(window, "选择框_按计划抽奖")->isChecked());
        QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("二等奖"));
        DrawOnce(window);
        const QSet<Text> thirds = WinnersOf(firstOpening, "三等奖");
        QSet<Text> seconds = WinnersOf(window.draw().results(), "二等奖");
        QCOMPARE(seconds.size(), 2);
        // Earlier winners of the evening are out, across the reopening.
        QVERIFY(!seconds.intersects(thirds));
        QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("一等奖"));
        // Both were absent: their places go back to the second round.
        env.messages.answers = {0};
        QTest::keyClick(&window, Qt::Key_Delete);
        QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("二等奖"));
        QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 0 / 2"));
        DrawOnce(window);
        const QSet<Text> redrawn = WinnersOf(window.draw().results(), "二等奖") - seconds;
        QCOMPARE(redrawn.size(), 2);
        QVERIFY(!redrawn.intersects(thirds));
        // 12 - 5 - 2 absent - 2 = 3 people for 4 places: told before, then
        // the three are drawn without a question.
        env.messages.shown.clear();
        DrawOnce(window);
        QCOMPARE(env.messages.shown.first().text,
                 QStringLiteral("一等奖 还有 4 个名额，可抽取的只有 3 人，少 1 人。\r\n本轮只抽取这 3 人。"));
        for (const auto& shown : env.messages.shown)
            QVERIFY(!shown.text.contains(QStringLiteral("剩余人员小于设定人次")));
        QCOMPARE(WinnersOf(window.draw().results(), "一等奖").size(), 3);
        QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 3 / 4"));
        // Nobody is left: the key says so and draws nothing.
        const Text before = window.draw().results();
        env.messages.shown.clear();
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(!window.draw().rolling());
        QCOMPARE(window.draw().results(), before);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("没有可抽取的人")));
        // The workbook names each winner's round.
        env.messages.answers = {0};
        window.close();
        QList<WinnerRow> rows;
        QString reason;
        const QString book =
            WorkbookPathFor(env.desktopDir() + QLatin1Char('/') + FromGbk(WinnersFileName(DrawKind::Roster)));
        QVERIFY2(ReadWinnerRows(book, rows, reason), qPrintable(reason));
        QCOMPARE(rows.size(), 5 + 2 + 2 + 3);
        QCOMPARE(FromGbk(rows.first().level), QStringLiteral("三等奖"));
        QCOMPARE(FromGbk(rows.last().level), QStringLiteral("一等奖"));
    }

    void stepsByKeysAndMenuAskBeforePassingAnUnfinishedRound()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", Names(20));
        WritePlan({{gbk("三等奖"), gbk("耳机"), 3, 1, true}, {gbk("二等奖"), gbk("音箱"), 1, 1, false}});
        RosterDrawWindow window(env.state);
        Find<QCheckBox>(window, "选择框_按计划抽奖")->click();
        env.messages.answers = {1}; // Cancel: stays
        QTest::keyClick(&window, Qt::Key_Down);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("三等奖 还有 3 个名额没有抽取")));
        QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("三等奖"));
        env.messages.answers = {0};
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("二等奖"));
        // The menu offers the way back, not further on.
        QMenu menu;
        window.AddPlanMenuEntries(&menu);
        QList<QAction*> actions = menu.actions();
        actions.removeIf([](QAction* a) { return a->isSeparator(); });
        QCOMPARE(actions.size(), 2);
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(actions[1]->isEnabled());
        actions[1]->trigger();
        QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("三等奖"));
        // Up and Down do nothing while a draw rolls.
        QTest::keyClick(&window, Qt::Key_Space);
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("三等奖"));
        QTest::keyClick(&window, Qt::Key_Space);
        env.messages.answers = {1};
    }

    void progressSurvivesARestartAndForfeitsNameTheirRound()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", Names(30));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
        WritePlan({{gbk("三等奖"), gbk("蓝牙耳机"), 4, 2, true}, {gbk("二等奖"), gbk("空气炸锅"), 10, 2, true}});
        {
            RosterDrawWindow window(env.state);
            for (int stop = 0; stop < 5; ++stop)
                DrawOnce(window);
            QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 6 / 10"));
            env.messages.answers = {0}; // both of the last stop were absent
            QTest::keyClick(&window, Qt::Key_Delete);
            QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 4 / 10"));
            // The line names the round the places went back to.
            QVERIFY(window.draw().results().endsWith(gbk(" 未到场，【二等奖】 空气炸锅 重新抽取 2 人 △\r\n")));
            env.messages.answers = {0};
            window.close();
        }
        // A restart: nothing of the evening is left in memory.
        env.state.roster.plan = PlanProgress{};
        RosterDrawWindow window(env.state);
        QCOMPARE(Shown(window, "标签_计划奖项"), QStringLiteral("二等奖"));
        QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 4 / 10"));
        DrawOnce(window);
        QCOMPARE(Shown(window, "标签_计划进度"), QStringLiteral("已抽 6 / 10"));
        env.messages.answers = {1};
    }

    void theCodeIncludesThePlanOnlyWhenDrawingByIt()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", Names(10));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        QJsonArray withoutPlan;
        {
            RosterDrawWindow window(env.state);
            withoutPlan = window.record().Opening(false).value("lists").toArray();
        }
        WritePlan({{gbk("三等奖"), gbk("耳机"), 3, 1, true}});
        const auto lists = [](RosterDrawWindow& window) {
            return window.record().Opening(false).value("lists").toArray();
        };
        {
            // Off: the opening commits to no plan.
            RosterDrawWindow window(env.state);
            QCOMPARE(lists(window), withoutPlan);
            // Before the first stop the switch takes the plan in, and the
            // code on screen follows.
            auto* code = window.findChild<CommitmentLabel*>();
            const QString before = code->text();
            QCheckBox* plan = Find<QCheckBox>(window, "选择框_按计划抽奖");
            plan->click();
            QCOMPARE(lists(window).last().toObject().value("role").toString(), QStringLiteral("plan"));
            QCOMPARE(code->text(), CommitmentLabel::Caption(window.record().shortCommitment()));
            QVERIFY(code->text() != before);
            DrawOnce(window);
            // The plan is in the code: off and on again as the organiser likes.
            plan->click();
            DrawOnce(window);
            plan->click();
            QVERIFY(plan->isChecked());
            env.messages.answers = {1};
        }
        SaveSwitch(ProgramSwitch::DrawByPlan, false);
        RosterDrawWindow window(env.state);
        DrawOnce(window);
        QCheckBox* plan = Find<QCheckBox>(window, "选择框_按计划抽奖");
        env.messages.shown.clear();
        plan->click();
        // Drawn without the plan in the code: it stays off, and says why.
        QVERIFY(!plan->isChecked());
        QVERIFY(env.messages.lastText().contains(QStringLiteral("校验码中不包含抽奖计划")));
        QVERIFY(!SwitchOn(ProgramSwitch::DrawByPlan));
        QCOMPARE(lists(window), withoutPlan);
        env.messages.answers = {1};
    }

    void planEditedWhileOpenIsToldOnceAndTheWindowKeepsItsCopy()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", Names(10));
        WritePlan({{gbk("三等奖"), gbk("耳机"), 3, 3, true}});
        RosterDrawWindow window(env.state);
        Find<QCheckBox>(window, "选择框_按计划抽奖")->click();
        WritePlan({{gbk("特等奖"), gbk("汽车"), 1, 1, true}});
        env.messages.shown.clear();
        DrawOnce(window);
        int told = 0;
        for (const auto& shown : env.messages.shown)
            told += shown.text.startsWith(QStringLiteral("抽奖计划文件已被修改")) ? 1 : 0;
        QCOMPARE(told, 1);
        QCOMPARE(WinnersOf(window.draw().results(), "三等奖").size(), 3);
        env.messages.answers = {1};
    }
};

QTEST_MAIN(PlanWindowTest)
#include "test_plan_window.moc"
