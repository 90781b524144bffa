// How far the day got in the prize plan comes from what the records prove:
// lines added to or cut from the results text move no round, two copies of
// the program on one data folder give a one-place round once, a save cut
// short counts its draws once, and a draw not saved is still in the record.
#include "app/startup.h"
#include "data/paths.h"
#include "data/prize_plan.h"
#include "data/program_settings.h"
#include "journal/journal.h"
#include "journal/results_save.h"
#include "records/record_verify.h"
#include "roster/roster_draw_window.h"
#include "roster/roster_lines.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const QString kRecord = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");
const QString kResults = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");

// Twelve names and a plan of the rounds given, drawn by the plan, one
// winner card never in the way.
void Prepare(TestEnvironment& env, const QList<PlanRound>& rounds)
{
    QByteArray names;
    for (int i = 1; i <= 12; ++i)
        names += gbk("员工") + QByteArray::number(i) + "\r\n";
    env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), names);
    SaveSwitch(ProgramSwitch::WinnerCard, false);
    SaveSwitch(ProgramSwitch::DrawByPlan, true);
    QVERIFY(WritePlanFile(RunPathU8(datafile::kPrizePlan), rounds).ok);
}

const PlanRound kFirst{gbk("一等奖"), gbk("笔记本电脑"), 1, 1, true};
const PlanRound kSecond{gbk("二等奖"), gbk("空气炸锅"), 1, 1, true};

// The round on show and its "已抽 0 / 1".
QString Shown(const RosterDrawWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("标签_计划奖项"))->text() + ' '
        + window.findChild<QLabel*>(QStringLiteral("标签_计划进度"))->text();
}

void Draw(RosterDrawWindow& window)
{
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_Space);
}

QJsonArray Openings(const TestEnvironment& env)
{
    return QJsonDocument::fromJson(env.readDesktopFile(kRecord)).object().value("openings").toArray();
}

// The results file's lines, and the file written back from them.
QList<Text> ResultLines(const TestEnvironment& env)
{
    return env.readDesktopFile(kResults).split('\n');
}
Text Joined(const QList<Text>& lines)
{
    return lines.join('\n');
}
bool IsForfeitLine(const Text& line)
{
    return line.startsWith(gbk("△ 弃奖重抽： "));
}

// The record with `edit` applied to its opening `index`.
QByteArray EditOpening(const QByteArray& record, int index, const std::function<void(QJsonObject&)>& edit)
{
    QJsonObject document = QJsonDocument::fromJson(record).object();
    QJsonArray openings = document.value("openings").toArray();
    QJsonObject opening = openings[index].toObject();
    edit(opening);
    openings[index] = opening;
    document.insert("openings", openings);
    return QJsonDocument(document).toJson();
}

// `object`'s "time" moved by `seconds` from the time `from` holds.
void MoveTime(QJsonObject& object, const QJsonValue& from, int seconds)
{
    object.insert("time", QDateTime::fromString(from.toString(), Qt::ISODate).addSecs(seconds).toString(Qt::ISODate));
}

// A forgery of an evening's record or results file, and what the check says of it.
struct ForfeitForgery {
    const char* name;
    std::function<void(QByteArray& record, QList<Text>& lines)> edit;
    QString said;
};

} // namespace

class PlanProgressTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetSaveStepHook({}); }

    // The results text is no proof: a forfeit line written into it gives no
    // place back, and one cut out of it takes none.
    void resultLinesMoveNoRound_data()
    {
        QTest::addColumn<bool>("forfeited"); // the winner of 一等奖 was absent
        QTest::addColumn<QString>("reopened");
        QTest::newRow("a forfeit line added") << false << QStringLiteral("二等奖 已抽 0 / 1");
        QTest::newRow("a real forfeit line cut") << true << QStringLiteral("一等奖 已抽 0 / 1");
    }
    void resultLinesMoveNoRound()
    {
        QFETCH(bool, forfeited);
        QFETCH(QString, reopened);
        TestEnvironment env;
        Prepare(env, {kFirst, kSecond});
        {
            RosterDrawWindow window(env.state);
            window.show();
            QCOMPARE(Shown(window), QStringLiteral("一等奖 已抽 0 / 1"));
            Draw(window);
            if (forfeited) {
                env.messages.answers = {0}; // "弃奖重抽"
                QTest::keyClick(&window, Qt::Key_Delete);
                QCOMPARE(Shown(window), QStringLiteral("一等奖 已抽 0 / 1"));
            }
            env.messages.answers = {0};
            window.close();
        }
        const QJsonObject stop = Openings(env)[0].toObject().value("stops").toArray()[0].toObject();
        const QString winner = stop.value("winners").toArray()[0].toString();
        const Text forfeit = RosterPlanForfeit(env.clock.now, {ToGbk(winner)}, kFirst.level, kFirst.prize, 1).lines;
        Text results = env.readDesktopFile(kResults);
        QCOMPARE(results.contains(forfeit), forfeited);
        if (forfeited)
            results.replace(forfeit, Text());
        else
            results += forfeit;
        QFile file(env.desktopDir() + '/' + kResults);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(results) == results.size());
        file.close();

        env.state.roster.plan = PlanProgress{}; // a restart of the program
        RosterDrawWindow window(env.state);
        window.show();
        QCOMPARE(Shown(window), reopened);
        env.messages.answers = {1, 1};
        window.close();
        // The record of the evening checks: a forfeit after its last draw is
        // kept with the opening.
        const QByteArray record = env.readDesktopFile(kRecord);
        const RecordVerdict verdict = VerifyRecord(record, env.runDir() + "/奖品名单");
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        QJsonObject document = QJsonDocument::fromJson(record).object();
        QJsonArray openings = document.value("openings").toArray();
        QJsonObject first = openings[0].toObject();
        QCOMPARE(first.contains("pending"), forfeited);
        if (!forfeited)
            return;
        // Another name said absent is no winner of that draw.
        QJsonObject pending = first.value("pending").toObject();
        pending.insert("redraw", QJsonObject{{"absent", QJsonArray{winner == "员工1" ? "员工2" : "员工1"}}});
        first.insert("pending", pending);
        openings[0] = first;
        document.insert("openings", openings);
        const RecordVerdict forged = VerifyRecord(QJsonDocument(document).toJson(), env.runDir() + "/奖品名单");
        const QString all = forged.lines.join('\n');
        QVERIFY2(forged.exitCode == 1 && all.contains(QStringLiteral("最后一次之后：不一致"))
                     && all.contains(QStringLiteral("不是上一次的中奖者")),
                 qPrintable(all));
    }

    // A forfeit after an opening's last draw shows its code at once, and
    // the check prints the same; every forfeit
    // line of the results file is a forfeit of the record and the reverse,
    // so none can be added to the record, or to or from the results file, and
    // the pending one's fields hold.
    void forfeitsAreBoundToTheHallAndTheResults()
    {
        TestEnvironment env;
        Prepare(env, {kFirst, kSecond});
        QStringList shown; // the forfeit codes on screen
        {
            // 一等奖 drawn, forfeited and drawn again: the next draw carries it.
            RosterDrawWindow window(env.state);
            window.show();
            Draw(window);
            env.messages.answers = {0};
            QTest::keyClick(&window, Qt::Key_Delete);
            Draw(window);
            QCOMPARE(Shown(window), QStringLiteral("二等奖 已抽 0 / 1"));
            env.messages.answers = {0};
            window.close();
        }
        {
            // 二等奖 drawn and forfeited after the last draw: kept pending.
            RosterDrawWindow window(env.state);
            window.show();
            QCOMPARE(Shown(window), QStringLiteral("二等奖 已抽 0 / 1"));
            Draw(window);
            env.messages.answers = {0};
            QTest::keyClick(&window, Qt::Key_Delete);
            const QString code = window.findChild<QLabel*>(QStringLiteral("透明标签_本轮校验码"))->text();
            const QString caption = code.section('\n', 1);
            QVERIFY2(caption.startsWith(QStringLiteral("第 1 次弃奖校验码：")), qPrintable(code));
            shown << caption.section(QStringLiteral("："), 1);
            env.messages.answers = {0};
            window.close();
        }
        const QByteArray record = env.readDesktopFile(kRecord);
        const QList<Text> lines = ResultLines(env);
        QCOMPARE(std::count_if(lines.begin(), lines.end(), IsForfeitLine), 2);
        const auto check = [&](const QByteArray& r, const QList<Text>& l) {
            const Text results = Joined(l);
            return VerifyRecord(r, env.runDir() + "/奖品名单", &results);
        };
        const RecordVerdict honest = check(record, lines);
        const QString all = honest.lines.join('\n');
        QVERIFY2(honest.exitCode == 0, qPrintable(all));
        static const QRegularExpression printed(
            QStringLiteral("弃奖校验码 ([0-9a-f]{12})，须与弃奖后屏幕上显示的相同"));
        QStringList codes;
        for (auto it = printed.globalMatch(all); it.hasNext();)
            codes << it.next().captured(1);
        QCOMPARE(codes, shown);
        QVERIFY2(all.contains(QStringLiteral("一致：结果文件中的 2 条弃奖重抽与记录逐一对应")), qPrintable(all));

        const QJsonObject first = QJsonDocument::fromJson(record).object().value("openings").toArray()[0].toObject();
        const QJsonObject firstLast = first.value("stops").toArray().last().toObject();
        const QJsonValue lastWinners = firstLast.value("winners");
        const std::vector<ForfeitForgery> forgeries{
            {"a forfeit added to the first opening, after its last draw",
             [&](QByteArray& r, QList<Text>&) {
                 r = EditOpening(r, 0, [&](QJsonObject& opening) {
                     QJsonObject pending{{"redraw", QJsonObject{{"absent", lastWinners}}}};
                     MoveTime(pending, firstLast.value("time"), 1);
                     opening.insert("pending", pending);
                 });
             },
             QStringLiteral("第 1 次打开 最后一次之后的“△ 弃奖重抽： %1 未到场”不在结果文件中")
                 .arg(lastWinners.toArray()[0].toString())},
            {"a forfeit line added to the results",
             [](QByteArray&, QList<Text>& l) { l.append(*std::find_if(l.begin(), l.end(), IsForfeitLine)); },
             QStringLiteral("在记录中没有对应的弃奖重抽")},
            {"the pending forfeit's line cut from the results",
             [](QByteArray&, QList<Text>& l) { l.erase(std::find_if(l.rbegin(), l.rend(), IsForfeitLine).base() - 1); },
             QStringLiteral("第 2 次打开 最后一次之后的")},
            {"a carried forfeit's line cut from the results",
             [](QByteArray&, QList<Text>& l) { l.erase(std::find_if(l.begin(), l.end(), IsForfeitLine)); },
             QStringLiteral("第 1 次打开 第 2 次之前的")},
            {"the pending forfeit's absent changed",
             [](QByteArray& r, QList<Text>&) {
                 r = EditOpening(r, 1, [](QJsonObject& opening) {
                     QJsonObject pending = opening.value("pending").toObject();
                     pending.insert("redraw", QJsonObject{{"absent", QJsonArray{QStringLiteral("员工甲")}}});
                     opening.insert("pending", pending);
                 });
             },
             QStringLiteral("不是上一次的中奖者")},
            {"the pending forfeit given a prize back",
             [](QByteArray& r, QList<Text>&) {
                 r = EditOpening(r, 1, [](QJsonObject& opening) {
                     QJsonObject pending = opening.value("pending").toObject();
                     QJsonObject redraw = pending.value("redraw").toObject();
                     redraw.insert("prize", QStringLiteral("电视"));
                     redraw.insert("place", 1);
                     pending.insert("redraw", redraw);
                     opening.insert("pending", pending);
                 });
             },
             QStringLiteral("不是上一次从奖品名单中取出的")},
            {"the pending forfeit moved before the last draw",
             [](QByteArray& r, QList<Text>&) {
                 r = EditOpening(r, 1, [](QJsonObject& opening) {
                     QJsonObject pending = opening.value("pending").toObject();
                     MoveTime(pending, opening.value("stops").toArray().last().toObject().value("time"), -60);
                     opening.insert("pending", pending);
                 });
             },
             QStringLiteral("不在最后一次抽奖与关闭窗口之间")},
            {"the pending forfeit moved after the closing",
             [](QByteArray& r, QList<Text>&) {
                 r = EditOpening(r, 1, [](QJsonObject& opening) {
                     QJsonObject pending = opening.value("pending").toObject();
                     MoveTime(pending, opening.value("closed"), 60);
                     opening.insert("pending", pending);
                 });
             },
             QStringLiteral("不在最后一次抽奖与关闭窗口之间")},
        };
        for (const ForfeitForgery& forgery : forgeries) {
            QByteArray r = record;
            QList<Text> l = lines;
            forgery.edit(r, l);
            const RecordVerdict forged = check(r, l);
            const QString said = forged.lines.join('\n');
            QVERIFY2(forged.exitCode == 1 && said.contains(forgery.said),
                     qPrintable(QString::fromUtf8(forgery.name) + '\n' + said));
        }
    }

    // Two copies of the program on one data folder, each with its own state:
    // the round's one place goes once, whether the second starts after the
    // first has stopped or while it still rolls; the second goes on with the
    // next round, and the record of both checks.
    void twoCopiesGiveAOnePlaceRoundOnce_data()
    {
        QTest::addColumn<bool>("together");
        QTest::newRow("one after the other") << false;
        QTest::newRow("both rolling at once") << true;
    }
    void twoCopiesGiveAOnePlaceRoundOnce()
    {
        QFETCH(bool, together);
        TestEnvironment env;
        Prepare(env, {kFirst, kSecond});
        ProgramState other = env.state;
        RosterDrawWindow first(env.state);
        RosterDrawWindow second(other);
        first.show();
        second.show();
        QCOMPARE(Shown(first), QStringLiteral("一等奖 已抽 0 / 1"));
        QCOMPARE(Shown(second), QStringLiteral("一等奖 已抽 0 / 1"));
        if (together) {
            first.draw().Start(RosterMode::Name);
            second.draw().Start(RosterMode::Name);
            QVERIFY(second.draw().rolling());
            first.draw().Stop({});
            second.draw().Stop({});
        } else {
            Draw(first);
            second.draw().Start(RosterMode::Name);
            QVERIFY(!second.draw().rolling());
        }
        const auto winners = [](RosterDrawWindow& w) { return WinnersIn(w.draw().results()).size(); };
        QCOMPARE(winners(first), 1);
        QCOMPARE(winners(second), 0);
        QVERIFY2(env.messages.lastText().contains(QStringLiteral("已被另一个正在运行的抽奖程序抽完")),
                 qPrintable(env.messages.lastText()));
        QCOMPARE(Shown(second), QStringLiteral("二等奖 已抽 0 / 1"));
        Draw(second);
        QCOMPARE(winners(second), 1);
        env.messages.answers = {0, 0, 0, 0};
        first.close();
        second.close();
        QCOMPARE(Openings(env).size(), 2);
        const Text results = env.readDesktopFile(kResults);
        const RecordVerdict verdict = VerifyRecord(env.readDesktopFile(kRecord), env.runDir() + "/奖品名单", &results);
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
    }

    // A save killed once the text file held the lines, its completion put
    // off at two starts: the journal kept for it holds the same draw as the
    // text file, and counts once.
    void aSaveCutAfterTheTextCountsOnce()
    {
        TestEnvironment env;
        Prepare(env, {{gbk("三等奖"), gbk("蓝牙耳机"), 2, 1, true}});
        {
            RosterDrawWindow window(env.state);
            window.show();
            Draw(window);
            SetSaveStepHook([](int step) { return step == 4; }); // the text saved, then killed
            env.messages.answers = {0};
            window.close();
            SetSaveStepHook({});
            QVERIFY(window.isVisible());
        } // gone without its journals ending, as a kill leaves them
        QVERIFY(env.readDesktopFile(kResults).contains(gbk("恭喜")));
        for (int start = 0; start < 2; ++start) {
            env.messages.answers = {1, 1}; // not now, and not given up
            RecoverInterruptedDrawsAsking();
            RecoverInterruptedRecordsTelling();
        }
        QCOMPARE(JournalFiles(DrawKind::Roster).size(), 1);
        env.state.roster.plan = PlanProgress{};
        RosterDrawWindow window(env.state);
        window.show();
        QCOMPARE(Shown(window), QStringLiteral("三等奖 已抽 1 / 2"));
        env.messages.answers = {1, 1};
        window.close();
    }

    // "不保存", confirmed, then another draw saved: the record holds both
    // openings, the first marked as not saved, and checks with the results
    // file, which holds only the second's winner.
    void aDiscardedOpeningIsListed()
    {
        TestEnvironment env;
        Prepare(env, {{gbk("三等奖"), gbk("蓝牙耳机"), 4, 1, true}});
        SaveSwitch(ProgramSwitch::DrawByPlan, false);
        for (const QList<int>& answers : {QList<int>{1, 1}, QList<int>{0}}) {
            RosterDrawWindow window(env.state);
            window.show();
            Draw(window);
            env.messages.answers = answers;
            window.close();
            QVERIFY(!window.isVisible());
        }
        const QJsonArray openings = Openings(env);
        QCOMPARE(openings.size(), 2);
        QVERIFY(openings[0].toObject().value("discarded").toBool());
        QCOMPARE(openings[0].toObject().value("stops").toArray().size(), 1);
        QVERIFY(!openings[1].toObject().contains("discarded"));
        const Text results = env.readDesktopFile(kResults);
        QCOMPARE(WinnersIn(results).size(), 1);
        const RecordVerdict verdict = VerifyRecord(env.readDesktopFile(kRecord), env.runDir() + "/奖品名单", &results);
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 0 && all.contains(QStringLiteral("第 1 次打开：未保存")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("逐一对应")), qPrintable(all));
    }
};

QTEST_MAIN(PlanProgressTest)
#include "test_plan_progress.moc"
