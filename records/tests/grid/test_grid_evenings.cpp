// Generated evenings of the grid draw, played through the real draw, its
// stop rule and the session's journal, record and save, with a key chain
// from a fixed root: two openings (the second sometimes not saved, the first
// sometimes taken back to the draw from its close), runs stopped at once or
// after laps, cells whose prize is 再来一次. Every honest record checks beside
// its results file and agrees with it and the workbook; one cell, prize or
// result line changed afterwards fails the check.
// XINGLAN_EVENINGS=<n> plays n evenings instead of the usual 200.
#include "grid/grid_draw.h"
#include "grid/grid_record.h"
#include "journal/draw_record.h"
#include "kit/draw_session.h"
#include "records/record_verify.h"
#include "runtime/gbk.h"
#include "support/evenings.h"
#include "support/fakes.h"

#include <QJsonArray>
#include <QWidget>
#include <QtTest>

using namespace xl;
using xl::testing::EveningScript;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const QString kResults = QStringLiteral("2013年3月24日9时5分7秒宫格抽奖中奖名单.txt");
const QString kRecord = QStringLiteral("2013年3月24日9时5分7秒宫格抽奖中奖名单.record.json");

// The close's question: 保存, 不保存 (then 确定不保存), 返回.
const QList<int> kSave{0}, kDiscard{1, 1}, kBack{2};

// Returns the ring's cells.
int PlayOpening(TestEnvironment& env, EveningScript& script, GridConfig ring, bool mayDiscard)
{
    QWidget window;
    DrawSession session(DrawKind::Grid, &window, script.Root());
    GridDraw draw(env.state);
    session.Attach(draw);
    draw.Open(ring);
    RecordGridLists(session.record(), draw);
    const auto play = [&] {
        for (int action = script.Pick(1, 8); action > 0; --action) {
            draw.Step(); // starts
            for (int tick = script.Pick(0, 30); tick > 0; --tick)
                draw.Tick(GridDraw::kTickTimer);
            draw.Step(); // stops: the highlight runs on to the drawn cell
            // Sometimes the close comes while it is on its way.
            if (action > 1 || script.Chance(70))
                while (draw.finishing())
                    draw.Tick(GridDraw::kTickTimer);
        }
    };
    play();
    if (!session.stops().isEmpty() && script.Chance(25)) {
        env.messages.answers = kBack;
        if (session.Close())
            qFatal("the close did not go back to the draw");
        play();
    }
    env.messages.answers = mayDiscard && script.Chance(30) ? kDiscard : kSave;
    if (!session.Close())
        qFatal("the close stayed in the draw");
    env.messages.answers.clear();
    return draw.cellCount();
}

// The evening of `seed`: its prizes and ring, then two openings. Returns
// the ring's cells.
int PlayEvening(TestEnvironment& env, int seed)
{
    EveningScript script{quint64(seed)};
    env.state.gridPrizeList.clear();
    for (int i = script.Pick(1, 18); i > 0; --i)
        env.state.gridPrizeList.append(script.Chance(20) ? gbk("再来一次")
                                                         : gbk("奖品") + IntegerToText(script.Pick(1, 9)));
    const GridConfig ring{script.Pick(1, 4), script.Pick(0, 3)};
    const int cells = PlayOpening(env, script, ring, false);
    PlayOpening(env, script, ring, true);
    return cells;
}

bool HasCell(const QJsonObject& stop)
{
    return stop.value("cell").toInt() > 0;
}

// One stop changed after the evening, with the ring's cells.
const std::vector<std::pair<const char*, std::function<void(QJsonObject&, int)>>> kForgeries{
    {"a cell", [](QJsonObject& stop, int cells) { stop.insert("cell", stop.value("cell").toInt() % cells + 1); }},
    {"a cell and its winner",
     [](QJsonObject& stop, int cells) {
         const int cell = stop.value("cell").toInt() % cells + 1;
         stop.insert("cell", cell);
         stop.insert("winners", QJsonArray{QString::number(cell)});
     }},
    {"a prize",
     [](QJsonObject& stop, int) { stop.insert("prize", stop.value("prize").toString() + QStringLiteral("乙")); }},
};

} // namespace

class GridEveningsTest : public QObject {
    Q_OBJECT
private slots:
    void everyHonestEveningChecksAndNoChangedOneDoes()
    {
        const int evenings = xl::testing::EveningCount();
        int checked = 0, cellsChanged = 0, linesChanged = 0, tryAgain = 0;
        for (int seed = 1; seed <= evenings; ++seed) {
            TestEnvironment env;
            const int cells = PlayEvening(env, seed);
            if (!env.desktopFiles().contains(kResults))
                continue; // no ring could be built, or nothing was drawn
            const QByteArray record = env.readDesktopFile(kRecord);
            const Text results = env.readDesktopFile(kResults);
            const QString folder = env.runDir() + QStringLiteral("/奖品名单");
            const RecordVerdict verdict = VerifyRecord(record, folder, &results);
            QVERIFY2(verdict.exitCode == 0,
                     qPrintable(QStringLiteral("evening %1:\n%2").arg(seed).arg(verdict.lines.join('\n'))));
            ++checked;
            tryAgain += results.count(gbk("再来一次"));
            const QString disagree = xl::testing::ThreeFilesDisagree(
                record, results, env.desktopDir() + '/' + QString(kResults).replace(".txt", ".xlsx"),
                [](const QJsonObject&) {
                    return xl::testing::StopTexts{{Text()}, {}};
                });
            QVERIFY2(disagree.isEmpty(), qPrintable(QStringLiteral("evening %1: %2").arg(seed).arg(disagree)));

            const auto fails = [&](const QByteArray& edited, const Text& lines, const char* what) {
                QVERIFY2(VerifyRecord(edited, folder, &lines).exitCode != 0,
                         qPrintable(QStringLiteral("evening %1: %2 changed, yet it checks").arg(seed).arg(what)));
            };
            bool found = false;
            for (const auto& [what, edit] : kForgeries) {
                if (cells < 2 && what != std::string("a prize"))
                    continue; // one cell: no other to name
                const QByteArray forged = xl::testing::EditFirstStop(
                    record, HasCell, [&, edit = edit](QJsonObject& stop) { edit(stop, cells); }, &found);
                QVERIFY(found);
                fails(forged, results, what);
                if (what == std::string("a cell"))
                    ++cellsChanged;
            }
            // A result line's prize changed.
            Text edited = results;
            const qsizetype at = edited.indexOf(gbk("奖品"));
            if (at >= 0) {
                edited.insert(at, gbk("大"));
                fails(record, edited, "a result line");
                ++linesChanged;
            }
        }
        qInfo("%d evenings, %d saved and checked; changed: %d cells, %d result lines; %d 再来一次 lines", evenings,
              checked, cellsChanged, linesChanged, tryAgain);
        QVERIFY(checked >= evenings / 2);
        QVERIFY(cellsChanged >= evenings / 3);
        QVERIFY(linesChanged >= evenings / 3);
        QVERIFY(tryAgain >= evenings / 5);
    }

    // The evening that found it: a record naming another cell than the one
    // drawn, its winner left as drawn, checked as 一致 and named the other
    // cell in its verdict.
    void aCellOtherThanTheDrawnOneFailsTheCheck()
    {
        TestEnvironment env;
        const int cells = PlayEvening(env, 2);
        QCOMPARE(cells, 6);
        const QByteArray record = env.readDesktopFile(kRecord);
        bool found = false;
        int drawn = 0;
        const QByteArray forged = xl::testing::EditFirstStop(
            record, HasCell,
            [&](QJsonObject& stop) {
                drawn = stop.value("cell").toInt();
                stop.insert("cell", drawn % cells + 1);
            },
            &found);
        QVERIFY(found);
        const RecordVerdict verdict = VerifyRecord(forged, QString());
        QCOMPARE(verdict.exitCode, 1);
        QVERIFY2(verdict.lines.join('\n').contains(
                     QStringLiteral("格子不符：记录为第 %1 格，应为第 %2 格").arg(drawn % cells + 1).arg(drawn)),
                 qPrintable(verdict.lines.join('\n')));
    }
};

QTEST_MAIN(GridEveningsTest)
#include "test_grid_evenings.moc"
