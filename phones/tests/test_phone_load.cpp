// A thousand guests check in from their phones within a minute: none lost,
// none counted twice, every answer in good time.
#include "phones/phone_server.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include "support/guest_crowd.h"

#include <QSet>
#include <QtTest>

using namespace xl;
using namespace phones_test;
using xl::testing::TestEnvironment;

class TestPhoneLoad : public QObject {
    Q_OBJECT

private slots:
    void thousandGuestsInAMinute()
    {
        constexpr int kGuests = 1000;
        TestEnvironment env;
        QList<Person> people;
        for (int i = 0; i < kGuests; ++i)
            people.append({ToGbk(GuestName(i)), ToGbk(GuestNumber(i)), G("部门")});
        CheckInStore store(people);
        const QString log = env.runDir() + QStringLiteral("/签到记录.csv");
        QVERIFY(store.Open(log).isEmpty());
        PhoneServer server(store);
        QVERIFY(server.Listen(QHostAddress::LocalHost, 0).isEmpty());

        // A guest every 10 ms (all within 10 s), up to 20 phones at once.
        const CrowdResult crowd = RunCrowd(server.Port(), '/' + server.Secret().toLatin1() + '/', kGuests, 10, 20);
        qInfo("%d guests in %.1f s: %d welcomed, %d already, %d failed, %d retries; p50 %.1f ms, p99 %.1f ms, "
              "max %.1f ms over %zu requests",
              kGuests, crowd.seconds, crowd.welcomed, crowd.already, crowd.failed, crowd.retries, crowd.Percentile(0.5),
              crowd.Percentile(0.99), crowd.Percentile(1.0), crowd.latenciesMs.size());
        QCOMPARE(crowd.welcomed, kGuests);
        QVERIFY(crowd.seconds < 60);
        QVERIFY2(crowd.Percentile(0.99) < 200, QByteArray::number(crowd.Percentile(0.99)).constData());

        // Each once in the store and once in the file.
        QCOMPARE(store.PresentCount(), qsizetype(kGuests));
        QList<QByteArray> lines = ReadFileBytes(log).split('\n');
        lines.removeFirst();
        lines.removeAll(QByteArray());
        QCOMPARE(lines.size(), kGuests);
        QSet<QByteArray> numbers;
        for (const QByteArray& line : lines)
            numbers.insert(line.split(',').value(2));
        QCOMPARE(numbers.size(), kGuests);
        CheckInStore reread(people);
        QVERIFY(reread.Load(ReadFileBytes(log)).isEmpty());
        QCOMPARE(reread.PresentCount(), qsizetype(kGuests));
    }
};

QTEST_MAIN(TestPhoneLoad)
#include "test_phone_load.moc"
