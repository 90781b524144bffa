// Generated evenings of the wheel draw, played through the real draw, its
// stop rule and the session's journal, record and save, with a key chain
// from a fixed root: two openings (the second sometimes not saved), spins
// announced, spins closed on before their announcement, and spins cut off
// when the organiser goes back to the draw from the close. Every honest
// record checks beside its results file and agrees with it and the
// workbook; one level, prize or result line changed afterwards fails the
// check. XINGLAN_EVENINGS=<n> plays n evenings instead of the usual 200.
#include "journal/draw_record.h"
#include "kit/draw_session.h"
#include "records/record_verify.h"
#include "runtime/gbk.h"
#include "support/evenings.h"
#include "support/fakes.h"
#include "wheel/wheel_draw.h"
#include "wheel/wheel_record.h"

#include <QJsonArray>
#include <QWidget>
#include <QtTest>

using namespace xl;
using xl::testing::EveningScript;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const QString kResults = QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.txt");
const QString kRecord = QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.record.json");

// The close's question: 保存, 不保存 (then 确定不保存), 返回.
const QList<int> kSave{0}, kDiscard{1, 1}, kBack{2};

void PlayOpening(TestEnvironment& env, EveningScript& script, bool mayDiscard)
{
    QWidget window;
    DrawSession session(DrawKind::Wheel, &window, script.Root());
    WheelDraw draw(env.state);
    session.Attach(draw);
    draw.Open();
    RecordWheelLists(session.record(), draw.levelPrizes());
    draw.Tick(WheelTimer::Announce); // the opening announcement
    int spins = script.Pick(1, 8);
    for (int spin = 1; spin <= spins; ++spin) {
        draw.Step();
        draw.Tick(WheelTimer::WindUpEnd); // the sector is drawn
        const bool last = spin == spins;
        if (last && !session.stops().isEmpty() && script.Chance(25)) {
            // Back to the draw from the close: the spin under way is cut off.
            env.messages.answers = kBack;
            if (session.Close())
                qFatal("the close did not go back to the draw");
            spins += script.Pick(0, 2);
            continue;
        }
        draw.Tick(WheelTimer::Stop);
        // The close may come before the announcement: it is made first.
        if (!last || script.Chance(60))
            draw.Tick(WheelTimer::Announce);
    }
    env.messages.answers = mayDiscard && script.Chance(30) ? kDiscard : kSave;
    if (!session.Close())
        qFatal("the close stayed in the draw");
    env.messages.answers.clear();
}

// The evening of `seed`: the levels' prizes, then two openings.
void PlayEvening(TestEnvironment& env, int seed)
{
    EveningScript script{quint64(seed)};
    QByteArray ini = gbk("[奖品]\r\n");
    for (int level = 1; level <= 8; ++level)
        ini += QByteArray::number(level * 100) + '='
            + (script.Chance(15) ? QByteArray() : gbk("奖品") + QByteArray::number(script.Pick(1, 9))) + "\r\n";
    env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), ini);
    PlayOpening(env, script, false);
    PlayOpening(env, script, true);
}

// The workbook's winner of a spin: its level.
Text LevelName(int level)
{
    return LevelCharacter(level) + gbk("等奖");
}

bool Won(const QJsonObject& stop)
{
    return stop.value("level").toInt() > 0;
}

// One spin changed after the evening.
const std::vector<std::pair<const char*, std::function<void(QJsonObject&)>>> kForgeries{
    {"a level", [](QJsonObject& stop) { stop.insert("level", stop.value("level").toInt() % 8 + 1); }},
    {"a level and its winner",
     [](QJsonObject& stop) {
         const int level = stop.value("level").toInt() % 8 + 1;
         stop.insert("level", level);
         stop.insert("winners", QJsonArray{QString::number(level)});
     }},
    {"a prize", [](QJsonObject& stop) { stop.insert("prize", stop.value("prize").toString() + QStringLiteral("乙")); }},
};

} // namespace

class WheelEveningsTest : public QObject {
    Q_OBJECT
private slots:
    void everyHonestEveningChecksAndNoChangedOneDoes()
    {
        const int evenings = xl::testing::EveningCount();
        int checked = 0, cutOff = 0, linesChanged = 0;
        for (int seed = 1; seed <= evenings; ++seed) {
            TestEnvironment env;
            PlayEvening(env, seed);
            const QByteArray record = env.readDesktopFile(kRecord);
            const Text results = env.readDesktopFile(kResults);
            const QString folder = env.runDir() + QStringLiteral("/奖品名单");
            const RecordVerdict verdict = VerifyRecord(record, folder, &results);
            QVERIFY2(verdict.exitCode == 0,
                     qPrintable(QStringLiteral("evening %1:\n%2").arg(seed).arg(verdict.lines.join('\n'))));
            ++checked;
            cutOff += int(record.count("\"abandoned\""));
            const QString disagree = xl::testing::ThreeFilesDisagree(
                record, results, env.desktopDir() + '/' + QString(kResults).replace(".txt", ".xlsx"),
                [](const QJsonObject& stop) {
                    const int level = stop.value("level").toInt();
                    if (!Won(stop))
                        return xl::testing::StopTexts{};
                    return xl::testing::StopTexts{{LevelName(level)}, {LevelCharacter(level) + gbk(" 等奖")}};
                });
            QVERIFY2(disagree.isEmpty(), qPrintable(QStringLiteral("evening %1: %2").arg(seed).arg(disagree)));

            const auto fails = [&](const QByteArray& edited, const Text& lines, const char* what) {
                QVERIFY2(VerifyRecord(edited, folder, &lines).exitCode != 0,
                         qPrintable(QStringLiteral("evening %1: %2 changed, yet it checks").arg(seed).arg(what)));
            };
            for (const auto& [what, edit] : kForgeries) {
                bool found = false;
                const QByteArray forged = xl::testing::EditFirstStop(record, Won, edit, &found);
                QVERIFY(found);
                fails(forged, results, what);
            }
            // A result line's level changed.
            Text edited = results;
            const qsizetype at = edited.indexOf(gbk(" 等奖"));
            QVERIFY(at > 0);
            const Text said = edited.mid(at - 2, 2);
            edited.replace(at - 2, 2, said == LevelCharacter(1) ? LevelCharacter(2) : LevelCharacter(1));
            fails(record, edited, "a result line");
            ++linesChanged;
        }
        qInfo("%d evenings checked; %d spins cut off; %d result lines changed", checked, cutOff, linesChanged);
        QCOMPARE(checked, evenings);
        QVERIFY(cutOff >= evenings / 10);
    }

    // The evening that found it: a record naming another level than the one
    // drawn, its winner left as drawn, checked as 一致 and named the other
    // level in its verdict.
    void aLevelOtherThanTheDrawnOneFailsTheCheck()
    {
        TestEnvironment env;
        PlayEvening(env, 1);
        bool found = false;
        int drawn = 0;
        const QByteArray forged = xl::testing::EditFirstStop(
            env.readDesktopFile(kRecord), Won,
            [&](QJsonObject& stop) {
                drawn = stop.value("level").toInt();
                stop.insert("level", drawn % 8 + 1);
            },
            &found);
        QVERIFY(found);
        const RecordVerdict verdict = VerifyRecord(forged, QString());
        QCOMPARE(verdict.exitCode, 1);
        QVERIFY2(verdict.lines.join('\n').contains(
                     QStringLiteral("等奖不符：记录为 %1 等奖，应为 %2 等奖").arg(drawn % 8 + 1).arg(drawn)),
                 qPrintable(verdict.lines.join('\n')));
    }
};

QTEST_MAIN(WheelEveningsTest)
#include "test_wheel_evenings.moc"
