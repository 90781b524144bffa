// The key chain of an opening: every key against a plain hash-by-hash
// computation, across kept keys and stretches in any order of asking; the
// stops' streams; a spent chain followed by a new one; and the draws still
// uniform when every stop has a stream of its own.
#include "runtime/key_chain.h"
#include "support/chi_squared.h"

#include <QSet>
#include <QtTest>

#include <algorithm>
#include <random>

using namespace xl;

namespace {

// Key k of a chain of `length` from `root`, one hash at a time.
QByteArray PlainKey(const QByteArray& root, int length, int k)
{
    QByteArray key = root;
    for (int i = length; i > k; --i)
        key = Sha256(key);
    return key;
}

QByteArray Root(char fill)
{
    return QByteArray(kKeyBytes, fill);
}

} // namespace

class KeyChainTest : public QObject {
    Q_OBJECT
private slots:
    void everyKeyLinks_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("spacing");
        QTest::newRow("one stop") << 1 << 1;
        QTest::newRow("every key kept") << 9 << 1;
        QTest::newRow("shorter than the spacing") << 7 << 500;
        QTest::newRow("stretches end on a kept key") << 48 << 8;
        QTest::newRow("a short last stretch") << 50 << 8;
        QTest::newRow("two stretches of the real spacing") << 1000 << KeyChain::kSpacing;
    }
    void everyKeyLinks()
    {
        QFETCH(int, length);
        QFETCH(int, spacing);
        const QByteArray root = Root('r');
        std::vector<QByteArray> plain(size_t(length) + 1);
        for (int k = length; k >= 0; --k)
            plain[size_t(k)] = k == length ? root : Sha256(plain[size_t(k) + 1]);

        // Stops in order, then backwards, then at random: a cached stretch
        // must never answer for another one.
        std::vector<int> order;
        for (int k = 0; k <= length; ++k)
            order.push_back(k);
        std::vector<int> backwards(order.rbegin(), order.rend());
        std::vector<int> shuffled = order;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(length));
        KeyChain chain(root, length, spacing);
        QCOMPARE(chain.length(), length);
        for (const std::vector<int>* asked : {&order, &backwards, &shuffled})
            for (int k : *asked)
                QVERIFY2(chain.Key(k) == plain[size_t(k)], qPrintable(QString::number(k)));
        QCOMPARE(chain.Key(length), root);
    }

    // The real chain: stops in order across several stretches, each key
    // hashing to the one before and the first to the commitment; each stop
    // draws from the stream of its own key.
    void stopsDrawFromTheirOwnKeys()
    {
        const QByteArray root = Root('s');
        StopKeyedRandom random(root);
        QCOMPARE(random.chainLength(), KeyChain::kLength);
        QCOMPARE(random.commitment(), QString::fromLatin1(PlainKey(root, KeyChain::kLength, 0).toHex()));
        QByteArray previous = QByteArray::fromHex(random.commitment().toLatin1());
        for (int stop = 1; stop <= 2 * KeyChain::kSpacing + 3; ++stop) {
            const int a = random.Int(1, 1000);
            const int b = random.Int(1, 6);
            const StopKeyedRandom::Revealed revealed = random.EndStop();
            QVERIFY(revealed.nextCommitment.isEmpty());
            QCOMPARE(Sha256(revealed.key), previous);
            SeededRandom own(revealed.key);
            QCOMPARE(own.Int(1, 1000), a);
            QCOMPARE(own.Int(1, 6), b);
            previous = revealed.key;
        }
        QCOMPARE(random.TakeDraws().size(), size_t(2 * (2 * KeyChain::kSpacing + 3)));
        // A stop without any choice still uses up its key.
        const QByteArray key = random.EndStop().key;
        QCOMPARE(Sha256(key), previous);
        QCOMPARE(Sha256(random.EndStop().key), key);
    }

    // A spent chain is followed by a new one with its own commitment; no key
    // comes twice.
    void aSpentChainIsFollowedByANewOne()
    {
        StopKeyedRandom random(Root('t'), 3);
        QSet<QByteArray> seen;
        QByteArray previous = QByteArray::fromHex(random.commitment().toLatin1());
        seen.insert(previous);
        int renewals = 0;
        for (int stop = 1; stop <= 10; ++stop) {
            random.Int(1, 100);
            const StopKeyedRandom::Revealed revealed = random.EndStop();
            QCOMPARE(Sha256(revealed.key), previous);
            QVERIFY(!seen.contains(revealed.key));
            seen.insert(revealed.key);
            previous = revealed.key;
            QCOMPARE(!revealed.nextCommitment.isEmpty(), stop % 3 == 0);
            if (!revealed.nextCommitment.isEmpty()) {
                ++renewals;
                QVERIFY(!seen.contains(revealed.nextCommitment));
                seen.insert(revealed.nextCommitment);
                QCOMPARE(random.commitment(), QString::fromLatin1(revealed.nextCommitment.toHex()));
                previous = revealed.nextCommitment;
            }
        }
        QCOMPARE(renewals, 3);
    }

    // One choice per stop, every stop from a fresh stream: still uniform.
    // The root is fixed, so that the test gives the same answer every run.
    void oneChoicePerStopIsUniform()
    {
        StopKeyedRandom random(Root('u'));
        std::vector<long long> counts(7);
        for (int stop = 0; stop < 70000; ++stop) {
            ++counts[size_t(random.Int(1, 7) - 1)];
            random.EndStop();
        }
        const double chi = testing::ChiSquared(counts);
        QVERIFY2(chi < testing::ChiSquaredLimit(6), qPrintable(QString::number(chi)));
    }
};

QTEST_MAIN(KeyChainTest)
#include "test_key_chain.moc"
