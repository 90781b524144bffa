#pragma once
// The geometry of the rolling names, without a window: where each name's
// card sits on a turning sphere (or, for a large pool, on a turning drum of
// cards, the wall, through which the pool streams), how a turn moves it, how
// it is projected onto the stage with depth, and the short flight that
// carries a winner's card from its place in the crowd to its place on the
// winner card. Everything here is a pure function of its arguments; the
// stage (kit/name_sphere_stage.h) only paints what it says.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace xl {

struct Point3 {
    double x = 0;
    double y = 0; // up
    double z = 0; // toward the viewer
    double Length() const;
};

// `count` points spread evenly over the unit sphere: the golden-angle
// spiral, one point in each of `count` bands of equal area, so the distance
// from a point to its nearest neighbour is nearly the same everywhere.
std::vector<Point3> SpherePoints(int count);

// The wall: `columns` x `rows` slots on a drum of radius 1 about the
// vertical axis, its rows evenly spaced from -halfHeight to +halfHeight
// and every other row offset by half a column. Slot k is column k % columns
// of row k / columns.
std::vector<Point3> WallPoints(int columns, int rows, double halfHeight);

// A turn of the crowd: about the vertical axis by `yaw`, then about the
// horizontal axis by `tilt` (radians). A rotation: lengths are kept.
class Turn {
public:
    Turn(double yaw, double tilt);
    Point3 operator()(const Point3& p) const;

private:
    double m_[3][3];
};

// The stage's view of the crowd: its centre on the stage, the radius of the
// sphere (or drum) in pixels at depth 0, and how far the viewer stands from
// the centre, in radii.
struct Lens {
    QPointF centre;
    double radius = 1;
    double distance = 3.5;
};

struct Projected {
    QPointF at; // on the stage
    double scale = 1; // of a card there against one at depth 0 (nearer is larger)
    double depth = 0; // z of the turned point: 1 nearest the viewer, -1 farthest
};
Projected Project(const Point3& turned, const Lens& lens);

// How opaque a card at `depth` is drawn: whole at the front, fading toward
// the rim; a card behind the middle (depth <= 0) is not drawn as a card.
double CardOpacity(double depth);
// How opaque the dot standing for a card behind the middle is.
double DotOpacity(double depth);

// Whether a pool of `count` names goes on the wall rather than on the sphere.
inline constexpr int kSphereMostNames = 1500;
inline bool OnWall(qsizetype count)
{
    return count > kSphereMostNames;
}

// The height of a name's card at depth 0, in pixels, for `count` names on
// a sphere of `radius` pixels: together the cards cover about half the
// sphere's surface, never taller than a ninth of the radius.
double SphereCardHeight(int count, double radius);

// The wall for a stage of `stage` pixels (the drum's radius is the lens's):
// how many rows and columns of slots, and how high the drum reaches, as
// drum radii.
struct WallShape {
    int columns = 1;
    int rows = 1;
    double halfHeight = 0.5;
    double cardHeight = 1; // pixels, at depth 0
    int slotCount() const { return columns * rows; }
};
WallShape WallShapeFor(const QSizeF& stage, double radius);

// Which entry of a pool of `poolSize` slot `slot` holds after
// the drum turned by `yaw` since the roll began: the slot takes the next
// slotCount()-th entry each time it passes the back of the drum (unseen), so
// every entry of the pool comes round, in turn.
qsizetype WallEntry(int slot, const WallShape& shape, double yaw, qsizetype poolSize);

// Easing: slow out of the crowd, fast across, slow into the slot. 0 at 0, 1 at 1.
double EaseInOutCubic(double t);

// One winner's flight from the crowd to the winner card.
struct Flight {
    QRectF from; // the card where it was last painted
    QRectF to; // its slot on the winner card
    double delay = 0; // seconds after the stop
    double duration = 0;
};
// The flights of the winners from `from` to `to` (the same count): each
// card leaves a little after the one before, and the last lands `total`
// seconds after the stop.
inline constexpr double kFlightSeconds = 0.8;
std::vector<Flight> Flights(const std::vector<QRectF>& from, const std::vector<QRectF>& to,
                            double total = kFlightSeconds);
// Where the card is `seconds` after the stop: `from` until it leaves, then
// along an arc toward the viewer (growing past its final size on the way),
// exactly `to` from its landing on.
QRectF FlightRect(const Flight& flight, double seconds);
// How far the card has turned into its look on the winner card, from 0 to 1
// (1 from its landing on).
double FlightLanding(const Flight& flight, double seconds);
// The moment the last of `flights` lands.
double FlightsEnd(const std::vector<Flight>& flights);

} // namespace xl
