// The sign-in wall on a projector beside the laptop (a display of two X
// screens that support/run_two_screens.sh starts): unplugged, the wall comes
// back as a window on the laptop, leaving it usable, with its names;
// plugged in again, it goes back full screen there by itself.
#include "data/checkin.h"
#include "lists/sign_in_wall.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "support/test_screens.h"

#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::Laptop;
using xl::testing::OnProjector;
using xl::testing::Projector;
using xl::testing::TestEnvironment;
using xl::testing::TestScreens;

class WallTwoScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    void followsTheProjectorOutAndBack()
    {
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        CheckInStore store({{gbk("张伟"), "1001", gbk("销售部")}, {gbk("李娜"), "1002", gbk("")}});
        QVERIFY(store.Open(env.runDir() + "/checkin.csv").isEmpty());
        SignInWall wall(store);
        wall.Arrived(1);
        wall.ShowOnStageScreen();
        QTRY_VERIFY(OnProjector(wall));
        QVERIFY(wall.windowState() & Qt::WindowFullScreen);

        screens.Unplug(Projector());
        QTRY_COMPARE(wall.screen(), Laptop());
        QVERIFY(wall.isVisible());
        QVERIFY(!(wall.windowState() & Qt::WindowFullScreen));
        QTRY_VERIFY(Laptop()->availableGeometry().contains(wall.geometry()));
        QVERIFY(wall.geometry() != Laptop()->availableGeometry());
        QCOMPARE(wall.names(), QStringList({QStringLiteral("李*")}));

        screens.PlugIn(Projector());
        QTRY_VERIFY(OnProjector(wall));
        QVERIFY(wall.windowState() & Qt::WindowFullScreen);
        QCOMPARE(wall.names(), QStringList({QStringLiteral("李*")}));
        QVERIFY(env.messages.shown.isEmpty()); // the wall asks nothing
    }

    // Put away while the projector is out, the wall stays away when it
    // comes back.
    void putAwayStaysAway()
    {
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        CheckInStore store({{gbk("张伟"), "1001", gbk("销售部")}});
        QVERIFY(store.Open(env.runDir() + "/checkin.csv").isEmpty());
        SignInWall wall(store);
        wall.ShowOnStageScreen();
        QTRY_VERIFY(OnProjector(wall));
        screens.Unplug(Projector());
        QTRY_COMPARE(wall.screen(), Laptop());
        wall.hide();
        screens.PlugIn(Projector());
        QTest::qWait(50);
        QVERIFY(!wall.isVisible());
    }
};

QTEST_MAIN(WallTwoScreensTest)
#include "test_wall_two_screens.moc"
