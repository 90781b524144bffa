// The name draw with the moment of celebration: the same winners with it and
// without, the reel landing on them, the card after the landing with
// confetti and the reveal's sound, and a press during the slow-down that
// neither starts a draw nor changes the result.
#include "data/program_settings.h"
#include "kit/name_reel.h"
#include "kit/winner_card.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace xl;
using xl::testing::ScriptedRandom;
using xl::testing::TestEnvironment;

namespace {

struct Drawn {
    QStringList card; // the winners the card names
    QStringList reel; // what the reel landed on (none without the slow-down)
    QStringList sounds;
};

Drawn DrawOnce(bool celebrate, int count)
{
    TestEnvironment env;
    QByteArray list;
    for (int i = 1; i <= 40; ++i)
        list += ToGbk(QStringLiteral("员工%1").arg(i)) + "\r\n";
    env.writeRunFile("奖品名单/姓名抽奖名单.txt", list);
    SaveSwitch(Setting::LookCelebrate, celebrate);
    RosterDrawWindow window(env.state);
    window.resize(1366, 768);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    ScriptedRandom random;
    random.values = {7, 3, 30, 1, 12, 5, 22, 9, 16, 2};
    window.draw().SetRandom(&random);
    window.findChild<QLineEdit*>(QStringLiteral("编辑框抽奖次数"))->setText(QString::number(count));
    auto* reel = window.findChild<NameReel*>();
    WinnerCard* card = window.winnerCard();
    QTest::keyClick(&window, Qt::Key_Return);
    // The roll runs on its own timer: a few of its ticks before the stop.
    [&] {
        QTRY_VERIFY(window.draw().state().roster.rollIndex > 3);
        if (celebrate)
            QCOMPARE(reel->state(), NameReel::State::Rolling);
    }();
    env.sound.events.clear();
    QTest::keyClick(&window, Qt::Key_Return);
    Drawn drawn;
    if (celebrate) {
        // Slowing down: no card yet, a press is taken and does nothing.
        [&] {
            QCOMPARE(reel->state(), NameReel::State::Landing);
            drawn.reel = reel->ShownAt(reel->ease().durationMs()); // where it lands
            QVERIFY(card->isHidden());
            QVERIFY(env.sound.events.filter(QStringLiteral("dong")).isEmpty()); // the reveal waits for the landing
            QTest::keyClick(&window, Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_Return);
            QVERIFY(!window.draw().rolling());
            QCOMPARE(reel->state(), NameReel::State::Landing);
            QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), 3000);
            QVERIFY(card->celebrating());
            QTRY_VERIFY(reel->isHidden()); // landed: the card names them
            QVERIFY(!env.sound.events.filter(QStringLiteral("dong")).isEmpty());
        }();
    } else {
        [&] {
            QVERIFY2(card->isVisible(), "the card comes at once");
            QVERIFY(!card->celebrating());
            QVERIFY(reel->isHidden());
        }();
    }
    drawn.card = card->winners();
    drawn.sounds = env.sound.events;
    // The next press closes the card, the one after starts the next draw.
    QTest::keyClick(&window, Qt::Key_Return);
    [&] {
        QVERIFY(card->isHidden());
        QVERIFY(!window.draw().rolling());
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(window.draw().rolling());
        if (celebrate && count > 1)
            QTRY_COMPARE(reel->state(), NameReel::State::Rolling);
    }();
    env.messages.answers = {1};
    return drawn;
}

} // namespace

class RosterCelebrationTest : public QObject {
    Q_OBJECT
private slots:
    void theSameWinnersWithTheSlowDownOrWithout_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one winner") << 1;
        QTest::newRow("five at once") << 5;
        QTest::newRow("more than the reel shows") << 12;
    }
    void theSameWinnersWithTheSlowDownOrWithout()
    {
        QFETCH(int, count);
        const Drawn plain = DrawOnce(false, count);
        const Drawn celebrated = DrawOnce(true, count);
        QCOMPARE(plain.card.size(), count);
        QCOMPARE(celebrated.card, plain.card);
        // The reel landed exactly on them, in the order drawn.
        QCOMPARE(celebrated.reel, plain.card.mid(0, NameReel::kMaxSlots));
    }
};

QTEST_MAIN(RosterCelebrationTest)
#include "test_roster_celebration.moc"
