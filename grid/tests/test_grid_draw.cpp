// The grid run without its window: placement, the highlight run, the winner
// rule, the result log, and settings the ring cannot hold.
#include "data/program_state.h"
#include "data/paths.h"
#include "grid/grid_draw.h"
#include "grid/grid_stop_rule.h"
#include "journal/journal.h"
#include "runtime/gbk.h"
#include "support/chi_squared.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

#include <QtTest>

#include <random>

using namespace xl;
using xl::testing::gbk;
using xl::testing::ScriptedRandom;

namespace {

TextList Prizes(int n)
{
    TextList list;
    for (int i = 1; i <= n; ++i)
        list.append("p" + QByteArray::number(i));
    return list;
}

QString Line(const GridDraw& run)
{
    return FromGbk(run.resultLog());
}

// A ring of the prizes p1..pN opened `across` by `down` on a 1366 screen,
// whose stops take the scripted cells `drawn`.
struct ScriptedRing {
    ScriptedRing(int prizeCount, int across, int down, QList<int> drawn, GridView* view = nullptr) : run(program, view)
    {
        program.gridPrizeList = Prizes(prizeCount);
        random.values = std::move(drawn);
        run.SetRandom(&random);
        run.Open({across, down});
    }
    ProgramState program;
    GridState& state = program.grid;
    ScriptedRandom random;
    GridDraw run;
};

} // namespace

class GridDrawTest : public QObject {
    Q_OBJECT
private slots:
    void placementFollowsTheTable();
    void twoRowsWithoutColumns();
    void firstStartAndStopAnnounceCellOne();
    void lapWrapsAndStopRightAfterAnnouncesCellOne();
    void stopRunsOnToTheDrawnCell();
    void theRunHasStoppedBeforeAnyMessage();
    void everyCellIsEquallyLikelyAndIndependentWhateverTheHold_data();
    void everyCellIsEquallyLikelyAndIndependentWhateverTheHold();
    void aSecondStopOnAStandingGridLogsNothing();
    void runPositionSurvivesReopening();
    void stopBeforeAnyStartDoesNothing();
    void positionBeyondASmallerRingClaimsNoPrize();
    void theSlowDownLandsOnTheCellDrawnAtTheStop_data();
    void theSlowDownLandsOnTheCellDrawnAtTheStop();
    void keysStartAndStop();
    void openingReadsTheSettingsFile();
    void settingsTheRingCannotHold_data();
    void settingsTheRingCannotHold();
    void theStopRuleGivesTheLineAndTheEntry_data();
    void theStopRuleGivesTheLineAndTheEntry();
};

void GridDrawTest::placementFollowsTheTable()
{
    testing::TestEnvironment env;
    ProgramState program;
    program.gridPrizeList = Prizes(10);
    GridState& state = program.grid;
    GridDraw run(program);
    run.Open({3, 2});
    QVERIFY(run.ringBuilt());
    QCOMPARE(run.cellCount(), 10);
    QCOMPARE(run.firstLeft(), 518);
    const QList<QPoint> expected = {
        {518, 15},  {638, 15},  {758, 15}, // top row, left to right
        {758, 129}, {758, 243}, // right column, downwards
        {758, 363}, {638, 363}, {518, 363}, // bottom row, right to left
        {518, 249}, {518, 135}, // left column, upwards
    };
    for (int cell = 1; cell <= 10; ++cell) {
        QCOMPARE(run.cellRect(cell), QRect(expected[cell - 1], QSize(84, 84)));
        QCOMPARE(run.frameRect(cell), QRect(expected[cell - 1] - QPoint(18, 18), QSize(120, 120)));
    }
    // The left column sits 6 pixels lower than the right one.
    QCOMPARE(run.cellRect(10).top() - run.cellRect(4).top(), 6);
    QCOMPARE(run.cellRect(9).top() - run.cellRect(5).top(), 6);
    QVERIFY(run.cellRect(0).isNull());
    QVERIFY(run.cellRect(11).isNull());
}

void GridDrawTest::twoRowsWithoutColumns()
{
    testing::TestEnvironment env;
    ProgramState program;
    program.gridPrizeList = Prizes(6);
    GridState& state = program.grid;
    GridDraw run(program);
    run.Open({3, 0});
    QCOMPARE(run.cellCount(), 6);
    QCOMPARE(run.cellRect(4).left(), run.cellRect(3).left());
    QCOMPARE(run.cellRect(4).top(), 135); // 120 below cell 3
    QCOMPARE(run.cellRect(4).top() - run.cellRect(3).bottom() - 1, 36); // gap of 36
    QCOMPARE(run.cellRect(6).topLeft(), QPoint(518, 135));
}

void GridDrawTest::firstStartAndStopAnnounceCellOne()
{
    testing::TestEnvironment env;
    env.state.gridPrizeList = {"a", "b", "c", "d"};
    GridDraw run(env.state);
    ScriptedRandom random;
    random.values = {1};
    run.SetRandom(&random);
    run.Open({1, 1});
    run.Start();
    QVERIFY(run.running());
    QCOMPARE(run.runPosition(), 1);
    QCOMPARE(env.sound.events, QStringList{QStringLiteral("mp3:1000:音效9.mp3")});
    // Stop before the first tick: cell 1 is drawn, the highlight runs on to it.
    run.Stop();
    QCOMPARE(random.asked, (QList<std::pair<int, int>>{{1, 4}}));
    QVERIFY(run.running());
    QVERIFY(run.resultLog().isEmpty());
    run.Tick();
    QVERIFY(!run.running());
    QCOMPARE(FromGbk(run.headline()), QStringLiteral("恭喜中奖！"));
    QCOMPARE(FromGbk(run.prizeLine()), QStringLiteral("奖品为： a!"));
    QCOMPARE(Line(run), QStringLiteral("1  奖品为： a!\r\n"));
    QCOMPARE(run.frame(1), GridFrame::Highlight);
    QCOMPARE(env.sound.events.mid(1), (QStringList{QStringLiteral("stop"), QStringLiteral("mp3:1:哦呵.mp3")}));
}

void GridDrawTest::lapWrapsAndStopRightAfterAnnouncesCellOne()
{
    testing::TestEnvironment env;
    struct : GridView {
        QList<int> repainted;
        void FrameChanged(int cell) override { repainted.append(cell); }
    } view;
    QList<int>& repainted = view.repainted;
    ScriptedRing ring(4, 1, 1, {4, 1}, &view);
    GridDraw& run = ring.run;
    run.Start();
    for (int i = 0; i < 4; ++i)
        run.Tick();
    QCOMPARE(repainted, (QList<int>{1, 2, 1, 3, 2, 4, 3})); // two frames a tick at most
    QCOMPARE(run.frame(4), GridFrame::Highlight);
    for (int cell = 1; cell <= 3; ++cell)
        QCOMPARE(run.frame(cell), GridFrame::Passed);
    QCOMPARE(run.prizeLine(), QByteArray("p4"));
    QCOMPARE(run.runPosition(), 5);

    // The last cell highlighted: Stop names it exactly once.
    ProgramState copy = ring.program;
    GridDraw last(copy);
    last.SetRandom(&ring.random);
    last.Open({1, 1});
    copy.grid.runPosition = 5;
    last.Start();
    last.Stop(); // cell 4 drawn while it is highlighted: announced at once
    QCOMPARE(Line(last), QStringLiteral("1  奖品为： p4!\r\n"));

    // The wrap-around tick turns the last cell green and highlights cell 1
    // at once: every cell is shown for one tick a lap.
    run.Tick();
    QCOMPARE(run.runPosition(), 2);
    QCOMPARE(run.frame(4), GridFrame::Passed);
    QCOMPARE(run.frame(1), GridFrame::Highlight);
    QCOMPARE(run.prizeLine(), QByteArray("p1"));
    run.Stop();
    QCOMPARE(Line(run), QStringLiteral("1  奖品为： p1!\r\n"));
    QCOMPARE(run.frame(1), GridFrame::Highlight);
}

void GridDrawTest::stopRunsOnToTheDrawnCell()
{
    testing::TestEnvironment env;
    ScriptedRing ring(10, 3, 2, {2});
    GridDraw& run = ring.run;
    ScriptedRandom& random = ring.random;
    run.Start();
    for (int i = 0; i < 3; ++i)
        run.Tick();
    env.sound.events.clear();
    run.Stop();
    // Cell 3 is on show, cell 2 was drawn: the highlight runs on through
    // 4 .. 10 and 1 to 2, a tick at a time, with nothing announced yet.
    QVERIFY(run.finishing());
    for (int tick = 0; tick < 8; ++tick) {
        run.Tick();
        QVERIFY(run.running());
        // Neither key changes the outcome on the way.
        run.Stop();
        run.Start();
    }
    QCOMPARE(random.asked.size(), 1);
    QVERIFY(run.resultLog().isEmpty());
    QVERIFY(env.sound.events.isEmpty());
    run.Tick();
    QVERIFY(!run.running());
    QVERIFY(!run.finishing());
    QCOMPARE(run.highlightedCell(), 2);
    QCOMPARE(Line(run), QStringLiteral("1  奖品为： p2!\r\n"));
    QCOMPARE(FromGbk(run.headline()), QStringLiteral("恭喜中奖！"));
    QCOMPARE(env.sound.events, (QStringList{QStringLiteral("stop"), QStringLiteral("mp3:1:哦呵.mp3")}));
}

void GridDrawTest::theRunHasStoppedBeforeAnyMessage()
{
    testing::TestEnvironment env;
    SetRunDirectory(env.unwritableFolder()); // the journal's notice will show
    ResultsJournal journal(DrawKind::Grid);
    journal.OnTrouble([] { ShowMessage("journal", 0); }); // as the window's session tells it
    ScriptedRing ring(4, 1, 1, {1});
    GridDraw& run = ring.run;
    // Takes each stop, as the window's session does.
    QObject::connect(&run, &DrawModel::stopped, [&journal](const DrawStop& stop) { journal.Log(*stop.outcome); });
    run.Start();
    run.Tick();
    bool runningDuringMessage = true;
    env.messages.onShow = [&] { runningDuringMessage = run.running(); };
    run.Stop();
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(!runningDuringMessage);
    QCOMPARE(run.highlightedCell(), 1);
    env.messages.onShow = nullptr;
}

void GridDrawTest::everyCellIsEquallyLikelyAndIndependentWhateverTheHold_data()
{
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    // A ring has an even number of cells (2 x across + 2 x down).
    QTest::newRow("2 cells") << 1 << 0;
    QTest::newRow("4 cells") << 1 << 1;
    QTest::newRow("10 cells") << 3 << 2;
    QTest::newRow("50 cells") << 13 << 12;
}

void GridDrawTest::everyCellIsEquallyLikelyAndIndependentWhateverTheHold()
{
    QFETCH(int, across);
    QFETCH(int, down);
    testing::TestEnvironment env;
    const int n = 2 * across + 2 * down;
    const TextList prizes = Prizes(n);
    SeedRandom(n);
    std::mt19937 organiserDice(n);
    // Organisers who always hold 0.5 s, 2.0 s or 7.3 s, and one who holds
    // uniformly 1 to 5 s (0).
    for (const int hold : {500, 2000, 7300, 0}) {
        ProgramState program;
        program.gridPrizeList = prizes;
        GridDraw run(program);
        run.Open({across, down});
        std::vector<long long> wins(n);
        // The step from one outcome to the next, around the ring: under a
        // fixed hold it must not follow the last outcome either.
        std::vector<long long> gaps(n);
        int last = -1;
        for (int stop = 0; stop < 100000; ++stop) {
            run.Start();
            const int ms = hold ? hold : std::uniform_int_distribution<int>(1000, 5000)(organiserDice);
            // A lap is n ticks of 16 ms: a hold leaves the ring where its
            // remainder of laps would.
            for (int t = (ms / GridDraw::kTickMs) % n; t > 0; --t)
                run.Tick();
            run.Stop();
            while (run.running())
                run.Tick();
            ++wins[run.highlightedCell() - 1];
            if (last >= 0)
                ++gaps[(run.highlightedCell() - 1 - last + n) % n];
            last = run.highlightedCell() - 1;
            if (stop % 4096 == 0) {
                env.sound.events.clear();
                run.Open({across, down}); // keeps the log short
            }
        }
        const double chi = testing::ChiSquared(wins);
        QVERIFY2(chi < testing::ChiSquaredLimit(n - 1),
                 qPrintable(QStringLiteral("hold %1 ms: chi2 %2").arg(hold).arg(chi)));
        const double chiGaps = testing::ChiSquared(gaps);
        QVERIFY2(chiGaps < testing::ChiSquaredLimit(n - 1),
                 qPrintable(QStringLiteral("hold %1 ms: gaps chi2 %2").arg(hold).arg(chiGaps)));
        QVERIFY(wins.front() > 0 && wins.back() > 0);
    }
}

void GridDrawTest::aSecondStopOnAStandingGridLogsNothing()
{
    testing::TestEnvironment env;
    ScriptedRing ring(4, 1, 1, {2});
    GridDraw& run = ring.run;
    ScriptedRandom& random = ring.random;
    run.Start();
    run.Tick();
    run.Tick();
    run.Stop();
    run.Stop(); // the grid stands: nothing is drawn, announced or logged
    QCOMPARE(random.asked.size(), 1);
    QCOMPARE(Line(run), QStringLiteral("1  奖品为： p2!\r\n"));
    QCOMPARE(run.resultCounter(), 1);
}

void GridDrawTest::runPositionSurvivesReopening()
{
    testing::TestEnvironment env;
    env.state.gridPrizeList = Prizes(6);
    ScriptedRandom random;
    random.values = {3, 4};
    {
        GridDraw first(env.state);
        first.SetRandom(&random);
        first.Open({2, 1});
        first.Start();
        for (int i = 0; i < 3; ++i)
            first.Tick();
        first.Stop();
        QCOMPARE(Line(first), QStringLiteral("1  奖品为： p3!\r\n"));
    }
    GridDraw second(env.state);
    second.SetRandom(&random);
    second.Open({2, 1});
    QCOMPARE(second.resultCounter(), 0);
    QCOMPARE(second.runPosition(), 4);
    QVERIFY(second.resultLog().isEmpty());
    for (int cell = 1; cell <= 6; ++cell)
        QCOMPARE(second.frame(cell), GridFrame::Yellow);
    second.Start();
    second.Tick();
    QCOMPARE(second.frame(4), GridFrame::Highlight);
    second.Stop();
    QCOMPARE(Line(second), QStringLiteral("1  奖品为： p4!\r\n"));
}

void GridDrawTest::stopBeforeAnyStartDoesNothing()
{
    testing::TestEnvironment env;
    env.state.gridPrizeList = Prizes(4);
    struct : GridView {
        int labelChanges = 0;
        void LabelsChanged() override { ++labelChanges; }
    } view;
    GridDraw run(env.state, &view);
    const int& labelChanges = view.labelChanges;
    run.Open({1, 1});
    run.Stop();
    QVERIFY(run.resultLog().isEmpty());
    QCOMPARE(run.resultCounter(), 0);
    QVERIFY(run.headline().isEmpty());
    QVERIFY(run.prizeLine().isEmpty());
    QCOMPARE(labelChanges, 0);
    QVERIFY(env.sound.events.isEmpty());
    for (int cell = 1; cell <= 4; ++cell)
        QCOMPARE(run.frame(cell), GridFrame::Yellow);
    // A draw key on the standing grid starts it instead.
    QVERIFY(run.HandleKey(DrawKey::Space));
    QVERIFY(run.running());
    QVERIFY(run.resultLog().isEmpty());
}

void GridDrawTest::positionBeyondASmallerRingClaimsNoPrize()
{
    testing::TestEnvironment env;
    ProgramState program;
    program.grid.runPosition = 12; // left by an earlier opening with a larger ring
    program.gridPrizeList = Prizes(8);
    GridDraw run(program);
    run.Open({3, 1});
    run.Stop(); // before any Start: nothing is claimed or logged
    QVERIFY(run.resultLog().isEmpty());
    QVERIFY(run.prizeLine().isEmpty());
    // The next run starts over at cell 1, highlighted by its first tick.
    run.Start();
    run.Tick();
    QCOMPARE(run.runPosition(), 2);
    QCOMPARE(run.frame(1), GridFrame::Highlight);
}

void GridDrawTest::keysStartAndStop()
{
    testing::TestEnvironment env;
    ScriptedRing ring(4, 1, 1, {1});
    GridDraw& run = ring.run;
    QVERIFY(run.HandleKey(DrawKey::Enter));
    QVERIFY(run.running());
    run.Tick();
    QVERIFY(run.HandleKey(DrawKey::Space));
    QVERIFY(!run.running());
    QVERIFY(!run.HandleKey(DrawKey::None));
    QCOMPARE(run.resultCounter(), 1);
}

void GridDrawTest::openingReadsTheSettingsFile()
{
    testing::TestEnvironment env;
    env.writeRunFile(QStringLiteral("宫格抽/gongge.ini"),
                     gbk("[横排]\r\n100=2.5\r\n[竖排]\r\n100=3\r\n[背景图片]\r\n100=/tmp/无此图.jpg\r\n"));
    env.state.gridPrizeList = Prizes(10);
    GridDraw run(env.state);
    run.Open();
    QCOMPARE(run.acrossCount(), 2);
    QCOMPARE(run.downCount(), 3);
    QCOMPARE(run.cellCount(), 10);
    QCOMPARE(env.state.grid.cellCount, 10);
    QCOMPARE(FromGbk(run.backgroundPath()), QStringLiteral("/tmp/无此图.jpg"));
    QVERIFY(run.ringBuilt());
}

void GridDrawTest::settingsTheRingCannotHold_data()
{
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<QString>("says");
    QTest::newRow("more than 50 cells") << 20 << 6 << 60 << QStringLiteral("最多只能放 50 个");
    QTest::newRow("no across") << 0 << 2 << 10 << QStringLiteral("横排个数为 0");
    QTest::newRow("negative across") << -3 << 5 << 10 << QStringLiteral("横排个数为 -3");
    QTest::newRow("negative down") << 3 << -1 << 10 << QStringLiteral("竖排个数为 -1");
    QTest::newRow("one prize") << 1 << 0 << 1 << QStringLiteral("只有 1 个奖品，至少要有 2 个");
    QTest::newRow("no prizes") << 1 << 0 << 0 << QStringLiteral("只有 0 个奖品");
    QTest::newRow("fewer prizes than cells")
        << 3 << 2 << 9 << QStringLiteral("宫格共有 10 个格子，但宫格奖品名单只有 9 个奖品");
    QTest::newRow("counts beyond int") << 2000000000 << 2000000000 << 50 << QStringLiteral("最多只能放 50 个");
    QTest::newRow("fits: 50 cells") << 25 << 0 << 50 << QString();
    QTest::newRow("fits: more prizes than cells") << 1 << 0 << 7 << QString();
}

void GridDrawTest::settingsTheRingCannotHold()
{
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(int, prizes);
    QFETCH(QString, says);
    testing::TestEnvironment env;
    ProgramState program;
    program.grid.runPosition = 3;
    program.gridPrizeList = Prizes(prizes);
    GridDraw run(program);
    run.Open({across, down});
    if (says.isEmpty()) {
        QVERIFY(run.ringBuilt());
        QVERIFY(run.problem().isEmpty());
        return;
    }
    QVERIFY(!run.ringBuilt());
    const QString problem = FromGbk(run.problem());
    QVERIFY2(problem.startsWith(QStringLiteral("宫格设置有误：")), qPrintable(problem));
    QVERIFY2(problem.contains(says), qPrintable(problem));
    QVERIFY(problem.contains(QStringLiteral("请在「宫格奖设置」页")));
    // Nothing runs and nothing reads past the list or the cells.
    run.Start();
    QVERIFY(!run.running());
    run.Tick();
    run.Stop();
    QVERIFY(run.resultLog().isEmpty());
    QVERIFY(env.sound.events.isEmpty());
    QVERIFY(run.cellRect(1).isNull());
    QVERIFY(run.prizeOf(1).isEmpty());
    QCOMPARE(program.grid.runPosition, 3);
}


void GridDrawTest::theStopRuleGivesTheLineAndTheEntry_data()
{
    QTest::addColumn<bool>("draw");
    QTest::addColumn<int>("shownCell");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("choicesTaken");
    // A stop of a running grid draws among the ring's 5 cells (3 scripted).
    QTest::newRow("drawn") << true << 0 << 3 << QStringLiteral("7  奖品为： p3!\r\n") << 1;
    // Stops on a standing grid, as records of earlier versions hold them:
    // the cell on show named again, nothing drawn; beyond the ring, none.
    QTest::newRow("named again") << false << 4 << 4 << QStringLiteral("7  奖品为： p4!\r\n") << 0;
    QTest::newRow("beyond the ring") << false << 6 << 0 << QStringLiteral("7   再来一次!\r\n") << 0;
}

void GridDrawTest::theStopRuleGivesTheLineAndTheEntry()
{
    QFETCH(bool, draw);
    QFETCH(int, shownCell);
    QFETCH(int, cell);
    QFETCH(QString, line);
    QFETCH(int, choicesTaken);
    const TextList prizes = Prizes(5);
    ScriptedRandom random;
    random.values = {3};
    const QDateTime when(QDate(2013, 3, 24), QTime(9, 5, 7));
    const GridStopDecision decided =
        DecideGridStop({prizes, 7}, {.when = when, .draw = draw, .shownCell = shownCell}, random);
    QCOMPARE(int(random.asked.size()), choicesTaken);
    QCOMPARE(decided.cell, cell);
    QCOMPARE(FromGbk(decided.stop.outcome->lines), line);
    QCOMPARE(decided.stop.outcome->cell, cell);
    QCOMPARE(decided.stop.outcome->when, when);
    const QString prize = cell > 0 ? QStringLiteral("p%1").arg(cell) : QString();
    QCOMPARE(decided.stop.entry,
             (QJsonObject{{"cell", cell},
                          {"drawn", draw},
                          {"prize", prize},
                          {"winners", cell > 0 ? QJsonArray{QString::number(cell)} : QJsonArray{}}}));
}


void GridDrawTest::theSlowDownLandsOnTheCellDrawnAtTheStop_data()
{
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<int>("drawn");
    QTest::newRow("the next cell") << 3 << 4;
    QTest::newRow("a few cells on") << 3 << 9;
    QTest::newRow("almost a lap") << 5 << 4;
    QTest::newRow("across the lap's end") << 11 << 2;
}

void GridDrawTest::theSlowDownLandsOnTheCellDrawnAtTheStop()
{
    QFETCH(int, ticksBefore);
    QFETCH(int, drawn);
    testing::TestEnvironment env;
    // The same stop with the slow-down and without: the same cell, after
    // as many ticks; only the ticks' periods differ.
    struct Run {
        QString log;
        int ticks = 0;
        QList<int> periods;
    };
    auto run = [&](bool slowDown) {
        ScriptedRing ring(12, 4, 2, {drawn});
        ring.run.SetSlowDown(slowDown);
        Run result;
        QObject::connect(&ring.run, &DrawModel::timerChanged, [&](int, int ms) { result.periods << ms; });
        ring.run.Start();
        for (int i = 0; i < ticksBefore; ++i)
            ring.run.Tick();
        result.periods.clear();
        ring.run.Stop();
        while (ring.run.running() && result.ticks < 100) {
            ring.run.Tick();
            ++result.ticks;
        }
        result.log = Line(ring.run);
        return result;
    };
    const Run plain = run(false);
    const Run slowed = run(true);
    QCOMPARE(slowed.log, plain.log);
    QVERIFY(plain.log.contains(QStringLiteral("p%1!").arg(drawn)));
    QCOMPARE(slowed.ticks, plain.ticks);
    QCOMPARE(plain.periods, QList<int>{0}); // the plain run keeps its pace to the end
    // Slowed: a period per tick to go, never shorter than the one before,
    // the last far longer than the run's, then the timer stops.
    QCOMPARE(slowed.periods.size(), slowed.ticks + 1);
    QCOMPARE(slowed.periods.last(), 0);
    for (int i = 1; i + 1 < slowed.periods.size(); ++i)
        QVERIFY2(slowed.periods[i] + 1 >= slowed.periods[i - 1], qPrintable(QString::number(i)));
    if (slowed.ticks > 1)
        QVERIFY(slowed.periods[slowed.periods.size() - 2] > 3 * GridDraw::kTickMs);
    int total = 0;
    for (int ms : slowed.periods)
        total += ms;
    QVERIFY2(total <= 1200, qPrintable(QString::number(total)));
}

QTEST_MAIN(GridDrawTest)
#include "test_grid_draw.moc"
