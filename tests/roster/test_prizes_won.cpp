// "我中奖了吗？" answered from the event's result lines: what each winner won,
// a prize given back no longer theirs, a second win told beside the first.
#include "roster/earlier_winners.h"
#include "roster/roster_lines.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QtTest>

using namespace xl;
using xl::testing::gbk;

class TestPrizesWon : public QObject {
    Q_OBJECT

private slots:
    void eachWinnerIsToldWhatTheyWon()
    {
        const QDateTime when(QDate(2027, 1, 3), QTime(20, 0));
        const Text lines = RosterStopLines({gbk("张三"), gbk("李四")}, gbk("蓝牙耳机"), gbk("三等奖"))
            + RosterStopLines({gbk("王五")}, gbk("台灯")) // outside the plan
            + RosterPlanForfeit(when, {gbk("张三")}, gbk("三等奖"), gbk("蓝牙耳机"), 1).lines
            + RosterStopLines({gbk("赵六")}, gbk("蓝牙耳机"), gbk("三等奖")) // redrawn
            + RosterStopLines({gbk("王五")}, gbk("相机"), gbk("一等奖"))
            + RosterStopLines({gbk("孙七")}, Text()); // a stop naming no prize
        const QHash<Text, TextList> won = PrizesWonIn(lines);
        QCOMPARE(won.value(gbk("李四")), TextList({gbk("三等奖 蓝牙耳机")}));
        QCOMPARE(won.value(gbk("赵六")), TextList({gbk("三等奖 蓝牙耳机")}));
        QCOMPARE(won.value(gbk("王五")), TextList({gbk("台灯"), gbk("一等奖 相机")}));
        QCOMPARE(won.value(gbk("孙七")), TextList({Text()}));
        // Absent at the stage, the prize went back: 张三 won nothing.
        QVERIFY(!won.contains(gbk("张三")));
        QVERIFY(!won.contains(gbk("周八")));
        QCOMPARE(won.size(), 4);
    }
};

QTEST_MAIN(TestPrizesWon)
#include "test_prizes_won.moc"
