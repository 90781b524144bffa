// Check-in at the door: one scan looked up among 100,000 people, against a
// plain hash lookup of one key.
#include "bench/bench.h"

#include "data/checkin.h"
#include "runtime/gbk.h"
#include "runtime/seeded_random.h"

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

// Who is present at a stop of the draw: the check-in file of an evening where
// 100,000 people checked in, read whole with its digest (what each stop of
// "只抽已签到", and the record check for each new length, does); against
// splitting the same bytes into lines.
XL_BENCH("presence_at_stop_100k")
{
    constexpr int kPeople = 100000;
    QList<Person> people;
    people.reserve(kPeople);
    Bytes file = "时间,操作,工号,姓名\r\n";
    for (int i = 0; i < kPeople; ++i) {
        const Text number = QByteArray::number(100000 + i);
        people.append({QByteArray("name") + QByteArray::number(i), number, QByteArray("group")});
        file += "2026-12-16 18:00:00," + G("签到") + ',' + number + ",name" + QByteArray::number(i) + "\r\n";
    }
    CheckInStore store(people);
    qsizetype present = 0;
    const double ms = bench::MedianMs([&] {
        store.Load(file);
        present = store.PresentCount() + Sha256Hex(file).size();
    });
    qsizetype lines = 0;
    const double base = bench::MedianMs([&] { lines = SplitText(DecodeTextFile(file), "\n").size(); });
    return {"presence_at_stop_100k", ms, ms / base,
            "the presence of 100,000 people read from the check-in file with its digest, as at each stop; against "
            "splitting the file into lines"
                + std::string(present > kPeople && lines > kPeople ? "" : " (not all read)")};
}
