// The names rolling on the sphere in the number and name draw: only a name
// draw in a look of the event's turns them; the winners that fly are the
// ones the draw drew, the same with the sphere on or off, and each lands on
// its plate of the winner card; every name's card is drawn once per opening;
// and the projected stage shows no control meanwhile.
#include "data/program_settings.h"
#include "kit/event_look.h"
#include "kit/hall_show.h"
#include "kit/name_sphere_stage.h"
#include "kit/stage_projection.h"
#include "kit/winner_card.h"
#include "roster/roster_draw_window.h"
#include "roster/roster_sphere.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// `count` names, 张三0 … , into the name list.
void WriteNames(TestEnvironment& env, int count)
{
    QByteArray names;
    for (int i = 0; i < count; ++i)
        names += gbk("张三") + QByteArray::number(i) + "\r\n";
    env.writeRunFile("奖品名单/姓名抽奖名单.txt", names);
}

void UseLook(LookTheme theme)
{
    EventLook look;
    look.title = QStringLiteral("年会");
    look.theme = theme;
    QString error;
    QVERIFY2(SaveLook(look, &error), qPrintable(error));
}

// A window at 1920x1080 whose sphere follows a clock the test moves.
struct Stage {
    explicit Stage(TestEnvironment& env) : window(env.state)
    {
        window.resize(1920, 1080);
        window.show();
        sphere()->SetClock([this] { return now; });
    }
    NameSphereStage* sphere() { return window.sphere()->stage(); }
    // Moves the clock on by `ms` in frames of 100 ms, each painted.
    void Turn(int ms)
    {
        for (int t = 0; t < ms; t += 100) {
            now += 100;
            QTest::qWait(20);
            sphere()->repaint();
        }
    }
    void Start(const char* count)
    {
        window.findChild<QLineEdit*>(QStringLiteral("编辑框抽奖次数"))->setText(QString::fromUtf8(count));
        window.draw().Start(RosterMode::Name);
    }
    qint64 now = 1000;
    RosterDrawWindow window;
};

} // namespace

class RosterSphereTest : public QObject {
    Q_OBJECT
private slots:
    void onlyNameDrawsInTheEventsLookTurn_data()
    {
        QTest::addColumn<bool>("eventLook");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("names");
        QTest::addColumn<bool>("turns");
        QTest::newRow("a look of the event's, a name draw") << true << true << true << true;
        QTest::newRow("the classic look") << false << true << true << false;
        QTest::newRow("turned off") << true << false << true << false;
        QTest::newRow("a number draw") << true << true << false << false;
    }

    void onlyNameDrawsInTheEventsLookTurn()
    {
        QFETCH(bool, eventLook);
        QFETCH(bool, switchOn);
        QFETCH(bool, names);
        QFETCH(bool, turns);
        TestEnvironment env;
        WriteNames(env, 40);
        env.writeRunFile("奖品名单/号码抽奖名单.txt", gbk("001\r\n002\r\n003\r\n"));
        if (eventLook)
            UseLook(LookTheme::Gold);
        QVERIFY(SaveSwitch(ProgramSwitch::LookNameSphere, switchOn));
        Stage stage(env);
        auto* rolling = stage.window.findChild<QLabel*>(QStringLiteral("透明标签1"));
        QVERIFY(rolling->isVisible());
        stage.window.draw().Start(names ? RosterMode::Name : RosterMode::Number);
        QCOMPARE(stage.sphere()->phase() == NameSphereStage::Phase::Rolling, turns);
        QCOMPARE(stage.sphere()->isVisible(), turns);
        // The sphere stands in for the one rolling name.
        QCOMPARE(rolling->isVisible(), !turns);
        if (turns)
            QCOMPARE(stage.sphere()->names(), qsizetype(40));
        // A stop that draws nobody (the organiser declines to draw them all)
        // ends the sphere and gives the stage back.
        env.messages.answers = {1};
        stage.window.draw().Stop("99");
        QVERIFY(env.state.roster.nameList.size() == 40);
        QCOMPARE(stage.sphere()->phase(), NameSphereStage::Phase::Idle);
        QVERIFY(stage.sphere()->isHidden());
        QVERIFY(rolling->isVisible());
    }

    // The winners on the card and in flight are the draw's: the same names
    // with the sphere on or off, each flying from its own card in the crowd
    // and landing exactly on its plate of the winner card.
    void theDrawnWinnersFlyToTheirPlates()
    {
        QList<TextList> outcomes;
        QList<QByteArray> results;
        QList<QList<std::pair<int, int>>> asked;
        for (bool on : {true, false}) {
            TestEnvironment env;
            WriteNames(env, 300);
            UseLook(LookTheme::Blue);
            QVERIFY(SaveSwitch(ProgramSwitch::LookNameSphere, on));
            Stage stage(env);
            xl::testing::ScriptedRandom script;
            script.values = {17, 250, 3, 120, 99};
            stage.window.draw().SetRandom(&script);
            stage.Start("5");
            stage.Turn(700);
            const TextList pool = env.state.roster.drawPool;
            const double yaw = stage.sphere()->yaw();
            stage.window.draw().Stop();
            WinnerCard* card = stage.window.winnerCard();
            QVERIFY(card->isVisible());
            TextList winners;
            for (const QString& name : card->winners())
                winners << ToGbk(name);
            outcomes << winners;
            results << stage.window.draw().results();
            asked << script.asked;
            QCOMPARE(winners.size(), 5);
            if (!on) {
                QCOMPARE(stage.sphere()->phase(), NameSphereStage::Phase::Idle);
                QVERIFY(!card->winnersHidden());
                continue;
            }
            // In flight: each from the card of its own name in the crowd.
            QCOMPARE(stage.sphere()->phase(), NameSphereStage::Phase::Flying);
            QCOMPARE(stage.sphere()->yaw(), yaw); // the crowd stood still at the stop
            const QList<qsizetype>& places = stage.window.sphere()->flownPlaces();
            const std::vector<Flight>& flights = stage.sphere()->flights();
            QCOMPARE(places.size(), 5);
            QCOMPARE(int(flights.size()), 5);
            QVERIFY(card->winnersHidden());
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(pool.value(places[i]), winners[i]);
                QCOMPARE(flights[size_t(i)].from, stage.sphere()->CardRect(places[i]));
                const QRectF plate = card->plateRect(i).translated(card->pos() - stage.sphere()->pos());
                QCOMPARE(FlightRect(flights[size_t(i)], FlightsEnd(flights)), plate);
            }
            // Landed: the card shows its winners, the sphere is gone, the
            // stage's own name and picture are back.
            stage.now += 1000;
            QTRY_COMPARE(stage.sphere()->phase(), NameSphereStage::Phase::Idle);
            QVERIFY(!card->winnersHidden());
            QVERIFY(card->isVisible());
            QVERIFY(stage.window.findChild<QLabel*>(QStringLiteral("透明标签1"))->isVisible());
        }
        // The same choices asked of the stream, the same winners, the same lines.
        QCOMPARE(asked[0], asked[1]);
        QCOMPARE(outcomes[0], outcomes[1]);
        QCOMPARE(results[0], results[1]);
    }

    // A key during the flight takes the card away and ends the flight; the
    // next key starts the next draw on the sphere.
    void aKeyDuringTheFlightEndsIt()
    {
        TestEnvironment env;
        WriteNames(env, 60);
        UseLook(LookTheme::Red);
        Stage stage(env);
        stage.Start("3");
        stage.Turn(300);
        stage.window.draw().Stop();
        QCOMPARE(stage.sphere()->phase(), NameSphereStage::Phase::Flying);
        QTest::keyClick(&stage.window, Qt::Key_Space);
        QVERIFY(!stage.window.winnerCard()->isVisible());
        QCOMPARE(stage.sphere()->phase(), NameSphereStage::Phase::Idle);
        QVERIFY(!stage.window.draw().rolling());
        QTest::keyClick(&stage.window, Qt::Key_Space);
        QVERIFY(stage.window.draw().rolling());
        QCOMPARE(stage.sphere()->phase(), NameSphereStage::Phase::Rolling);
    }

    // Each name's card is drawn once for the opening: a second draw, with
    // the pool less the first one's winner, draws no card again; a name
    // masked is another card.
    void eachNamesCardIsDrawnOncePerOpening()
    {
        TestEnvironment env;
        WriteNames(env, 300);
        UseLook(LookTheme::Blue);
        Stage stage(env);
        stage.Start("1");
        stage.Turn(7000); // more than a whole turn
        const int first = stage.sphere()->cardsMade();
        QVERIFY2(first > 200 && first <= 300, qPrintable(QString::number(first)));
        QCOMPARE(stage.sphere()->cardsKept(), first);
        stage.window.draw().Stop();
        stage.now += 1000;
        QTRY_COMPARE(stage.sphere()->phase(), NameSphereStage::Phase::Idle);
        stage.window.winnerCard()->Dismiss();
        stage.Start("1");
        QCOMPARE(stage.sphere()->names(), qsizetype(299));
        stage.Turn(7000);
        // Made once each: never more than the names there are, nor than kept.
        QCOMPARE(stage.sphere()->cardsMade(), stage.sphere()->cardsKept());
        QVERIFY(stage.sphere()->cardsMade() <= 300);
        QVERIFY(stage.sphere()->frames() > 100);
    }

    // On the projected stage (full screen, the show only) the sphere turns
    // without a control in sight, at 4K too.
    void theHallSeesNoControlWhileTheNamesTurn()
    {
        TestEnvironment env;
        WriteNames(env, 2000);
        UseLook(LookTheme::Gold);
        RosterDrawWindow window(env.state);
        window.resize(3840, 2160);
        window.setWindowState(Qt::WindowFullScreen);
        window.show();
        window.draw().Start(RosterMode::Name);
        QVERIFY(window.sphere()->stage()->isVisible());
        QVERIFY(window.sphere()->stage()->onWall());
        QTest::qWait(100);
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (!widget->isVisible() || InHallBar(widget))
                continue;
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget)
                || qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractScrollArea*>(widget);
            QVERIFY2(!control, qPrintable(widget->objectName()));
        }
    }
};

QTEST_MAIN(RosterSphereTest)
#include "test_roster_sphere.moc"
