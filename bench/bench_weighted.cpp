// A stop drawn by weight ("按权重抽取") among 1,000,000 people, against the
// same stop drawn uniformly among the same people narrowed by a group rule
// (both read who may win person by person): 10 winners, and one.
#include "bench/bench.h"
#include "data/people.h"
#include "roster/roster_stop.h"
#include "runtime/seeded_random.h"

#include <string>

namespace {

std::string Goal(const char* what, bool met)
{
    return std::string(met ? "goal met: " : "GOAL MISSED: ") + what;
}

// Entries are numbered from 1 while the list starts at 0, so both lookups subtract one: entry 1 is
// people->at(0). The pool keeps a pointer, not a copy, so the list must outlive it; the static
// list of MillionPeople does.
class Everyone final : public xl::RosterPool {
public:
    explicit Everyone(const QList<xl::Person>& all) { people = &all; }
    qsizetype size() const override { return people->size(); }
    xl::Text Entry(qsizetype k) const override { return people->at(k - 1).name; }
    qsizetype PersonAt(qsizetype k) const override { return k - 1; }
};

const QList<xl::Person>& MillionPeople()
{
    static const QList<xl::Person> people = [] {
        QList<xl::Person> all;
        all.reserve(1000000);
        // The last field is 0 for one person in seven and 1 + i for the others: i = 7 gives 0, i =
        // 8 gives 9. The groups run from G0 to G19.
        for (int i = 0; i < 1000000; ++i)
            all.append(xl::Person{"P" + QByteArray::number(i),
                                  {},
                                  "G" + QByteArray::number(i % 20),
                                  qint64(i % 7 == 0 ? 0 : 1 + i % 1000000)});
        return all;
    }();
    return people;
}

xl::bench::Figure StopFigure(const char* name, int count)
{
    const Everyone pool(MillionPeople());
    xl::RosterStopRequest weighted;
    weighted.fromPeople = true;
    weighted.count = count;
    weighted.who.byWeight = true;
    // Copied from the weighted request, so that both stops share the count and the source and
    // differ just in how the winners are chosen.
    xl::RosterStopRequest uniform = weighted;
    uniform.who.byWeight = false;
    uniform.who.groups = xl::GroupRule::Parse("除 X");
    // The fixed seed bytes make the draws repeat from run to run. The weighted stops are measured
    // first and the uniform ones go on with the same generator.
    xl::SeededRandom random(QByteArray(xl::kSeedBytes, '\x7'));
    const double ms = xl::bench::MedianMs([&] { xl::DecideRosterStop(pool, weighted, random); });
    const double base = xl::bench::MedianMs([&] { xl::DecideRosterStop(pool, uniform, random); });
    const double ratio = ms / base;
    return {name, ms, ratio, "against the uniform stop narrowed to the same people; " + Goal("ratio <= 2", ratio <= 2)};
}

} // namespace

XL_BENCH("roster_weighted_stop_1m")
{
    return StopFigure("roster_weighted_stop_1m", 10);
}

XL_BENCH("roster_weighted_single_1m")
{
    return StopFigure("roster_weighted_single_1m", 1);
}
