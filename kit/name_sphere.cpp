#include "kit/name_sphere.h"

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A name's card is about this many times as wide as it is high.
constexpr double kCardAspect = 2.6;

double Clamp01(double t)
{
    return std::clamp(t, 0.0, 1.0);
}

double SmoothStep(double t)
{
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

} // namespace

double Point3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

std::vector<Point3> SpherePoints(int count)
{
    std::vector<Point3> points;
    if (count <= 0)
        return points;
    points.reserve(size_t(count));
    // The golden angle: consecutive points turn by it, so no two line up.
    const double golden = kPi * (3 - std::sqrt(5.0));
    for (int i = 0; i < count; ++i) {
        // The middle of band i of `count` bands of equal area (equal steps in y).
        const double y = 1 - (2.0 * i + 1) / count;
        const double ring = std::sqrt(std::max(0.0, 1 - y * y));
        const double angle = golden * i;
        points.push_back({ring * std::sin(angle), y, ring * std::cos(angle)});
    }
    return points;
}

std::vector<Point3> WallPoints(int columns, int rows, double halfHeight)
{
    std::vector<Point3> points;
    if (columns <= 0 || rows <= 0)
        return points;
    points.reserve(size_t(columns) * size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const double y = rows == 1 ? 0 : halfHeight - 2 * halfHeight * row / (rows - 1);
        const double offset = (row % 2) * kPi / columns;
        for (int column = 0; column < columns; ++column) {
            const double angle = 2 * kPi * column / columns + offset;
            points.push_back({std::sin(angle), y, std::cos(angle)});
        }
    }
    return points;
}

Turn::Turn(double yaw, double tilt)
{
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    const double ct = std::cos(tilt), st = std::sin(tilt);
    // Tilt (about x) after yaw (about y).
    const double m[3][3] = {{cy, 0, sy}, {st * sy, ct, -st * cy}, {-ct * sy, st, ct * cy}};
    std::copy(&m[0][0], &m[0][0] + 9, &m_[0][0]);
}

Point3 Turn::operator()(const Point3& p) const
{
    return {m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z, m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2] * p.z,
            m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z};
}

Projected Project(const Point3& turned, const Lens& lens)
{
    // Perspective from a viewer on the z axis, `distance` radii out.
    const double scale = lens.distance / std::max(1e-6, lens.distance - turned.z);
    return {QPointF(lens.centre.x() + lens.radius * scale * turned.x, lens.centre.y() - lens.radius * scale * turned.y),
            scale, turned.z};
}

double CardOpacity(double depth)
{
    if (depth <= 0)
        return 0;
    // Faint at the rim, whole over the front third.
    return 0.25 + 0.75 * SmoothStep(depth / 0.6);
}

double DotOpacity(double depth)
{
    if (depth > 0)
        return 0;
    return 0.08 + 0.32 * (1 + depth);
}

double SphereCardHeight(int count, double radius)
{
    if (count <= 0)
        return radius / 9;
    // count cards of h x (aspect h) covering half of 4 pi r^2.
    const double height = radius * std::sqrt(0.5 * 4 * kPi / (kCardAspect * count));
    return std::min(height, radius / 9);
}

WallShape WallShapeFor(const QSizeF& stage, double radius)
{
    WallShape shape;
    if (stage.height() <= 0 || radius <= 0)
        return shape;
    // The drum stands half the stage high in its middle (its front rows
    // nearer, higher), in rows of cards near a 36th of the stage's height
    // (a name the middle of the hall still reads).
    const double reach = 0.5 * stage.height();
    shape.halfHeight = reach / 2 / radius;
    const double pitch = stage.height() / 36.0 * 1.25;
    shape.rows = std::max(1, int(std::lround(reach / pitch)));
    shape.cardHeight = reach / shape.rows * 0.8;
    const double cardWidth = kCardAspect * 1.15 * shape.cardHeight;
    shape.columns = std::max(4, int(2 * kPi * radius / (cardWidth * 1.12)));
    // Never more slots than the sphere holds names: every slot a card.
    while (shape.slotCount() > kSphereMostNames && shape.columns > 4)
        --shape.columns;
    return shape;
}

qsizetype WallEntry(int slot, const WallShape& shape, double yaw, qsizetype poolSize)
{
    if (poolSize <= 0 || slot < 0)
        return -1;
    const int columns = std::max(1, shape.columns);
    const int row = slot / columns;
    const int column = slot % columns;
    const double angle = 2 * kPi * column / columns + (row % 2) * kPi / columns;
    // The passes of the back (the angle pi) since the roll began.
    const qint64 laps =
        qint64(std::floor((angle + yaw + kPi) / (2 * kPi))) - qint64(std::floor((angle + kPi) / (2 * kPi)));
    const qint64 all = std::max(1, shape.slotCount());
    const qint64 entry = (qint64(slot) + all * laps) % qint64(poolSize);
    return qsizetype(entry < 0 ? entry + poolSize : entry);
}

double EaseInOutCubic(double t)
{
    t = Clamp01(t);
    if (t < 0.5)
        return 4 * t * t * t;
    const double u = -2 * t + 2;
    return 1 - u * u * u / 2;
}

std::vector<Flight> Flights(const std::vector<QRectF>& from, const std::vector<QRectF>& to, double total)
{
    std::vector<Flight> flights;
    const size_t count = std::min(from.size(), to.size());
    if (count == 0)
        return flights;
    // A quarter of the time the cards leave one after another, in the order drawn.
    const double stagger = count > 1 ? total * 0.25 : 0;
    const double duration = total - stagger;
    for (size_t i = 0; i < count; ++i) {
        const double delay = count > 1 ? stagger * double(i) / double(count - 1) : 0;
        flights.push_back({from[i], to[i], delay, duration});
    }
    return flights;
}

QRectF FlightRect(const Flight& flight, double seconds)
{
    if (seconds <= flight.delay)
        return flight.from;
    if (flight.duration <= 0 || seconds >= flight.delay + flight.duration)
        return flight.to;
    const double e = EaseInOutCubic((seconds - flight.delay) / flight.duration);
    const QPointF a = flight.from.center();
    const QPointF b = flight.to.center();
    // A gentle arc out of the crowd and down into the slot.
    const double reach = std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF bend((a.x() + b.x()) / 2, (a.y() + b.y()) / 2 - 0.12 * reach);
    const double u = 1 - e;
    const QPointF at = u * u * a + 2 * u * e * bend + e * e * b;
    // Toward the viewer on the way: larger than at either end.
    const double swell = 1 + 0.3 * std::sin(kPi * e);
    const QSizeF size((flight.from.width() + (flight.to.width() - flight.from.width()) * e) * swell,
                      (flight.from.height() + (flight.to.height() - flight.from.height()) * e) * swell);
    return QRectF(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
}

double FlightLanding(const Flight& flight, double seconds)
{
    if (flight.duration <= 0 || seconds >= flight.delay + flight.duration)
        return 1;
    const double progress = (seconds - flight.delay) / flight.duration;
    return SmoothStep((progress - 0.6) / 0.4);
}

double FlightsEnd(const std::vector<Flight>& flights)
{
    double end = 0;
    for (const Flight& flight : flights)
        end = std::max(end, flight.delay + flight.duration);
    return end;
}

} // namespace xl
