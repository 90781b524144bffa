// The session of a draw window and the draw it runs: every stop the draw
// reports is journaled and recorded by the session before the window shows
// it, the draw's timers run as it asks and stand still while the close asks,
// and the draw keys reach the draw through one key map.
#include "grid/grid_draw_window.h"
#include "kit/draw_session.h"
#include "support/fakes.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// A draw whose step takes one choice and reports a stop, with one timer
// whose ticks it counts.
class FakeDraw final : public DrawModel {
public:
    bool Step() override
    {
        ++steps;
        random->Int(1, 6);
        emit stopped(Won(steps));
        return true;
    }
    void SetRandom(RandomSource* source) override { random = source; }
    std::vector<DrawTimerSpec> Timers() const override { return {{"时钟甲"}}; }
    void Tick(int timer) override { ticks += timer == 0; }
    bool busy() const override { return false; }
    void Settle() override { ++settled; }
    void Resume() override { ++resumed; }

    static DrawStop Won(int n)
    {
        StopOutcome outcome;
        outcome.kind = DrawKind::Grid;
        outcome.prize = gbk("台灯");
        outcome.lines = QByteArray::number(n) + gbk("  奖品为： 台灯!\r\n");
        return {.outcome = outcome, .entry = QJsonObject{{"n", n}}};
    }

    RandomSource* random = &FairRandom();
    int steps = 0;
    int ticks = 0;
    int settled = 0;
    int resumed = 0;
};

qsizetype RecordedStops(DrawSession& session)
{
    return session.record().Opening(false).value("stops").toArray().size();
}

} // namespace

class DrawSessionTest : public QObject {
    Q_OBJECT
private slots:
    void theSessionTakesEveryStopBeforeTheWindowShowsIt()
    {
        TestEnvironment env;
        QWidget window;
        DrawSession session(DrawKind::Grid, &window);
        FakeDraw draw;
        session.Attach(draw);
        QList<std::pair<qsizetype, qsizetype>> seenByWindow;
        connect(&draw, &DrawModel::stopped, &window, [&] {
            seenByWindow.append({session.stops().size(), RecordedStops(session)});
        });

        draw.Step();
        // A spin cut off: an entry for the record, nothing to journal.
        emit draw.stopped({.outcome = std::nullopt, .entry = QJsonObject{{"abandoned", true}}});
        // A forfeit: journaled; the next stop's entry carries it.
        DrawStop forfeit = FakeDraw::Won(2);
        forfeit.entry = {};
        emit draw.stopped(forfeit);

        QCOMPARE(seenByWindow, (QList<std::pair<qsizetype, qsizetype>>{{1, 1}, {1, 2}, {2, 2}}));
        QCOMPARE(session.stops()[0].lines, FakeDraw::Won(1).outcome->lines);
        const QJsonArray stops = session.record().Opening(false).value("stops").toArray();
        QCOMPARE(stops[0].toObject().value("n").toInt(), 1);
        // The draw's choice came from the record's keyed stream.
        QCOMPARE(stops[0].toObject().value("values").toArray().size(), 1);
        QVERIFY(stops[1].toObject().value("abandoned").toBool());
        session.record().Finish();
    }

    void theDrawsTimersRunAsItAsksAndStandWhileTheCloseAsks()
    {
        TestEnvironment env;
        QWidget window;
        DrawSession session(DrawKind::Grid, &window);
        FakeDraw draw;
        session.Attach(draw);
        QTimer* timer = window.findChild<QTimer*>(QStringLiteral("时钟甲"));
        QVERIFY(timer && !timer->isActive());
        emit draw.timerChanged(0, 5);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 5);
        QTRY_VERIFY_WITH_TIMEOUT(draw.ticks >= 2, 2000);

        draw.Step(); // something to save
        bool activeDuringQuestion = true;
        int settledBeforeQuestion = -1;
        env.messages.onShow = [&] {
            activeDuringQuestion = timer->isActive();
            settledBeforeQuestion = draw.settled;
        };
        env.messages.answers = {2}; // "返回": back to the draw
        QVERIFY(!session.Close());
        QVERIFY(!activeDuringQuestion);
        QCOMPARE(settledBeforeQuestion, 1);
        QCOMPARE(draw.resumed, 1);
        QVERIFY(timer->isActive());
        // A period the draw writes while the question is open waits for it.
        env.messages.onShow = [&] { emit draw.timerChanged(0, 7); };
        env.messages.answers = {2};
        QVERIFY(!session.Close());
        QCOMPARE(timer->interval(), 7);

        env.messages.onShow = nullptr;
        env.messages.answers = {0}; // save
        QVERIFY(session.Close());
        QVERIFY(!timer->isActive());
        QCOMPARE(draw.resumed, 2);
        const int ticks = draw.ticks;
        QTest::qWait(30);
        QCOMPARE(draw.ticks, ticks);
    }

    void oneKeyMapForTheDraws_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("drawKey");
        QTest::addColumn<bool>("step");
        QTest::newRow("Return") << int(Qt::Key_Return) << true << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << true << true;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << true << true;
        QTest::newRow("Right") << int(Qt::Key_Right) << true << true;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << true << false;
        QTest::newRow("Left") << int(Qt::Key_Left) << true << false;
        QTest::newRow("A") << int(Qt::Key_A) << false << false;
    }

    void oneKeyMapForTheDraws()
    {
        QFETCH(int, key);
        QFETCH(bool, drawKey);
        QFETCH(bool, step);
        TestEnvironment env;
        QWidget window;
        DrawSession session(DrawKind::Grid, &window);
        FakeDraw draw;
        session.Attach(draw);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCOMPARE(session.HandleKey(&press), drawKey);
        QCOMPARE(draw.steps, step ? 1 : 0);
        session.record().Finish();
    }

    // A window that goes without its close asks nothing: its results stay
    // in the journal, offered again at the next start.
    void noQuestionFromADestructor()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("宫格抽/gongge.ini"),
                         QByteArray("[") + gbk("横排") + "]\r\n100=3\r\n[" + gbk("竖排") + "]\r\n100=2\r\n");
        for (int i = 1; i <= 10; ++i)
            env.state.gridPrizeList.append("p" + QByteArray::number(i));
        QString journal;
        {
            GridDrawWindow window(env.state);
            window.show();
            window.draw().Start();
            window.draw().Stop();
            window.draw().Settle();
            QCOMPARE(window.draw().resultCounter(), 1);
            journal = window.record().JournalPath();
        }
        QCOMPARE(env.messages.shown.size(), 0);
        QVERIFY(QFileInfo::exists(journal));
    }
};

QTEST_MAIN(DrawSessionTest)
#include "test_draw_session.moc"
