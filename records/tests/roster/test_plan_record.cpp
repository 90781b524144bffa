// A planned evening in the draw record and its check: the plan is part of
// what the code on screen commits to, each stop names its round, and the
// check replays the plan, catching stops moved between rounds and rounds
// overdrawn.
#include "data/paths.h"
#include "data/prize_plan.h"
#include "data/program_settings.h"
#include "journal/draw_record.h"
#include "records/record_verify.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "runtime/seeded_random.h"
#include "support/fakes.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const QString kRecord = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");
const QString kResults = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");

QString ListsFolder(const TestEnvironment& env)
{
    return env.runDir() + QStringLiteral("/奖品名单");
}

// Three rounds: 三等奖 2 (one of them absent and drawn again) + 2, 二等奖 1,
// 一等奖 1, drawn by the main key, then the switch turned off for one stop
// without the plan and on again. Returns the record.
QByteArray PlannedEvening(TestEnvironment& env)
{
    QByteArray names;
    for (int i = 1; i <= 12; ++i)
        names += gbk("员工") + QByteArray::number(i) + "\r\n";
    env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), names);
    env.state.prizeList = {gbk("电视"), gbk("手机")};
    SaveSwitch(ProgramSwitch::WinnerCard, false);
    [] {
        QVERIFY(WritePlanFile(RunPathU8(datafile::kPrizePlan),
                              {{gbk("三等奖"), gbk("蓝牙耳机"), 4, 2, true},
                               {gbk("二等奖"), gbk("空气炸锅"), 1, 1, true},
                               {gbk("一等奖"), gbk("笔记本电脑"), 1, 1, true}})
                    .ok);
    }();
    RosterDrawWindow window(env.state);
    window.show();
    QCheckBox* plan = window.findChild<QCheckBox*>(QStringLiteral("选择框_按计划抽奖"));
    plan->click();
    for (int stop = 0; stop < 4; ++stop) {
        QTest::keyClick(&window, Qt::Key_Space);
        QTest::keyClick(&window, Qt::Key_Space);
        if (stop == 0) {
            // The first winner was absent: one place of the round is drawn again.
            QTest::keyClick(&window, Qt::Key_1);
            QTest::keyClick(&window, Qt::Key_Delete);
            if (!window.draw().rolling())
                qWarning("the redraw did not start");
            QTest::keyClick(&window, Qt::Key_Space);
        }
    }
    // The plan is in the code: off for a stop, then on again.
    plan->click();
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_Space);
    plan->click();
    if (!plan->isChecked())
        qWarning("the switch did not turn on again");
    env.messages.answers = {0};
    window.close();
    return env.readDesktopFile(kRecord);
}

// The record with `edit` applied to its (only) opening's stop `index`.
QByteArray EditStop(const QByteArray& record, int index, const std::function<void(QJsonObject&)>& edit)
{
    QJsonObject document = QJsonDocument::fromJson(record).object();
    QJsonArray openings = document.value("openings").toArray();
    QJsonObject opening = openings[0].toObject();
    QJsonArray stops = opening.value("stops").toArray();
    if (index >= stops.size())
        return {}; // no such stop: the check refuses an empty record
    QJsonObject stop = stops[index].toObject();
    edit(stop);
    stops[index] = stop;
    opening.insert("stops", stops);
    openings[0] = opening;
    document.insert("openings", openings);
    return QJsonDocument(document).toJson();
}

// Two openings of the same day by the plan below, each after a restart of
// the program: the first draws 三等奖 full, the second draws 二等奖's two
// places one by one. Returns the record.
QByteArray TwoOpeningsWithARestart(TestEnvironment& env)
{
    QByteArray names;
    for (int i = 1; i <= 12; ++i)
        names += gbk("员工") + QByteArray::number(i) + "\r\n";
    env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), names);
    SaveSwitch(ProgramSwitch::WinnerCard, false);
    SaveSwitch(ProgramSwitch::DrawByPlan, true);
    [] {
        QVERIFY(
            WritePlanFile(RunPathU8(datafile::kPrizePlan),
                          {{gbk("三等奖"), gbk("蓝牙耳机"), 4, 2, true}, {gbk("二等奖"), gbk("空气炸锅"), 2, 1, true}})
                .ok);
    }();
    for (int opening = 0; opening < 2; ++opening) {
        env.state.roster.plan = PlanProgress{}; // nothing kept in memory
        env.clock.now = env.clock.now.addSecs(60); // a minute later
        RosterDrawWindow window(env.state);
        window.show();
        for (int stop = 0; stop < 2; ++stop) {
            QTest::keyClick(&window, Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_Space);
        }
        env.messages.answers = {0};
        window.close();
    }
    return env.readDesktopFile(kRecord);
}

// `record` with `edit` applied to the lists of its opening `index`, and
// the opening's code made to agree with them (only the code on screen
// tells such a record from a true one).
QByteArray EditLists(const QByteArray& record, int index, const std::function<void(QJsonArray&)>& edit)
{
    QJsonObject document = QJsonDocument::fromJson(record).object();
    QJsonArray openings = document.value("openings").toArray();
    QJsonObject opening = openings[index].toObject();
    QJsonArray lists = opening.value("lists").toArray();
    edit(lists);
    opening.insert("lists", lists);
    opening.insert("code", OpeningCode(opening));
    openings[index] = opening;
    document.insert("openings", openings);
    return QJsonDocument(document).toJson();
}

void MoveTo(QJsonObject& stop, int round, const char* level, const char* prize)
{
    stop.insert("round", round);
    stop.insert("level", RecordText(gbk(level)));
    stop.insert("prize", RecordText(gbk(prize)));
}

} // namespace

class PlanRecordTest : public QObject {
    Q_OBJECT
private slots:
    void aPlannedEveningChecksWhole()
    {
        TestEnvironment env;
        const QByteArray record = PlannedEvening(env);
        const QJsonObject opening = QJsonDocument::fromJson(record).object().value("openings").toArray()[0].toObject();
        // The plan is the opening's last list, kept whole.
        const QJsonObject plan = opening.value("lists").toArray().last().toObject();
        QCOMPARE(plan.value("role").toString(), QStringLiteral("plan"));
        QCOMPARE(plan.value("items").toArray().first().toString(), QStringLiteral("三等奖,蓝牙耳机,4,2,是"));
        const QJsonArray stops = opening.value("stops").toArray();
        QCOMPARE(stops.size(), 6);
        QVERIFY(!stops[5].toObject().contains("round"));
        QCOMPARE(stops[1].toObject().value("round").toInt(), 1);
        QCOMPARE(stops[1].toObject().value("prizeMode").toString(), QStringLiteral("redraw"));
        QCOMPARE(stops[3].toObject().value("round").toInt(), 2);
        QCOMPARE(stops[3].toObject().value("level").toString(), QStringLiteral("二等奖"));
        QCOMPARE(stops[3].toObject().value("prizeMode").toString(), QStringLiteral("plan"));
        const Text results = env.readDesktopFile(kResults);
        const RecordVerdict verdict = VerifyRecord(record, ListsFolder(env), &results);
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 0, qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("全部一致")), qPrintable(all));
    }

    void aRestartGoesOnFromWhereTheDayStoodAndChecks()
    {
        TestEnvironment env;
        const QByteArray record = TwoOpeningsWithARestart(env);
        const QJsonArray openings = QJsonDocument::fromJson(record).object().value("openings").toArray();
        QCOMPARE(openings.size(), 2);
        // The first opening started from nothing; the second commits to the
        // places the day had given.
        QCOMPARE(openings[0].toObject().value("lists").toArray().last().toObject().value("role").toString(),
                 QStringLiteral("plan"));
        const QJsonObject start = openings[1].toObject().value("lists").toArray().last().toObject();
        QCOMPARE(start.value("role").toString(), QStringLiteral("plan-start"));
        QCOMPARE(start.value("items").toArray(), (QJsonArray{QStringLiteral("4"), QStringLiteral("0")}));
        const QJsonArray stops = openings[1].toObject().value("stops").toArray();
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops[0].toObject().value("round").toInt(), 2);
        const Text results = env.readDesktopFile(kResults);
        const RecordVerdict verdict = VerifyRecord(record, ListsFolder(env), &results);
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));

        // The check goes on from the committed start: one more place
        // claimed for 二等奖 overdraws it; without the start, 三等奖 was
        // never full; an edited start without its digest is caught as such.
        const auto check = [&](const QByteArray& edited, const QString& says) {
            const RecordVerdict v = VerifyRecord(edited, ListsFolder(env));
            const QString text = v.lines.join('\n');
            QVERIFY2(v.exitCode == 1 && text.contains(QStringLiteral("不一致")) && text.contains(says),
                     qPrintable(text));
        };
        check(EditLists(record, 1,
                        [](QJsonArray& lists) {
                            QJsonObject s = lists.last().toObject();
                            const TextList given{"4", "1"};
                            s.insert("items", RecordTexts(given));
                            s.insert("sha256", Sha256Hex(ItemsBytes(given)));
                            lists[lists.size() - 1] = s;
                        }),
              QStringLiteral("只剩 0 个名额"));
        check(EditLists(record, 1, [](QJsonArray& lists) { lists.removeLast(); }), QStringLiteral("没有跳过"));
        // The start must be what the opening before gave: a place of
        // 三等奖 given back by a line forged into the results, or one of
        // 二等奖 taken by a forfeit line cut out of them, is caught even
        // with the digest and the code made to agree.
        const auto startAt = [](const TextList& given) {
            return [given](QJsonArray& lists) {
                QJsonObject s = lists.last().toObject();
                s.insert("items", RecordTexts(given));
                s.insert("sha256", Sha256Hex(ItemsBytes(given)));
                lists[lists.size() - 1] = s;
            };
        };
        check(EditLists(record, 1, startAt({"3", "0"})),
              QStringLiteral("记录为已抽 3 个名额，记录中此前各次打开抽出的是 4 个"));
        check(EditLists(record, 1, startAt({"4", "1"})),
              QStringLiteral("记录为已抽 1 个名额，记录中此前各次打开抽出的是 0 个"));
        check(EditLists(record, 1,
                        [](QJsonArray& lists) {
                            QJsonObject s = lists.last().toObject();
                            s.insert("items", QJsonArray{QStringLiteral("3"), QStringLiteral("0")});
                            lists[lists.size() - 1] = s;
                        }),
              QStringLiteral("条目被改过"));
    }

    void tamperingsWithThePlanAreCaught_data()
    {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<QString>("says");
        QTest::newRow("a stop moved to a later round") << "later" << QStringLiteral("没有跳过");
        QTest::newRow("a round overdrawn") << "overdrawn" << QStringLiteral("只剩 0 个名额");
        QTest::newRow("a planned stop without its round") << "no round" << QStringLiteral("没有记录是哪一轮");
        QTest::newRow("the plan's rounds edited") << "plan" << QStringLiteral("条目被改过");
    }
    void tamperingsWithThePlanAreCaught()
    {
        QFETCH(QString, tampering);
        QFETCH(QString, says);
        TestEnvironment env;
        const QByteArray record = PlannedEvening(env);
        QByteArray edited;
        if (tampering == "later") // the first 三等奖 stop, drawn for 二等奖
            edited = EditStop(record, 0, [](QJsonObject& s) { MoveTo(s, 2, "二等奖", "空气炸锅"); });
        else if (tampering == "overdrawn") // the 一等奖 stop, given to the full 二等奖
            edited = EditStop(record, 4, [](QJsonObject& s) { MoveTo(s, 2, "二等奖", "空气炸锅"); });
        else if (tampering == "no round")
            edited = EditStop(record, 3, [](QJsonObject& s) { s.remove("round"); });
        else {
            QJsonObject document = QJsonDocument::fromJson(record).object();
            QJsonArray openings = document.value("openings").toArray();
            QJsonObject opening = openings[0].toObject();
            QJsonArray lists = opening.value("lists").toArray();
            QJsonObject plan = lists.last().toObject();
            plan.insert("items",
                        QJsonArray{QStringLiteral("三等奖,蓝牙耳机,9,2,是"), QStringLiteral("二等奖,空气炸锅,1,1,是"),
                                   QStringLiteral("一等奖,笔记本电脑,1,1,是")});
            lists[lists.size() - 1] = plan;
            opening.insert("lists", lists);
            openings[0] = opening;
            document.insert("openings", openings);
            edited = QJsonDocument(document).toJson();
        }
        const RecordVerdict verdict = VerifyRecord(edited, ListsFolder(env));
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 1, qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("不一致")) && all.contains(says), qPrintable(all));
    }
};

QTEST_MAIN(PlanRecordTest)
#include "test_plan_record.moc"
