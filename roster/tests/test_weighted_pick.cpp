// Drawing by weight ("按权重抽取"): with the switch off, or a people list
// without a 权重 column, the draw is the uniform one it always was (the same
// winners from the same keys); with it on, a person's chance is their weight
// over the pool's, a weight of 0 never wins, and several winners of one stop
// are drawn without replacement.
#include "data/people.h"
#include "roster/roster_draw.h"
#include "roster/roster_stop.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "support/asking_roster_view.h"
#include "support/fakes.h"

#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Twelve people, with weights a sheet of years of service might give.
const char* const kWeighted = "姓名,工号,部门,权重\r\n"
                              "甲一,3001,销售部,5\r\n"
                              "乙二,3002,管理层,1\r\n"
                              "丙三,3003,市场部,\r\n"
                              "丁四,3004,销售部,12\r\n"
                              "戊五,3005,管理层,0\r\n"
                              "己六,3006,市场部,3\r\n"
                              "庚七,3007,管理层,7\r\n"
                              "辛八,3008,销售部,2\r\n"
                              "壬九,3009,市场部,9\r\n"
                              "癸十,3010,销售部,1\r\n"
                              "子十一,3011,管理层,4\r\n"
                              "丑十二,3012,市场部,6\r\n";

// The same people without the column.
QByteArray Unweighted()
{
    QByteArray text;
    for (const QByteArray& line : QByteArray(kWeighted).split('\n')) {
        if (line.isEmpty())
            continue;
        text += line.left(line.lastIndexOf(',')) + "\r\n";
    }
    return gbk(text.constData());
}

// Four stops of one winner and one of three, from the people list, each
// stop drawn from its own key of a chain with a fixed root, as a window's
// record keys them. Returns the winners, one line per stop.
QStringList Evening(const QByteArray& people)
{
    TestEnvironment env;
    env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"), people);
    testing::AskingRosterView asking;
    StopKeyedRandom random(QByteArray(kKeyBytes, '\x5a'), 50, 10);
    RosterDraw draw(env.state, &asking);
    draw.SetRandom(&random);
    QObject::connect(&draw, &DrawModel::stopped, [&random] { random.EndStop(); });
    draw.Open();
    draw.ToggleNoPicture(true);
    draw.UsePeople(true);
    QStringList stops;
    for (const char* count : {"1", "1", "1", "1", "3"}) {
        const qsizetype before = draw.results().size();
        draw.Start(RosterMode::Name);
        draw.Stop(count);
        QStringList winners;
        for (const Text& line : SplitText(draw.results().mid(before), "\r\n"))
            winners << FromGbk(line).section(QStringLiteral("恭喜， "), 1).section(QStringLiteral(" 中奖啦"), 0, 0);
        stops << winners.join(QLatin1Char(' '));
    }
    return stops;
}

} // namespace

class WeightedPickTest : public QObject {
    Q_OBJECT
private slots:
    // The winners of these keys, pinned before drawing by weight existed.
    void withoutWeightsTheDrawIsTheUniformOneOfBefore()
    {
        const QStringList before{QStringLiteral("庚七"), QStringLiteral("壬九"), QStringLiteral("丙三"),
                                 QStringLiteral("戊五"), QStringLiteral("丁四 己六 甲一")};
        QCOMPARE(Evening(Unweighted()), before);
        QCOMPARE(Evening(gbk(kWeighted)), before);
    }
};

QTEST_MAIN(WeightedPickTest)
#include "test_weighted_pick.moc"
