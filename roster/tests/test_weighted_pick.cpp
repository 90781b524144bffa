// Drawing by weight ("按权重抽取"): with the switch off, or a people list
// without a 权重 column, the draw is the uniform one it always was (the same
// winners from the same keys); with it on, a person's chance is their weight
// over the pool's, a weight of 0 never wins, and several winners of one stop
// are drawn without replacement.
#include "data/people.h"
#include "roster/roster_draw.h"
#include "roster/roster_stop.h"
#include "roster/weighted_pick.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "support/asking_roster_view.h"
#include "support/chi_squared.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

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

// The people of kWeighted as a pool, every one of them left.
class PeopleList final : public RosterPool {
public:
    explicit PeopleList(const QList<Person>& everyone) : shown_(ShownNames(everyone)) { people = &everyone; }
    qsizetype size() const override { return shown_.size(); }
    Text Entry(qsizetype k) const override { return shown_.at(k - 1); }
    qsizetype PersonAt(qsizetype k) const override { return k - 1; }

private:
    TextList shown_;
};

QList<Person> WeightedPeople()
{
    const PeopleRead read = PeopleFromBytes(gbk(kWeighted));
    Q_ASSERT(read.ok && read.weighted);
    return read.people;
}

RosterStopRequest ByWeight(int count)
{
    RosterStopRequest request;
    request.fromPeople = true;
    request.count = count;
    request.allOnRequest = true;
    request.who.byWeight = true;
    return request;
}

// Pearson's statistic of `counts` against `expected` (same total).
double ChiSquaredAgainst(const std::vector<long long>& counts, const std::vector<double>& expected)
{
    double sum = 0;
    for (size_t i = 0; i < counts.size(); ++i)
        sum += (double(counts[i]) - expected[i]) * (double(counts[i]) - expected[i]) / expected[i];
    return sum;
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

    // One winner a stop, 24,000 stops each from its own key: every person
    // wins about weight / 50 of them (the weights sum to 50), and the
    // weight-0 person never. Fixed keys, so the figure is the same at every
    // run; p = 0.001 the bound.
    void oneWinnerFollowsTheWeights()
    {
        const QList<Person> people = WeightedPeople();
        const PeopleList pool(people);
        constexpr int kStops = 24000;
        std::vector<long long> wins(size_t(people.size()), 0);
        for (int stop = 0; stop < kStops; ++stop) {
            QByteArray seed(kSeedBytes, '\0');
            seed.replace(0, 4, QByteArray::number(stop).rightJustified(4, '0'));
            SeededRandom random(seed);
            const RosterStopDecision decision = DecideRosterStop(pool, ByWeight(1), random);
            QCOMPARE(decision.taken.size(), size_t(1));
            ++wins[size_t(decision.taken[0] - 1)];
        }
        QCOMPARE(wins[4], 0); // 戊五, weight 0
        std::vector<long long> counts;
        std::vector<double> expected;
        for (qsizetype i = 0; i < people.size(); ++i)
            if (people[i].weight > 0) {
                counts.push_back(wins[size_t(i)]);
                expected.push_back(double(kStops) * double(people[i].weight) / 50.0);
            }
        const double chi = ChiSquaredAgainst(counts, expected);
        QVERIFY2(chi < testing::ChiSquaredLimit(int(counts.size()) - 1), qPrintable(QString::number(chi)));
    }

    // Two winners a stop, without replacement: the ordered pair (i, j) comes
    // with the chance w_i / W * w_j / (W - w_i).
    void twoWinnersAreDrawnWithoutReplacement()
    {
        const std::vector<qint64> weights{1, 2, 3, 4, 0, 10};
        constexpr int kStops = 30000;
        std::vector<long long> pairs(36, 0);
        for (int stop = 0; stop < kStops; ++stop) {
            QByteArray seed(kSeedBytes, '\1');
            seed.replace(0, 5, QByteArray::number(stop).rightJustified(5, '0'));
            SeededRandom random(seed);
            const std::vector<qsizetype> drawn = WeightedPositions(weights, 2, random);
            QCOMPARE(drawn.size(), size_t(2));
            QVERIFY(drawn[0] != drawn[1] && weights[size_t(drawn[0])] > 0 && weights[size_t(drawn[1])] > 0);
            ++pairs[size_t(drawn[0] * 6 + drawn[1])];
        }
        std::vector<long long> counts;
        std::vector<double> expected;
        const double total = 20;
        for (size_t i = 0; i < 6; ++i)
            for (size_t j = 0; j < 6; ++j)
                if (i != j && weights[i] > 0 && weights[j] > 0) {
                    counts.push_back(pairs[i * 6 + j]);
                    expected.push_back(kStops * double(weights[i]) / total * double(weights[j])
                                       / (total - double(weights[i])));
                }
        const double chi = ChiSquaredAgainst(counts, expected);
        QVERIFY2(chi < testing::ChiSquaredLimit(int(counts.size()) - 1), qPrintable(QString::number(chi)));
    }

    // Totals beyond one choice's range are read as two choices, and a value
    // at or above the total is drawn again, never folded into it.
    void aLargeTotalIsDrawnExactly()
    {
        // 2^31 + 1 in all: the bits above the 31 lowest are 0 or 1.
        const std::vector<qint64> weights{qint64(1) << 31, 1};
        testing::ScriptedRandom scripted;
        scripted.values = {1, 5, 1, 0};
        QCOMPARE(WeightedPositions(weights, 1, scripted), std::vector<qsizetype>{1});
        const QList<std::pair<int, int>> asked{{0, 1}, {0, 2147483647}, {0, 1}, {0, 2147483647}};
        QCOMPARE(scripted.asked, asked);
        // The stream's own choices: 3 to 1 as the weights are, over 2^34.
        const std::vector<qint64> large{qint64(3) << 32, qint64(1) << 32};
        std::vector<long long> counts(2, 0);
        SeededRandom random(QByteArray(kSeedBytes, '\2'));
        for (int i = 0; i < 8000; ++i)
            ++counts[size_t(WeightedPositions(large, 1, random).front())];
        const double chi = ChiSquaredAgainst(counts, {6000, 2000});
        QVERIFY2(chi < testing::ChiSquaredLimit(1), qPrintable(QString::number(chi)));
    }

    // Weight 0 never wins, however many stops: of a single winner, of
    // several, and when asked for more than there are weights above 0 (all
    // of those, and nobody else).
    void weightZeroNeverWins()
    {
        const QList<Person> people = WeightedPeople();
        const PeopleList pool(people);
        for (int stop = 0; stop < 3000; ++stop) {
            QByteArray seed(kSeedBytes, '\3');
            seed.replace(0, 4, QByteArray::number(stop).rightJustified(4, '0'));
            SeededRandom random(seed);
            for (const int count : {1, 5, 11, 40}) {
                const RosterStopDecision decision = DecideRosterStop(pool, ByWeight(count), random);
                QCOMPARE(decision.eligible, 11);
                QCOMPARE(decision.taken.size(), size_t(std::min(count, 11)));
                for (qsizetype k : decision.taken)
                    QVERIFY2(people[k - 1].weight > 0, qPrintable(FromGbk(people[k - 1].name)));
            }
        }
        // Nobody of a weight above 0 left: nobody is drawn.
        QList<Person> zeros = people;
        for (Person& person : zeros)
            person.weight = 0;
        const PeopleList none(zeros);
        SeededRandom random(QByteArray(kSeedBytes, '\4'));
        const RosterStopDecision decision = DecideRosterStop(none, ByWeight(1), random);
        QVERIFY(!decision.anybody);
        QVERIFY(random.TakeDraws().empty());
    }
};

QTEST_MAIN(WeightedPickTest)
#include "test_weighted_pick.moc"
