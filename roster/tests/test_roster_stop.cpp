// The stop rule of the number and name draw: a stop narrowed to some groups
// or to those present asks for its choice over exactly those who may win and
// can reach the last of them; people who look alike on stage stay apart in
// the draw and its files; and the draws stay uniform on the keyed stream the
// windows draw from.
#include "data/people.h"
#include "roster/roster_draw.h"
#include "roster/roster_stop.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "support/chi_squared.h"
#include "support/asking_roster_view.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

#include <QtTest>

#include <cmath>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Eight people; the last of the list is one of the groups and checked in in
// every case below, so a pool that never reaches its end shows.
const char* const kPeople = "姓名,工号,部门\r\n"
                            "甲一,2001,销售部\r\n"
                            "乙二,2002,管理层\r\n"
                            "丙三,2003,市场部\r\n"
                            "丁四,2004,销售部\r\n"
                            "戊五,2005,管理层\r\n"
                            "己六,2006,市场部\r\n"
                            "庚七,2007,管理层\r\n"
                            "辛八,2008,销售部\r\n";

// The people list as a pool, every person in the list's order.
class PeopleList final : public RosterPool {
public:
    explicit PeopleList(const QList<Person>& everyone) : shown_(ShownNames(everyone)) { people = &everyone; }
    qsizetype size() const override { return shown_.size(); }
    Text Entry(qsizetype k) const override { return shown_.at(k - 1); }
    qsizetype PersonAt(qsizetype k) const override { return k - 1; }

private:
    TextList shown_;
};

} // namespace

class RosterStopTest : public QObject {
    Q_OBJECT
private slots:
    // The choice is asked over those who may win, and its highest value
    // is the last of them in the list; its lowest the first.
    void aNarrowedStopAsksForExactlyThoseWhoMayWin_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QList<int>>("present"); // staff numbers less 2000; empty: presence not asked
        QTest::addColumn<QStringList>("eligible"); // in the list's order
        QTest::newRow("a group") << "销售部" << QList<int>{} << QStringList{"甲一", "丁四", "辛八"};
        QTest::newRow("all but a group") << "除 管理层" << QList<int>{}
                                         << QStringList{"甲一", "丙三", "丁四", "己六", "辛八"};
        QTest::newRow("those present") << "" << QList<int>{2, 3, 8} << QStringList{"乙二", "丙三", "辛八"};
        QTest::newRow("a group, present") << "销售部" << QList<int>{1, 2, 8} << QStringList{"甲一", "辛八"};
    }
    void aNarrowedStopAsksForExactlyThoseWhoMayWin()
    {
        QFETCH(QString, groups);
        QFETCH(QList<int>, present);
        QFETCH(QStringList, eligible);
        for (const bool last : {true, false}) {
            TestEnvironment env;
            env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"), gbk(kPeople));
            testing::ScriptedRandom random;
            testing::AskingRosterView asking;
            RosterDraw draw(env.state, &asking);
            draw.SetRandom(&random);
            draw.Open();
            draw.UsePeople(true);
            draw.SetGroups(GroupRule::Parse(ToGbk(groups)));
            if (!present.isEmpty()) {
                std::vector<bool> bits(8);
                for (int number : present)
                    bits[size_t(number - 1)] = true;
                draw.SetPresence(true, bits, 1, QStringLiteral("x"));
            }
            QCOMPARE(draw.PeoplePoolSize(), qsizetype(eligible.size()));
            random.values = {last ? int(eligible.size()) : 1};
            draw.Start(RosterMode::Name);
            draw.Stop("1");
            QCOMPARE(random.asked, (QList<std::pair<int, int>>{{1, int(eligible.size())}}));
            QCOMPARE(FromGbk(draw.label()), last ? eligible.last() : eligible.first());
            QCOMPARE(env.state.roster.peopleList.size(), qsizetype(7));
        }
    }

    // A person whose own name reads like another's shown name
    // ("张伟（销售部）"), and names that differ only in invisible or
    // full-width blanks: no two people look alike on stage.
    void peopleShownAlikeAreToldApart_data()
    {
        QTest::addColumn<QStringList>("people"); // 姓名/工号/部门
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a name that reads like a shown one")
            << QStringList{"张伟/1001/销售部", "张伟/1002/市场部", "张伟（销售部）/1003/管理层"}
            << QStringList{"张伟（销售部 1001）", "张伟（市场部）", "张伟（销售部）"};
        QTest::newRow("a full-width blank") << QStringList{"李娜/1001/销售部", "李娜\u3000/1002/市场部"}
                                            << QStringList{"李娜（销售部）", "李娜\u3000（市场部）"};
        QTest::newRow("a zero-width space, one group")
            << QStringList{"王\u200b强/1001/销售部", "王强/1002/销售部"}
            << QStringList{"王\u200b强（销售部 1001）", "王强（销售部 1002）"};
        QTest::newRow("a trailing blank, no group or number")
            << QStringList{"赵敏 //", "赵敏//"} << QStringList{"赵敏 （第 1 位）", "赵敏（第 2 位）"};
        QTest::newRow("names apart stay as they were")
            << QStringList{"张伟/1001/销售部", "张伟/1002/市场部", "李娜/1003/销售部"}
            << QStringList{"张伟（销售部）", "张伟（市场部）", "李娜"};
    }
    void peopleShownAlikeAreToldApart()
    {
        QFETCH(QStringList, people);
        QFETCH(QStringList, shown);
        QList<Person> list;
        for (const QString& row : people) {
            const QStringList cells = row.split('/');
            list.append({ToGbk(cells[0]), ToGbk(cells[1]), ToGbk(cells[2])});
        }
        QStringList got;
        for (const Text& name : ShownNames(list))
            got << FromGbk(name);
        QCOMPARE(got, shown);
    }

    // Each of the three 张伟 wins as themselves: the stop's 工号 and 部门
    // are the winner's, whichever name the stage shows.
    void theWinnersNumbersAreTheirOwn()
    {
        QList<Person> people{{gbk("张伟"), "1001", gbk("销售部")},
                             {gbk("张伟"), "1002", gbk("市场部")},
                             {gbk("张伟（销售部）"), "1003", gbk("管理层")}};
        const PeopleList pool(people);
        RosterStopRequest request;
        request.fromPeople = true;
        request.count = 1;
        request.who.groups = GroupRule::Parse(gbk("管理层"));
        testing::ScriptedRandom random;
        random.values = {1};
        const RosterStopDecision decision = DecideRosterStop(pool, request, random);
        QCOMPARE(random.asked, (QList<std::pair<int, int>>{{1, 1}}));
        QCOMPARE(decision.taken, std::vector<qsizetype>{3});
        QCOMPARE(FromGbk(decision.outcome.winners.value(0)), QStringLiteral("张伟（销售部）"));
        QCOMPARE(decision.outcome.staffNumbers, TextList{"1003"});
        QCOMPARE(FromGbk(decision.outcome.groups.value(0)), QStringLiteral("管理层"));
    }

    // One degree of freedom at a time, on the keyed stream of the windows
    // (a stop per key): the first and the last of those who may win and
    // the first group win as often as they should. Each row draws enough
    // stops that a 2 % relative bias of its share gives a noncentrality of
    // at least 21 (n p δ² / (1 − p) ≥ 21), which the 0.001 limit of 10.828
    // misses less than once in ten; the roots are fixed, so the rows are
    // the same on every run.
    void narrowedStopsAreUniformOnTheKeyedStream_data()
    {
        QTest::addColumn<int>("aim"); // 0 the first who may win, 1 the last, 2 the first group
        QTest::addColumn<char>("root");
        QTest::newRow("the first entry") << 0 << 'f';
        QTest::newRow("the last entry") << 1 << 'l';
        QTest::newRow("the first group") << 2 << 'g';
    }
    void narrowedStopsAreUniformOnTheKeyedStream()
    {
        QFETCH(int, aim);
        QFETCH(char, root);
        // Two groups may win, four people of the six: 销售部 at the first
        // and the last place, 市场部 between them.
        QList<Person> people{{gbk("甲"), "1", gbk("销售部")}, {gbk("乙"), "2", gbk("管理层")},
                             {gbk("丙"), "3", gbk("市场部")}, {gbk("丁"), "4", gbk("市场部")},
                             {gbk("戊"), "5", gbk("管理层")}, {gbk("己"), "6", gbk("销售部")}};
        const PeopleList pool(people);
        RosterStopRequest request;
        request.fromPeople = true;
        request.count = 1;
        request.who.groups = GroupRule::Parse(gbk("除 管理层"));
        const double p = aim == 2 ? 0.5 : 0.25;
        const qint64 stops = qint64(std::ceil(21 * (1 - p) / (p * 0.02 * 0.02)));
        StopKeyedRandom random(QByteArray(kKeyBytes, root));
        qint64 hits = 0;
        for (qint64 stop = 0; stop < stops; ++stop) {
            const qsizetype k = DecideRosterStop(pool, request, random).taken.at(0);
            hits += aim == 0 ? k == 1 : aim == 1 ? k == 6 : (k == 1 || k == 6);
            random.EndStop();
        }
        // Pearson's statistic of the two cells, hits and the rest.
        const double off = double(hits) - double(stops) * p;
        const double chi = off * off / (double(stops) * p * (1 - p));
        QVERIFY2(chi < testing::ChiSquaredLimit(1), qPrintable(QStringLiteral("%1 of %2").arg(hits).arg(stops)));
    }
};

QTEST_MAIN(RosterStopTest)
#include "test_roster_stop.moc"
