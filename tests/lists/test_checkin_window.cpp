// The check-in window driven as the door uses it: a barcode reader's burst
// of keys and Enter, a shared name picked in the list, a tick taken back.
#include "lists/checkin_window.h"
#include "lists/plan_page.h"
#include "lists/sign_in_wall.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Rows 0 and 1 share a name and differ by number and group, so a search by that name is ambiguous;
// row 2 has no group. The order matters: scansAndTicks reads IsPresent by these positions.
QList<Person> Staff()
{
    return {{gbk("张伟"), "1001", gbk("销售部")}, {gbk("张伟"), "1002", gbk("研发部")}, {gbk("李娜"), "1003", gbk("")}};
}

} // namespace

class TestCheckInWindow : public QObject {
    Q_OBJECT

private slots:
    // Opens the wall, checks one person in, hides the wall and opens it again, with the enabled
    // state of the hide button followed at each step.
    void theWallTakesTheStageScreenAndGivesItBack()
    {
        TestEnvironment env;
        CheckInStore store(Staff());
        // An empty result from Open means the record file is ready; the later check-ins rely on
        // it.
        QVERIFY(store.Open(env.runDir() + "/checkin.csv").isEmpty());
        CheckInWindow window(store);
        window.show();
        QPushButton* away = window.findChild<QPushButton*>(QStringLiteral("收起签到墙"));
        QCOMPARE(away, window.wallAway());
        QCOMPARE(away->accessibleName(), away->text());
        QVERIFY(!away->isEnabled());
        window.findChild<QPushButton*>(QStringLiteral("签到墙"))->click();
        SignInWall* wall = window.wall();
        QVERIFY(wall);
        QVERIFY(wall->isVisible());
        QVERIFY(wall->windowState() & Qt::WindowFullScreen);
        QCOMPARE(wall->screen(), SignInWall::StageScreen());
        // setText and Submit skip the key events, which scansAndTicks covers; here only the result
        // on the wall matters.
        window.input()->setText(QStringLiteral("1003"));
        window.Submit();
        // The wall shows the masked name: 1003 is 李娜, shown as 李*.
        QCOMPARE(wall->names(), QStringList({QStringLiteral("李*")}));
        away->click();
        QVERIFY(!wall->isVisible());
        QVERIFY(!away->isEnabled());
        // Shown again, the same wall with its names.
        window.findChild<QPushButton*>(QStringLiteral("签到墙"))->click();
        // The same pointer shows that hiding kept the wall object, which is why its one name is
        // still there.
        QCOMPARE(window.wall(), wall);
        QVERIFY(wall->isVisible());
        QVERIFY(wall->windowState() & Qt::WindowFullScreen);
        QCOMPARE(wall->names().size(), 1);
        QVERIFY(away->isEnabled());
    }

    // One running story, so the steps can't be reordered: the count goes 0, 1 (1002 scanned),
    // still 1 (repeat and unknown number), 2 (1001 ticked), then 1 (1002 unticked).
    void scansAndTicks()
    {
        TestEnvironment env;
        CheckInStore store(Staff());
        QVERIFY(store.Open(env.runDir() + "/checkin.csv").isEmpty());
        CheckInWindow window(store);
        window.show();
        QCOMPARE(window.count()->text(), QStringLiteral("已签到 0 / 3"));

        // A reader types the number and Enter in one burst, then the next.
        QTest::keyClicks(window.input(), QStringLiteral("1002"));
        QTest::keyClick(window.input(), Qt::Key_Return);
        QCOMPARE(window.answer()->text(), QStringLiteral("✓ 张伟（研发部）已签到"));
        QCOMPARE(window.answer()->accessibleName(), window.answer()->text());
        QCOMPARE(window.count()->text(), QStringLiteral("已签到 1 / 3"));
        // The field must be empty after each Enter, or the next burst would be appended and read
        // as 10021002.
        QVERIFY(window.input()->text().isEmpty());
        QTest::keyClicks(window.input(), QStringLiteral("1002"));
        // The keypad's Enter is a different key code from Return, so both are tried.
        QTest::keyClick(window.input(), Qt::Key_Enter);
        QCOMPARE(window.answer()->text(), QStringLiteral("张伟（研发部） 已经签到过了"));
        QTest::keyClicks(window.input(), QStringLiteral("9999"));
        QTest::keyClick(window.input(), Qt::Key_Return);
        QCOMPARE(window.answer()->text(), QStringLiteral("名单里没有“9999”"));
        QCOMPARE(window.count()->accessibleName(), QStringLiteral("已签到 1 / 3"));

        // A shared name: the list shows the two; ticking one checks it in.
        window.input()->insert(QStringLiteral("张伟")); // typed through an input method
        QTest::keyClick(window.input(), Qt::Key_Return);
        QCOMPARE(window.answer()->text(), QStringLiteral("有 2 位“张伟”，请在名单里选一位"));
        // This is the filtered model behind the view, so its row numbers are positions among the
        // matches, not in Staff().
        QAbstractItemModel* shown = window.list()->model();
        QCOMPARE(shown->rowCount(), 2);
        QCOMPARE(shown->index(0, 0).data().toString(), QStringLiteral("张伟（销售部）  1001"));
        // Setting the check state role on the model stands in for a click on the row's box;
        // setData returns false if the model refuses the change.
        QVERIFY(shown->setData(shown->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(window.answer()->text(), QStringLiteral("✓ 张伟（销售部）已签到"));
        QCOMPARE(shown->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(window.count()->text(), QStringLiteral("已签到 2 / 3"));

        // Untick by hand, after a search by number.
        window.search()->setText(QStringLiteral("1002"));
        // The same model has filtered again, so row 0 is now 1002, which was row 1 under the name
        // search.
        QCOMPARE(shown->rowCount(), 1);
        QVERIFY(shown->setData(shown->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(window.answer()->text(), QStringLiteral("张伟（研发部） 已取消签到"));
        QCOMPARE(window.count()->text(), QStringLiteral("已签到 1 / 3"));
        // Position 0 was ticked in the list, 1 was scanned and then unticked, and 2 was never
        // checked in.
        QVERIFY(store.IsPresent(0) && !store.IsPresent(1) && !store.IsPresent(2));
    }

    // No people list is written to the run folder, so the click has to end in a message.
    void buttonWithoutPeopleTellsWhatToDo()
    {
        TestEnvironment env;
        PlanPage page;
        auto* button = page.findChild<QPushButton*>(QStringLiteral("按钮_签到"));
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("签到…"));
        button->click();
        QVERIFY2(env.messages.lastText().contains(QStringLiteral("还没有人员名单")),
                 qPrintable(env.messages.lastText()));
    }
};

// Supplies main with a QApplication, which the widgets need; the moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCheckInWindow)
#include "test_checkin_window.moc"
