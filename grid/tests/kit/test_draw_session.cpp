// The session of a draw window and the draw it runs: every stop the draw
// reports is journaled and recorded by the session before the window shows
// it, the draw's timers run as it asks and stand still while the close asks,
// and the draw keys reach the draw through one key map.
#include "data/program_settings.h"
#include "grid/grid_draw_window.h"
#include "kit/draw_session.h"
#include "kit/winner_card.h"
#include "kit/winner_photos.h"
#include "support/fakes.h"

#include <QDir>
#include <QMouseEvent>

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

// A draw of one step to start and one to stop, whose stop wins one name.
class StartStopDraw final : public DrawModel {
public:
    bool Step() override
    {
        running = !running;
        if (running) {
            ++starts;
        } else {
            StopOutcome outcome;
            outcome.kind = DrawKind::Roster;
            outcome.winners = {gbk("张三")};
            outcome.lines = gbk("□  恭喜， 张三 中奖啦！ □ \r\n");
            emit stopped({.outcome = outcome, .entry = QJsonObject{{"n", starts}}});
        }
        return true;
    }
    void SetRandom(RandomSource*) override {}
    std::vector<DrawTimerSpec> Timers() const override { return {}; }
    void Tick(int) override {}
    bool busy() const override { return running; }

    bool running = false;
    int starts = 0;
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

    // The card's key rule, as presses after a stop: a key that closes the
    // card does nothing else; the next key takes the draw's step. A held
    // key, a key that is not a draw key, or a card switched off change
    // nothing of that.
    void aKeyClosesTheCardAndNeverStartsADraw_data()
    {
        QTest::addColumn<bool>("cardOn");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<int>("starts"); // draws started after the stop
        QTest::addColumn<bool>("cardShown");
        const auto row = [](const char* name, bool on, QStringList presses, int starts, bool shown) {
            QTest::newRow(name) << on << presses << starts << shown;
        };
        row("nothing pressed", true, {}, 0, true);
        row("Space closes", true, {"Space"}, 0, false);
        row("Space, Space starts", true, {"Space", "Space"}, 1, false);
        row("Enter, Return starts", true, {"Enter", "Return"}, 1, false);
        row("presenter's next closes", true, {"Right"}, 0, false);
        row("presenter's next twice starts", true, {"PageDown", "PageDown"}, 1, false);
        row("held Space does nothing", true, {"held Space", "held Space"}, 0, true);
        row("held, then pressed: closes", true, {"held Space", "Space"}, 0, false);
        row("another key leaves the card", true, {"A", "A"}, 0, true);
        row("Escape closes, Space starts", true, {"Escape", "Space"}, 1, false);
        row("a click closes, Space starts", true, {"click", "Space"}, 1, false);
        row("F9 turns it off, Space starts", true, {"F9", "Space"}, 1, false);
        row("off: Space starts at once", false, {"Space"}, 1, false);
        row("off, F9 on: the stop's card again", false, {"F9"}, 0, true);
        row("off, F9 on, Space closes", false, {"F9", "Space"}, 0, false);
    }

    void aKeyClosesTheCardAndNeverStartsADraw()
    {
        QFETCH(bool, cardOn);
        QFETCH(QStringList, presses);
        QFETCH(int, starts);
        QFETCH(bool, cardShown);
        TestEnvironment env;
        SaveSwitch(ProgramSwitch::WinnerCard, cardOn);
        QWidget window;
        window.resize(800, 450);
        window.show();
        DrawSession session(DrawKind::Roster, &window);
        StartStopDraw draw;
        session.Attach(draw);
        draw.Step();
        draw.Step(); // the stop
        QCOMPARE(session.card()->isVisible(), cardOn);
        const std::map<QString, int> keys{{"Space", Qt::Key_Space},       {"Enter", Qt::Key_Enter},
                                          {"Return", Qt::Key_Return},     {"Right", Qt::Key_Right},
                                          {"PageDown", Qt::Key_PageDown}, {"A", Qt::Key_A},
                                          {"Escape", Qt::Key_Escape},     {"F9", Qt::Key_F9}};
        for (const QString& press : presses) {
            if (press == QLatin1String("click")) {
                QTest::mouseClick(session.card(), Qt::LeftButton);
                continue;
            }
            const bool held = press.startsWith(QLatin1String("held "));
            QKeyEvent event(QEvent::KeyPress, keys.at(press.mid(held ? 5 : 0)), Qt::NoModifier, QString(), held);
            session.HandleKey(&event);
        }
        QCOMPARE(draw.starts - 1, starts);
        QCOMPARE(session.card()->isVisible(), cardShown);
        session.record().Finish();
    }

    // What the card says of a stop: the 奖项 and prize, and each winner by
    // name with the department and photo from the people list; masked as
    // "隐藏个人信息" says. Stops that won nothing show no card.
    void theCardOfAStop()
    {
        TestEnvironment env;
        QDir(env.runDir()).mkdir(QStringLiteral("人员照片"));
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::green);
        QVERIFY(photo.save(env.runDir() + QStringLiteral("/人员照片/1002.jpg")));
        QVERIFY(photo.save(env.runDir() + QStringLiteral("/人员照片/王芳.png")));
        QWidget window;
        DrawSession session(DrawKind::Roster, &window);
        session.SetCardFacts({.prizePicture =
                                  [](const StopOutcome&) {
                                      QImage picture(8, 8, QImage::Format_RGB32);
                                      picture.fill(Qt::red);
                                      return picture;
                                  },
                              .masked = {}});
        session.UsePeople({{gbk("张伟"), "1001", gbk("销售部")},
                           {gbk("张伟"), "1002", gbk("研发部")},
                           {gbk("王芳"), "1003", gbk("财务部")}});
        session.photos()->WaitUntilRead();

        StopOutcome stop;
        stop.kind = DrawKind::Roster;
        stop.level = gbk("三等奖");
        stop.prize = gbk("蓝牙耳机 ");
        // As the people draw names them: those who share a name with their department.
        stop.winners = {gbk("张伟（研发部）"), gbk("王芳"), gbk("路人甲")};
        stop.staffNumbers = {"1002", "1003", ""};
        stop.groups = {gbk("研发部"), gbk("财务部"), ""};
        std::optional<CardContent> card = session.CardOf(stop);
        QVERIFY(card);
        QCOMPARE(card->headline, QStringLiteral("恭喜中奖！"));
        QCOMPARE(card->level, QStringLiteral("三等奖"));
        QCOMPARE(card->prize, QStringLiteral("蓝牙耳机"));
        QCOMPARE(card->prizePicture.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(card->winners.size(), 3);
        QCOMPARE(
            card->winners[0],
            (CardWinner{QStringLiteral("张伟"), QStringLiteral("研发部"), QStringLiteral("1002.jpg"), true, false}));
        QCOMPARE(
            card->winners[1],
            (CardWinner{QStringLiteral("王芳"), QStringLiteral("财务部"), QStringLiteral("王芳.png"), true, false}));
        // Not in the people list, without a photo: the name alone.
        QCOMPARE(card->winners[2], (CardWinner{QStringLiteral("路人甲"), QString(), QString(), false, false}));
        QVERIFY(!session.photos()->Photo(QStringLiteral("1002.jpg")).isNull());

        // A plain name list's winner is found in the people list by a name
        // only one person has.
        StopOutcome plain = stop;
        plain.winners = {gbk("王芳")};
        plain.staffNumbers.clear();
        plain.groups.clear();
        QCOMPARE(session.CardOf(plain)->winners[0].group, QStringLiteral("财务部"));

        // Hidden personal details: the names masked, no photo, the department stays.
        QVERIFY(SaveSwitch(ProgramSwitch::HideDetails, true));
        card = session.CardOf(stop);
        QCOMPARE(card->winners[0].name, QStringLiteral("张*"));
        QCOMPARE(card->winners[0].group, QStringLiteral("研发部"));
        QVERIFY(card->winners[0].photo.isEmpty() && card->winners[0].portrait);
        QCOMPARE(card->winners[2].name, QStringLiteral("路*甲"));

        // Nothing won, no card.
        StopOutcome forfeit = stop;
        forfeit.forfeit = true;
        QVERIFY(!session.CardOf(forfeit));
        StopOutcome nobody = stop;
        nobody.winners.clear();
        QVERIFY(!session.CardOf(nobody));
        StopOutcome tryAgain;
        tryAgain.kind = DrawKind::Grid;
        tryAgain.prize = gbk(" 再来一次!");
        QVERIFY(!session.CardOf(tryAgain));
        // The wheel's level is the card's 奖项; it names no winners.
        StopOutcome wheel;
        wheel.kind = DrawKind::Wheel;
        wheel.wheelLevel = 2;
        wheel.winners = {gbk("二等奖")};
        wheel.prize = gbk("台灯");
        card = session.CardOf(wheel);
        QVERIFY(card);
        QCOMPARE(card->level, QStringLiteral("二等奖"));
        QCOMPARE(card->prize, QStringLiteral("台灯"));
        QVERIFY(card->winners.isEmpty());
        // "谢谢参与" is shown, not congratulated.
        wheel.prize = gbk("谢谢参与");
        QVERIFY(session.CardOf(wheel)->headline.isEmpty());
        QCOMPARE(session.CardOf(wheel)->prize, QStringLiteral("谢谢参与"));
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
