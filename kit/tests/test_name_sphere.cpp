// The geometry of the rolling names: points spread evenly on the unit
// sphere, turns that keep every length, a perspective that makes the near
// larger, a wall that brings every name of a large pool round while no one
// looks, and flights that land each winner's card exactly on its slot.
#include "kit/name_sphere.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace xl;

namespace {

constexpr double kPi = 3.14159265358979323846;

double Distance(const Point3& a, const Point3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

double Dot(const Point3& a, const Point3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

class NameSphereTest : public QObject {
    Q_OBJECT
private slots:
    void pointsLieOnTheUnitSphereEvenlySpaced_data()
    {
        QTest::addColumn<int>("count");
        for (int count : {12, 300, 1000, kSphereMostNames})
            QTest::addRow("%d", count) << count;
    }

    void pointsLieOnTheUnitSphereEvenlySpaced()
    {
        QFETCH(int, count);
        const std::vector<Point3> points = SpherePoints(count);
        QCOMPARE(int(points.size()), count);
        std::vector<double> nearest(points.size(), std::numeric_limits<double>::max());
        for (size_t i = 0; i < points.size(); ++i) {
            QVERIFY2(std::abs(points[i].Length() - 1) < 1e-12, qPrintable(QString::number(i)));
            for (size_t j = i + 1; j < points.size(); ++j) {
                const double d = Distance(points[i], points[j]);
                nearest[i] = std::min(nearest[i], d);
                nearest[j] = std::min(nearest[j], d);
            }
        }
        // Each point's nearest neighbour about as far as a card's share of
        // the surface is wide, nowhere crowded, nowhere bare.
        const auto [closest, farthest] = std::minmax_element(nearest.begin(), nearest.end());
        const double share = std::sqrt(4 * kPi / count);
        QVERIFY2(*closest > 0.5 * share, qPrintable(QStringLiteral("%1 vs %2").arg(*closest).arg(share)));
        QVERIFY2(*farthest < 1.3 * share, qPrintable(QStringLiteral("%1 vs %2").arg(*farthest).arg(share)));
        QVERIFY(*farthest / *closest < 2.2);
        // As many in front as behind, as many above as below.
        const auto front = std::count_if(points.begin(), points.end(), [](const Point3& p) { return p.z > 0; });
        const auto above = std::count_if(points.begin(), points.end(), [](const Point3& p) { return p.y > 0; });
        QVERIFY2(std::abs(2 * front - count) <= count / 20 + 2, qPrintable(QString::number(front)));
        QCOMPARE(2 * above, count);
    }

    void turnsKeepLengthsAndAngles()
    {
        const std::vector<Point3> points = SpherePoints(50);
        const std::vector<Point3> wall = WallPoints(8, 3, 0.6);
        for (double yaw : {0.0, 0.7, -2.5, 40.0}) {
            for (double tilt : {0.0, 0.32, -1.1}) {
                const Turn turn(yaw, tilt);
                for (size_t i = 0; i < points.size(); ++i) {
                    QVERIFY(std::abs(turn(points[i]).Length() - 1) < 1e-12);
                    const size_t j = (i * 7 + 3) % points.size();
                    QVERIFY(std::abs(Dot(turn(points[i]), turn(points[j])) - Dot(points[i], points[j])) < 1e-12);
                }
                for (const Point3& p : wall)
                    QVERIFY(std::abs(turn(p).Length() - p.Length()) < 1e-12);
            }
        }
        // A quarter turn brings the front to the right, a tilt the top toward the viewer.
        const Point3 right = Turn(kPi / 2, 0)({0, 0, 1});
        QVERIFY(std::abs(right.x - 1) < 1e-12 && std::abs(right.z) < 1e-12);
        const Point3 nod = Turn(0, kPi / 2)({0, 1, 0});
        QVERIFY(std::abs(nod.z - 1) < 1e-12 && std::abs(nod.y) < 1e-12);
    }

    void theNearIsLargerAndTheMiddleStaysPut()
    {
        const Lens lens{QPointF(960, 600), 400, 3.5};
        const Projected middle = Project({0, 0, 0}, lens);
        QCOMPARE(middle.at, QPointF(960, 600));
        QCOMPARE(middle.scale, 1.0);
        const Projected upRight = Project({0.5, 0.5, 0}, lens);
        QCOMPARE(upRight.at, QPointF(1160, 400));
        QCOMPARE(Project({0, 0, 1}, lens).scale, 3.5 / 2.5);
        QVERIFY(Project({0, 0, -1}, lens).scale < 1);
        // Cards fade toward the rim and are dots behind the middle.
        QCOMPARE(CardOpacity(1), 1.0);
        QVERIFY(CardOpacity(0.1) < CardOpacity(0.5));
        QCOMPARE(CardOpacity(-0.2), 0.0);
        QVERIFY(DotOpacity(-0.2) > 0 && DotOpacity(0.2) == 0);
    }

    // Every entry of the pool comes onto the wall in turn, and a slot takes
    // its next entry only at the back of the drum, where no one sees it.
    void theWallBringsEveryNameRoundUnseen()
    {
        WallShape shape;
        shape.columns = 10;
        shape.rows = 3;
        const qsizetype pool = 95;
        const std::vector<Point3> places = WallPoints(shape.columns, shape.rows, 0.5);
        QSet<qsizetype> shown;
        std::vector<qsizetype> held(size_t(shape.slotCount()));
        for (int slot = 0; slot < shape.slotCount(); ++slot) {
            held[size_t(slot)] = WallEntry(slot, shape, 0, pool);
            QCOMPARE(held[size_t(slot)], qsizetype(slot));
        }
        const double step = 0.01;
        for (double yaw = step; yaw < 2 * kPi * 5; yaw += step) {
            const Turn turn(yaw, 0);
            for (int slot = 0; slot < shape.slotCount(); ++slot) {
                const qsizetype entry = WallEntry(slot, shape, yaw, pool);
                QVERIFY(entry >= 0 && entry < pool);
                if (entry != held[size_t(slot)]) {
                    QVERIFY2(turn(places[size_t(slot)]).z < -0.99, qPrintable(QStringLiteral("slot %1").arg(slot)));
                    held[size_t(slot)] = entry;
                }
                if (turn(places[size_t(slot)]).z > 0.5)
                    shown.insert(entry);
            }
        }
        QCOMPARE(shown.size(), pool);
        // The drum for a 4K stage: a card for every slot, never more than
        // the sphere holds.
        const WallShape big = WallShapeFor(QSizeF(3840, 2160), 3840 * 0.4);
        QVERIFY(big.slotCount() <= kSphereMostNames && big.slotCount() >= 500);
        QVERIFY(big.cardHeight >= 2160 / 50.0);
    }

    void flightsLandExactlyOnTheirSlots_data()
    {
        QTest::addColumn<int>("count");
        for (int count : {1, 2, 10, 100})
            QTest::addRow("%d", count) << count;
    }

    void flightsLandExactlyOnTheirSlots()
    {
        QFETCH(int, count);
        std::vector<QRectF> from;
        std::vector<QRectF> to;
        for (int i = 0; i < count; ++i) {
            from.emplace_back(900 + 7 * (i % 13), 500 + 5 * (i % 9), 60, 23);
            to.emplace_back(100 + 170.5 * (i % 10), 300 + 80.25 * (i / 10), 160.5, 70.125);
        }
        const std::vector<Flight> flights = Flights(from, to);
        QCOMPARE(int(flights.size()), count);
        QCOMPARE(FlightsEnd(flights), kFlightSeconds);
        for (int i = 0; i < count; ++i) {
            const Flight& flight = flights[size_t(i)];
            QCOMPARE(FlightRect(flight, 0), from[size_t(i)]);
            const double landing = flight.delay + flight.duration;
            QVERIFY(landing <= kFlightSeconds + 1e-12);
            // Exactly on its slot from its landing on, not nearly.
            for (double after : {landing, landing + 0.01, 5.0}) {
                const QRectF at = FlightRect(flight, after);
                QVERIFY(at.x() == to[size_t(i)].x() && at.y() == to[size_t(i)].y()
                        && at.width() == to[size_t(i)].width() && at.height() == to[size_t(i)].height());
                QCOMPARE(FlightLanding(flight, after), 1.0);
            }
            // Halfway it is on its way and nearer the viewer than either end.
            const QRectF half = FlightRect(flight, flight.delay + flight.duration / 2);
            QVERIFY(half != from[size_t(i)] && half != to[size_t(i)]);
            QVERIFY(half.width() > (from[size_t(i)].width() + to[size_t(i)].width()) / 2);
            QVERIFY(FlightLanding(flight, flight.delay + flight.duration * 0.3) == 0);
            // The cards leave in the order drawn.
            if (i > 0)
                QVERIFY(flight.delay > flights[size_t(i - 1)].delay);
        }
        QCOMPARE(EaseInOutCubic(0), 0.0);
        QCOMPARE(EaseInOutCubic(1), 1.0);
        QCOMPARE(EaseInOutCubic(0.5), 0.5);
    }
};

QTEST_APPLESS_MAIN(NameSphereTest)
#include "test_name_sphere.moc"
