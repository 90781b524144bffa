// An evening drawn by weight ("按权重抽取") from the window: the stage says
// so, the weight-0 guest never wins, the record checks whole beside the
// results with the codes the hall saw, and a weight changed after the draw,
// a stop passed off as uniform or a total edited is "不一致".
#include "data/program_settings.h"
#include "journal/draw_record.h"
#include "records/record_verify.h"
#include "roster/people_stage.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const QString kRecord = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");
const QString kResults = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");
const QString kPeopleFile = QStringLiteral("奖品名单/人员名单.csv");

// Years of service as weights; 赵敏 joined this month (0), 陈静 has none
// given (1).
const char* const kPeople = "姓名,工号,部门,权重\r\n"
                            "张伟,1001,销售部,8\r\n"
                            "李娜,1002,销售部,3\r\n"
                            "王强,1003,管理层,12\r\n"
                            "赵敏,1004,市场部,0\r\n"
                            "刘洋,1005,市场部,5\r\n"
                            "陈静,1006,管理层,\r\n"
                            "杨帆,1007,销售部,2\r\n";

struct Evening {
    QByteArray record;
    Text results;
    QString openingCode; // as shown before the first stop
    QStringList stopCodes; // as shown after each stop
    bool stageSaid = false; // "本轮按权重抽取" on the stage while drawing by weight
    bool stageQuietWhenOff = false; // and not after the switch went off
};

// Three stops by weight (one winner, two, one), then one with the switch
// off; saved.
Evening DrawEvening(TestEnvironment& env)
{
    env.writeRunFile(kPeopleFile, gbk(kPeople));
    SaveSwitch(ProgramSwitch::WinnerCard, false);
    SaveSwitch(ProgramSwitch::DrawFromPeople, true);
    SaveSwitch(ProgramSwitch::DrawByWeight, true);
    Evening evening;
    {
        RosterDrawWindow window(env.state);
        window.show();
        window.findChild<QCheckBox*>(QStringLiteral("选择框1"))->setChecked(true); // "取消图片抽"
        auto* weightBox = window.findChild<QCheckBox*>(QStringLiteral("选择框_按权重抽取"));
        auto* said = window.findChild<QLabel*>(QStringLiteral("标签_按权重抽取"));
        auto* code = window.findChild<QLabel*>(QStringLiteral("透明标签_本轮校验码"));
        if (!weightBox || !said || !code || !weightBox->isChecked())
            return evening;
        evening.openingCode = code->text().section(QStringLiteral("："), 1, 1).section('\n', 0, 0);
        const auto stop = [&](const char* count) {
            window.draw().Start(RosterMode::Name);
            window.draw().Stop(count);
            evening.stopCodes << code->text().section('\n', 1).section(QStringLiteral("："), 1);
        };
        evening.stageSaid = said->isVisible() && said->text() == QStringLiteral("本轮按权重抽取");
        stop("1");
        stop("2");
        stop("1");
        weightBox->setChecked(false);
        evening.stageQuietWhenOff = !said->isVisible();
        stop("1");
        env.messages.answers = {0};
        window.close();
    }
    evening.record = env.readDesktopFile(kRecord);
    evening.results = env.readDesktopFile(kResults);
    return evening;
}

QString ListsFolder(const TestEnvironment& env)
{
    return env.runDir() + QStringLiteral("/奖品名单");
}

QJsonArray Stops(const QByteArray& record)
{
    return QJsonDocument::fromJson(record).object().value("openings")[0]["stops"].toArray();
}

QByteArray EditStop(const QByteArray& record, int index, const std::function<void(QJsonObject&)>& edit)
{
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

} // namespace

class WeightedDrawTest : public QObject {
    Q_OBJECT
private slots:
    void aWeightedEveningChecksWithTheCodesShown()
    {
        TestEnvironment env;
        const Evening evening = DrawEvening(env);
        QVERIFY(evening.stageSaid);
        QVERIFY(evening.stageQuietWhenOff);
        const QJsonArray stops = Stops(evening.record);
        QCOMPARE(stops.size(), 4);
        for (int s = 0; s < 3; ++s) {
            const QJsonObject weights = stops[s].toObject().value("weights").toObject();
            QCOMPARE(weights.value("sha256").toString(), PeopleWeightsSha256(PeopleFromBytes(gbk(kPeople)).people));
            for (const QJsonValue& winner : stops[s].toObject().value("winners").toArray())
                QVERIFY(winner.toString() != QStringLiteral("赵敏"));
        }
        // The first stop's pool: all of weight above 0, 31 in all.
        QCOMPARE(stops[0].toObject().value("weights")["total"].toInt(), 31);
        QCOMPARE(stops[0].toObject().value("pool")["entries"].toInt(), 6);
        QVERIFY(!stops[3].toObject().contains("weights"));

        const RecordVerdict verdict = VerifyRecord(evening.record, ListsFolder(env), &evening.results);
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 0 && all.contains(QStringLiteral("全部一致")), qPrintable(all));
        // The codes the check prints are those the hall saw.
        QStringList printed;
        static const QRegularExpression stopCode(QStringLiteral("本次校验码 ([0-9a-f]{12})"));
        for (const QString& line : verdict.lines)
            if (const auto m = stopCode.match(line); m.hasMatch())
                printed << m.captured(1);
        QCOMPARE(printed, evening.stopCodes);
        QVERIFY(all.contains(QStringLiteral("校验码 ") + evening.openingCode));
    }

    // A people list without a 权重 column has nothing to draw by: the box
    // is not offered, the stage says nothing, and the stops are uniform
    // ones, whatever the saved switch says.
    void withoutTheColumnTheDrawIsUniform()
    {
        TestEnvironment env;
        env.writeRunFile(kPeopleFile,
                         gbk("姓名,工号,部门\r\n张伟,1001,销售部\r\n李娜,1002,销售部\r\n"
                             "王强,1003,管理层\r\n"));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        SaveSwitch(ProgramSwitch::DrawByWeight, true);
        RosterDrawWindow window(env.state);
        window.show();
        auto* weightBox = window.findChild<QCheckBox*>(QStringLiteral("选择框_按权重抽取"));
        auto* said = window.findChild<QLabel*>(QStringLiteral("标签_按权重抽取"));
        QVERIFY(weightBox && said);
        QVERIFY(!weightBox->isVisible() && !said->isVisible());
        window.draw().Start(RosterMode::Name);
        QVERIFY(!said->isVisible());
        window.draw().Stop("1");
        const QJsonArray stops = window.record().Opening(false).value("stops").toArray();
        QCOMPARE(stops.size(), 1);
        QVERIFY(!stops[0].toObject().contains("weights"));
        env.messages.answers = {1};
        window.close();
    }

    // What was changed after the evening, and what the check says of it.
    void aChangeAfterTheDrawIsCaught_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("says");
        QTest::newRow("a weight in the people list") << "people file" << QStringLiteral("人员名单中的权重与抽奖时不同");
        QTest::newRow("a weighted stop passed off as uniform") << "uniform" << QStringLiteral("不一致");
        QTest::newRow("the total") << "total" << QStringLiteral("权重合计不符");
        QTest::newRow("the digest") << "digest" << QStringLiteral("权重的校验值与人员名单中的权重不符");
        QTest::newRow("the weight-0 guest made a winner") << "zero" << QStringLiteral("权重是 0");
        QTest::newRow("a uniform stop made weighted") << "weighted" << QStringLiteral("不一致");
    }
    void aChangeAfterTheDrawIsCaught()
    {
        QFETCH(QString, change);
        QFETCH(QString, says);
        TestEnvironment env;
        const Evening evening = DrawEvening(env);
        QVERIFY(!evening.record.isEmpty());
        QByteArray record = evening.record;
        const QJsonArray stops = Stops(record);
        const QString firstWinner = stops[0].toObject().value("winners")[0].toString();
        if (change == "people file") {
            // The first winner's weight lowered, as if to show they barely
            // stood a chance.
            QByteArray people = gbk(kPeople);
            const QByteArray line = people.mid(people.indexOf(ToGbk(firstWinner)));
            const QByteArray row = line.left(line.indexOf("\r\n"));
            people.replace(row, row.left(row.lastIndexOf(',') + 1) + (row.endsWith(",1") ? "2" : "1"));
            env.writeRunFile(kPeopleFile, people);
        } else if (change == "uniform") {
            record = EditStop(record, 0, [](QJsonObject& s) { s.remove("weights"); });
        } else if (change == "total") {
            record = EditStop(record, 0, [](QJsonObject& s) {
                s.insert("weights", QJsonObject{{"sha256", s.value("weights")["sha256"]}, {"total", 32}});
            });
        } else if (change == "digest") {
            record = EditStop(record, 0, [](QJsonObject& s) {
                s.insert("weights", QJsonObject{{"sha256", QString(64, QLatin1Char('0'))}, {"total", 31}});
            });
        } else if (change == "zero") {
            record =
                EditStop(record, 0, [](QJsonObject& s) { s.insert("winners", QJsonArray{QStringLiteral("赵敏")}); });
        } else if (change == "weighted") {
            record = EditStop(record, 3, [&](QJsonObject& s) { s.insert("weights", stops[2]["weights"]); });
        }
        const RecordVerdict verdict = VerifyRecord(record, ListsFolder(env));
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 1 && all.contains(QStringLiteral("不一致")) && all.contains(says),
                 qPrintable(all));
    }
};

QTEST_MAIN(WeightedDrawTest)
#include "test_weighted_draw.moc"
