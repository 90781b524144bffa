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

// The date is part of both names, so the tests find these files only when the evening is saved as
// of 24 March 2013. Under another date readDesktopFile would return an empty array.
const QString kRecord = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");
const QString kResults = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");

QString ListsFolder(const TestEnvironment& env)
{
    return env.runDir() + QStringLiteral("/奖品名单");
}

// Three rounds: 三等奖 2 (one of them absent and drawn again) + 2, 二等奖 1,
// 一等奖 1, drawn by the main key, and one stop without the plan before
// them. Returns the record.
QByteArray PlannedEvening(TestEnvironment& env)
{
    // The planned stops give out seven places in all: 2, then 1 drawn again, then 2, 1 and 1. The
    // list of twelve has to be longer than that, since a stop without the plan comes first.
    QByteArray names;
    for (int i = 1; i <= 12; ++i)
        names += gbk("员工") + QByteArray::number(i) + "\r\n";
    env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), names);
    env.state.prizeList = {gbk("电视"), gbk("手机")};
    SaveSwitch(ProgramSwitch::WinnerCard, false);
    // QVERIFY leaves its function with a bare return, which does not compile where a QByteArray is
    // returned, hence the lambda. A failure marks the test as failed but ends just the lambda, and
    // the evening still plays on.
    [] {
        QVERIFY(WritePlanFile(RunPathU8(datafile::kPrizePlan),
                              {{gbk("三等奖"), gbk("蓝牙耳机"), 4, 2, true},
                               {gbk("二等奖"), gbk("空气炸锅"), 1, 1, true},
                               {gbk("一等奖"), gbk("笔记本电脑"), 1, 1, true}})
                    .ok);
    }();
    RosterDrawWindow window(env.state);
    window.show();
    // Space starts the roll and Space again stops it, so the keys come in pairs. This pair makes
    // stop 0 of the record, drawn before the plan is switched on.
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_Space);
    window.findChild<QCheckBox*>(QStringLiteral("选择框_按计划抽奖"))->click();
    // Round one has 4 places at 2 a stop and takes two passes, rounds two and three take one each.
    // With the stop before and the redraw the record gets 1 + 4 + 1 = 6 stops: index 1 is the
    // first 三等奖 stop, 2 its redraw, 3 the second 三等奖 stop, 4 二等奖 and 5 一等奖. The tests below rely
    // on these positions.
    for (int stop = 0; stop < 4; ++stop) {
        QTest::keyClick(&window, Qt::Key_Space);
        QTest::keyClick(&window, Qt::Key_Space);
        if (stop == 0) {
            // The first winner was absent: one place of the round is drawn again.
            QTest::keyClick(&window, Qt::Key_1);
            QTest::keyClick(&window, Qt::Key_Delete);
            if (!window.draw().rolling())
                qWarning("the redraw did not start");
            // Delete has already set the redraw rolling, so a single Space ends it. Without this
            // one the next pass would stop the redraw with its first key and start a roll with its
            // second.
            QTest::keyClick(&window, Qt::Key_Space);
        }
    }
    env.messages.answers = {0};
    window.close();
    return env.readDesktopFile(kRecord);
}

// The record with `edit` applied to its (only) opening's stop `index`.
QByteArray EditStop(const QByteArray& record, int index, const std::function<void(QJsonObject&)>& edit)
{
    // Qt's JSON values are copies, so the changed stop has to be put back into its array, that
    // into the opening, and so on up to the document. Nothing else is recomputed, which leaves the
    // rest of the record as the draw wrote it. The index counts from 0 and must exist.
    QJsonObject document = QJsonDocument::fromJson(record).object();
    QJsonArray openings = document.value("openings").toArray();
    QJsonObject opening = openings[0].toObject();
    QJsonArray stops = opening.value("stops").toArray();
    QJsonObject stop = stops[index].toObject();
    edit(stop);
    stops[index] = stop;
    opening.insert("stops", stops);
    openings[0] = opening;
    document.insert("openings", openings);
    return QJsonDocument(document).toJson();
}

// Changes round, level and prize together so that the stop agrees with the plan row it now claims.
// What remains wrong is its place in the evening, and the check has to find that rather than a
// mismatched name. The winners stay as drawn.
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
        // A round is kept as one comma-separated string in the order of the plan's fields: level,
        // prize, 4 places, 2 a stop, and 是 for true.
        QCOMPARE(plan.value("items").toArray().first().toString(), QStringLiteral("三等奖,蓝牙耳机,4,2,是"));
        const QJsonArray stops = opening.value("stops").toArray();
        QCOMPARE(stops.size(), 6);
        // A stop drawn without the plan has no round field at all, rather than a round of 0.
        // Rounds that are recorded count from 1.
        QVERIFY(!stops[0].toObject().contains("round"));
        QCOMPARE(stops[2].toObject().value("round").toInt(), 1);
        QCOMPARE(stops[2].toObject().value("prizeMode").toString(), QStringLiteral("redraw"));
        QCOMPARE(stops[4].toObject().value("round").toInt(), 2);
        QCOMPARE(stops[4].toObject().value("level").toString(), QStringLiteral("二等奖"));
        QCOMPARE(stops[4].toObject().value("prizeMode").toString(), QStringLiteral("plan"));
        const Text results = env.readDesktopFile(kResults);
        // Passing the results text has the check compare it with the record too. The tampering
        // test leaves it out, so there the record and the lists folder alone must give the edit
        // away.
        const RecordVerdict verdict = VerifyRecord(record, ListsFolder(env), &results);
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 0, qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("全部一致")), qPrintable(all));
    }

    void tamperingsWithThePlanAreCaught_data()
    {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<QString>("says");
        // Stop 1 claims round 2 while none of the 4 places of round 1 has been drawn, so round 1
        // would have been skipped.
        QTest::newRow("a stop moved to a later round") << "later" << QStringLiteral("没有跳过");
        // 二等奖 has a single place and stop 4 takes it, so when stop 5 claims the same round 0
        // places are left.
        QTest::newRow("a round overdrawn") << "overdrawn" << QStringLiteral("只剩 0 个名额");
        // Stop 4 loses its round but keeps "plan" as its prizeMode, so it cannot pass for a stop
        // drawn outside the plan.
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
            edited = EditStop(record, 1, [](QJsonObject& s) { MoveTo(s, 2, "二等奖", "空气炸锅"); });
        else if (tampering == "overdrawn") // the 一等奖 stop, given to the full 二等奖
            edited = EditStop(record, 5, [](QJsonObject& s) { MoveTo(s, 2, "二等奖", "空气炸锅"); });
        else if (tampering == "no round")
            edited = EditStop(record, 4, [](QJsonObject& s) { s.remove("round"); });
        else {
            // This branch takes whatever key the ones above do not, so a new data row needs a
            // branch of its own before it. The first round grows from 4 places to 9 and the other
            // two rows stay as planned; the other fields of the list entry are not touched.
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
        // The general verdict is not enough: the reason expected for this tampering must appear as
        // well, so a record refused on other grounds does not pass the test.
        QVERIFY2(all.contains(QStringLiteral("不一致")) && all.contains(says), qPrintable(all));
    }
};

QTEST_MAIN(PlanRecordTest)
#include "test_plan_record.moc"
