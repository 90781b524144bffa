// Check-in at the door: one scan looked up among 100,000 people, against a
// plain hash lookup of one key.
#include "bench/bench.h"

#include "data/checkin.h"

#include <QHash>

#include <string>

using namespace xl;

XL_BENCH("checkin_scan_100k")
{
    constexpr int kPeople = 100000;
    constexpr int kScans = 10000;
    QList<Person> people;
    people.reserve(kPeople);
    QHash<Text, qsizetype> plain;
    for (int i = 0; i < kPeople; ++i) {
        const Text number = QByteArray::number(100000 + i);
        people.append({QByteArray("name") + QByteArray::number(i % 50000), number, QByteArray("group")});
        plain.insert(number, i);
    }
    const CheckInStore store(people);
    QList<Text> scans;
    for (int i = 0; i < kScans; ++i)
        scans.append(QByteArray::number(100000 + (i * 7919) % kPeople));
    qsizetype found = 0;
    const double ms = bench::MedianMs([&] {
                          for (const Text& scan : scans)
                              found += store.Find(scan).person >= 0;
                      })
        / kScans;
    const double base = bench::MedianMs([&] {
                            for (const Text& scan : scans)
                                found += plain.value(scan, -1) >= 0;
                        })
        / kScans;
    return {"checkin_scan_100k", ms, ms / base,
            "one scan (number typed, trimmed, looked up) among 100,000 people; against a hash lookup of one key; goal "
            "< 1 ms: "
                + std::string(ms < 1 ? "met" : "MISSED") + (found > 0 ? "" : " (nothing found)")};
}
