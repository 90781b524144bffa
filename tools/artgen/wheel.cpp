// The wheel draw's pictures: the wheel face, the pointers, the plate, the
// banner, the start button, the menu strip and the idle signboard.
#include "artgen/art.h"
#include "artgen/paint.h"

#include <QTransform>

#include <cmath>

namespace art {

namespace {

// Clockwise from the top: the sector texts of the wheel.
const char* const kSectorTexts[8] = {"一等奖", "五等奖", "二等奖", "六等奖", "三等奖", "七等奖", "四等奖", "八等奖"};

// Wheel geometry in units of a 1000-unit radius.
constexpr double kRimOuter = 1000;
// The radii must stay in falling order, 1000, 962, 880, 856, 290, because neighbouring rings share
// an edge: each is painted from one constant to the next, without gap or overlap.
constexpr double kRimBand = 962; // gold bevel ends, red light band starts
constexpr double kBandInner = 880; // red light band ends
constexpr double kSectorOuter = 856; // sectors start inside the inner gold ring
constexpr double kHub = 290;
constexpr double kLabelRadius = 540;
constexpr double kIconRadius = 705;
// Three characters of this size take about 324 units. At radius 486, the inner edge of the top
// label, a 45-degree sector is about 403 units wide, so the row fits with some room for the
// outline. A larger size or longer texts need that sum again.
constexpr double kLabelSize = 108;

// Turns a clock-like angle into a point around the origin. Taking off 90 degrees moves zero from
// three o'clock to the top: 0 gives (0, -radius), and 90 gives (radius, 0). As y grows downwards,
// rising angles go clockwise.
QPointF Polar(double radius, double degreesFromUp)
{
    const double a = (degreesFromUp - 90.0) * kPi / 180.0;
    return QPointF(radius * std::cos(a), radius * std::sin(a));
}

// Makes a ring from two circles around the origin. Under the odd-even rule the area inside both
// counts as outside, which leaves the hole. An inner radius of 0 gives a full disc, which
// PaintWheel uses for its shade and gloss.
QPainterPath Ring(double inner, double outer)
{
    QPainterPath p;
    p.addEllipse(QPointF(0, 0), outer, outer);
    p.addEllipse(QPointF(0, 0), inner, inner);
    p.setFillRule(Qt::OddEvenFill);
    return p;
}

// Builds a wedge from the centre that starts `fromUp` degrees clockwise from the top and goes on
// clockwise for `span`. With -22.5 and 45 the Qt start is 112.5 and the sweep -45, so the wedge
// ends at 67.5 and is centred on the top.
QPainterPath Sector(double outer, double fromUp, double span)
{
    // Qt angles: counter-clockwise from 3 o'clock.
    const double start = 90.0 - fromUp;
    QPainterPath p;
    p.moveTo(0, 0);
    p.arcTo(QRectF(-outer, -outer, 2 * outer, 2 * outer), start, -span);
    p.closeSubpath();
    return p;
}

// Paints the whole face from back to front around the origin, so the order of the blocks decides
// what covers what. The caller must first move the origin to the wheel's centre and scale 1000
// units to its radius. Pen and brush are changed as it goes; blocks that need an outline set the
// pen back to none afterwards, since later ellipses rely on that.
void PaintWheel(QPainter& painter)
{
    painter.setPen(Qt::NoPen);

    // Outer gold bevel.
    painter.fillPath(Ring(kRimBand, kRimOuter), GoldRing(QPointF(0, 0), kRimBand, kRimOuter));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x7A, 0x44, 0x02), 5));
    // The 5-wide line around radius 997 reaches 999.5 at most, so it is not cut off where the
    // wheel touches the picture's edge.
    painter.drawEllipse(QPointF(0, 0), kRimOuter - 3, kRimOuter - 3);
    painter.setPen(Qt::NoPen);

    // Red light band.
    QRadialGradient band(QPointF(0, 0), kRimBand);
    // Gradient stops are fractions of the full radius, yet only the ring from 880 to 962 is
    // filled. f = 880 / 962, about 0.915, is where the visible part begins, and the later stop
    // places 0.45 within that part, at about radius 917.
    const double f = kBandInner / kRimBand;
    band.setColorAt(0, QColor(0x70, 0x04, 0x02));
    band.setColorAt(f, QColor(0x80, 0x05, 0x03));
    band.setColorAt(f + (1 - f) * 0.45, QColor(0xE0, 0x1E, 0x10));
    band.setColorAt(1, QColor(0x86, 0x06, 0x03));
    painter.fillPath(Ring(kBandInner, kRimBand), band);

    // Light bulbs, four to a sector.
    const double bulbRadius = (kRimBand + kBandInner) / 2;
    for (int i = 0; i < 32; ++i) {
        // Thirty-two steps of 11.25 degrees make a full turn. The half step of 5.625 puts the
        // bulbs of the top sector at -16.875, -5.625, 5.625 and 16.875 degrees, so none lands on a
        // divider at 22.5.
        const QPointF at = Polar(bulbRadius, i * 11.25 + 5.625);
        const bool warm = i % 2 == 0;
        // The halo's radius of 40 just fits the band: around 921 it reaches from 881 to 961,
        // within 880 to 962. It fades to full transparency, so it has no hard edge.
        QRadialGradient glow(at, 40);
        glow.setColorAt(0, warm ? QColor(255, 250, 200, 230) : QColor(255, 220, 90, 230));
        glow.setColorAt(0.45, warm ? QColor(255, 230, 120, 140) : QColor(255, 170, 40, 140));
        glow.setColorAt(1, QColor(255, 160, 40, 0));
        painter.setBrush(glow);
        painter.drawEllipse(at, 40, 40);
        // The bright spot is moved up and to the left of the bulb's centre, which makes the flat
        // circle look round.
        QRadialGradient bulb(at + QPointF(-5, -6), 20);
        bulb.setColorAt(0, Qt::white);
        bulb.setColorAt(0.5, warm ? QColor(0xFF, 0xF6, 0xD0) : QColor(0xFF, 0xE0, 0x60));
        bulb.setColorAt(1, warm ? QColor(0xF0, 0xC8, 0x60) : QColor(0xE8, 0xA0, 0x18));
        painter.setBrush(bulb);
        painter.drawEllipse(at, 17, 17);
    }

    // Inner gold ring.
    painter.fillPath(Ring(kSectorOuter, kBandInner), GoldRing(QPointF(0, 0), kSectorOuter, kBandInner));

    // Sectors, alternating red and yellow, a 45-degree wedge each.
    for (int i = 0; i < 8; ++i) {
        // Even sectors are red and odd ones yellow. The icon loop below repeats this test to
        // choose the picture and text colours, so the two must be changed together.
        const bool red = i % 2 == 0;
        const QRadialGradient fill = red
            ? SteppedRadial(
                QPointF(0, 0), kSectorOuter,
                {{0.30, QColor(0xFF, 0x4A, 0x2C)}, {0.72, QColor(0xE8, 0x1E, 0x10)}, {1.0, QColor(0xB4, 0x0C, 0x06)}},
                56)
            : SteppedRadial(
                QPointF(0, 0), kSectorOuter,
                {{0.30, QColor(0xFF, 0xF8, 0xD2)}, {0.72, QColor(0xFF, 0xDE, 0x62)}, {1.0, QColor(0xF2, 0xB0, 0x26)}},
                56);
        // Starting half a sector early centres sector i on i * 45 degrees, the same angle the
        // icons and labels use. Sector 2, for example, runs from 67.5 to 112.5 and so points
        // straight right.
        painter.fillPath(Sector(kSectorOuter, i * 45.0 - 22.5, 45.0), fill);
    }
    // A shaded border inside the ring and a fine gold line.
    QRadialGradient shade(QPointF(0, 0), kSectorOuter);
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    // The shade stays clear up to 0.93 of the radius, about 796 units, and darkens only from there
    // to the ring. The fill therefore covers the full disc without tinting its middle.
    shade.setColorAt(0.93, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(80, 0, 0, 90));
    painter.fillPath(Ring(0, kSectorOuter), shade);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xFF, 0xE6, 0x8A, 200), 4, Qt::DotLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(0, 0), 800, 800);
    painter.setPen(Qt::NoPen);

    // Gold dividers with studs.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 45.0 + 22.5;
        // The divider starts 10 units inside the hub's edge. The hub is painted later and covers
        // that end, so no gap can show between them.
        const QPointF from = Polar(kHub - 10, angle);
        const QPointF to = Polar(kSectorOuter, angle);
        // A wider, half-clear dark line goes under the gold one and shows 3 units on both sides as
        // its shadow. Flat caps stop both lines at the sector's edge.
        painter.setPen(QPen(QColor(0x8A, 0x50, 0x04, 150), 16, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(from, to);
        painter.setPen(QPen(GoldLinear(from, to), 10, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(from, to);
        painter.setPen(Qt::NoPen);
        // The stud is centred 10 units beyond the sector's edge and has a radius of 22, so it
        // spans 844 to 888. That hides the divider's blunt end and the joint with the inner gold
        // ring.
        const QPointF stud = Polar(kSectorOuter + 10, angle);
        QRadialGradient studFill(stud + QPointF(-6, -6), 26);
        studFill.setColorAt(0, QColor(0xFF, 0xFB, 0xE0));
        studFill.setColorAt(0.5, QColor(0xF5, 0xC2, 0x3B));
        studFill.setColorAt(1, QColor(0x9A, 0x5C, 0x06));
        painter.setBrush(studFill);
        painter.drawEllipse(stud, 22, 22);
    }

    // Icons and labels, upright.
    for (int i = 0; i < 8; ++i) {
        const bool red = i % 2 == 0;
        const double angle = i * 45.0;
        // Only the position is turned around the centre, never the painter, so the pictures and
        // texts stay upright in every sector. The small added offsets move the icon down the
        // picture, not outwards along the sector.
        const QPointF icon = Polar(kIconRadius, angle);
        if (red)
            DrawIngot(painter, icon + QPointF(0, 8), 150);
        else
            DrawGiftBox(painter, icon + QPointF(0, 4), 150, QColor(0xE0, 0x1A, 0x10), QColor(0xF8, 0xC8, 0x40));

        const QPointF at = Polar(kLabelRadius, angle);
        const QFont font = CjkFont(kLabelSize);
        const QString text = QString::fromUtf8(kSectorTexts[i]);
        // Across the sector: a row for the top, bottom and diagonal sectors,
        // a column of upright characters for the left and right ones.
        const bool column = i == 2 || i == 6;
        const QPainterPath path = column ? VerticalTextPath(text, font, at, 1.02) : TextPath(text, font, at);
        TextStyle style;
        if (red) {
            // The gradient is taken from the bounds of the finished text path, so it runs over the
            // full height of the lettering whether the label is a row or a column.
            const QRectF box = path.boundingRect();
            QLinearGradient gold(box.topLeft(), box.bottomLeft());
            gold.setColorAt(0, QColor(0xFF, 0xFB, 0xD8));
            gold.setColorAt(0.5, QColor(0xFF, 0xE0, 0x62));
            gold.setColorAt(1, QColor(0xF5, 0xB0, 0x20));
            style.fill = QBrush(gold);
            style.outline = QColor(0x6E, 0x04, 0x02);
            style.outlineWidth = 16;
            style.shadow = QColor(40, 0, 0, 150);
        } else {
            const QRectF box = path.boundingRect();
            QLinearGradient redFill(box.topLeft(), box.bottomLeft());
            redFill.setColorAt(0, QColor(0xF0, 0x2A, 0x18));
            redFill.setColorAt(1, QColor(0xB0, 0x08, 0x04));
            style.fill = QBrush(redFill);
            style.outline = QColor(0xFF, 0xFC, 0xEC);
            style.outlineWidth = 14;
            style.shadow = QColor(120, 60, 0, 130);
        }
        // These values apply to both colour variants. They are in wheel units, so they shrink with
        // the scale: at a face of 500 pixels one unit is a quarter of a pixel, and the offset of
        // (5, 8) becomes (1.25, 2).
        style.emboldening = 3;
        style.shadowOffset = QPointF(5, 8);
        style.shadowBlur = 8;
        DrawTextPath(painter, path, style);
    }

    // Soft glossy light over the upper left.
    const QRadialGradient gloss = SteppedRadial(
        QPointF(-320, -420), 900,
        {{0.0, QColor(255, 255, 255, 56)}, {0.6, QColor(255, 255, 255, 14)}, {1.0, QColor(255, 255, 255, 0)}}, 48);
    // The gloss lies over the sectors, icons and labels, but the disc limits it to the inside of
    // the gold ring. The hub comes later and has shading of its own.
    painter.fillPath(Ring(0, kSectorOuter), gloss);

    // Hub: shadow, gold ring, red disc, lettering.
    QPainterPath hubShape;
    hubShape.addEllipse(QPointF(0, 0), kHub, kHub);
    // The hub's shadow is painted after the labels and gloss so that it falls on the sectors, and
    // before the hub so that the hub hides its inner part.
    DrawSoftShadow(painter, hubShape, QColor(60, 0, 0, 150), QPointF(8, 16), 26);
    // The gold ring takes the outer 38 units, from 252 to 290. The red disc below ends at the same
    // 252, so the two values must change together.
    painter.fillPath(Ring(kHub - 38, kHub), GoldRing(QPointF(0, 0), kHub - 38, kHub));
    QRadialGradient disc(QPointF(-50, -70), kHub);
    disc.setColorAt(0, QColor(0xFF, 0x5E, 0x3A));
    disc.setColorAt(0.55, QColor(0xDE, 0x18, 0x0C));
    disc.setColorAt(1, QColor(0x96, 0x06, 0x03));
    painter.setBrush(disc);
    painter.drawEllipse(QPointF(0, 0), kHub - 38, kHub - 38);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xFF, 0xD8, 0x60, 190), 3));
    painter.drawEllipse(QPointF(0, 0), kHub - 56, kHub - 56);
    painter.setPen(Qt::NoPen);

    TextStyle hubStyle;
    hubStyle.fill = QBrush(QColor(0xFF, 0xE4, 0x70));
    hubStyle.outline = QColor(0x6A, 0x04, 0x02);
    hubStyle.outlineWidth = 10;
    hubStyle.emboldening = 2;
    const QPainterPath hubText =
        ArcTextPath(QString::fromUtf8("幸运大抽奖"), CjkFont(76), QPointF(0, 0), 178, 90, 29, true);
    DrawTextPath(painter, hubText, hubStyle);
    // Gold beads along the upper arc.
    for (int k = -3; k <= 3; ++k) {
        // Seven beads stand 17 degrees apart, from -51 to 51, evenly on both sides of the top. The
        // radius of 182 keeps them between the boss, which ends at 92, and the fine line at 234.
        const QPointF p = Polar(182, k * 17.0);
        // The odd test also works for negative k, where the remainder is -1 and still counts as
        // true. Sizes therefore alternate evenly: 11 for k = -3, -1, 1 and 3, and 16 for the rest.
        const double r = k % 2 ? 11 : 16;
        QPainterPath bead;
        bead.moveTo(p + QPointF(0, -r));
        bead.lineTo(p + QPointF(r * 0.7, 0));
        bead.lineTo(p + QPointF(0, r));
        bead.lineTo(p + QPointF(-r * 0.7, 0));
        bead.closeSubpath();
        QTransform turn;
        // Qt applies the last call first: the bead moves to the origin, turns, and moves back.
        // That turns it about its own centre so its long axis points along the radius. The
        // gradient is not turned, so the light comes from the same side on all beads.
        turn.translate(p.x(), p.y());
        turn.rotate(k * 17.0);
        turn.translate(-p.x(), -p.y());
        painter.fillPath(turn.map(bead), GoldLinear(p + QPointF(-r, -r), p + QPointF(r, r)));
    }
    // Gold boss in the middle (under the pointer's pivot ball).
    QRadialGradient boss(QPointF(-30, -30), 120);
    boss.setColorAt(0, QColor(0xFF, 0xF8, 0xD0));
    boss.setColorAt(0.5, QColor(0xF5, 0xC2, 0x3B));
    boss.setColorAt(1, QColor(0x9A, 0x5C, 0x06));
    painter.setBrush(boss);
    painter.drawEllipse(QPointF(0, 0), 92, 92);
}

// The arrow pointing straight up from the pivot, in picture pixels.
void PaintArrow(QPainter& painter, double length)
{
    const double headBase = length - 46;
    QPainterPath arrow;
    arrow.moveTo(-10, -8);
    arrow.lineTo(-7, -headBase);
    // The barbs sit 8 pixels nearer the pivot than the point where shaft and head meet, so the
    // head has swept-back corners.
    arrow.lineTo(-24, -headBase + 8);
    arrow.lineTo(0, -length);
    arrow.lineTo(24, -headBase + 8);
    arrow.lineTo(7, -headBase);
    arrow.lineTo(10, -8);
    arrow.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(7);
    stroker.setJoinStyle(Qt::MiterJoin);
    // The stroke alone would be a hollow outline. Joining it with the arrow gives one solid shape,
    // so the shadow matches the arrow including its edge. Width and join are the same as for the
    // dark pen below and need to stay so.
    const QPainterPath outline = stroker.createStroke(arrow).united(arrow);
    DrawSoftShadow(painter, outline, QColor(30, 0, 0, 170), QPointF(2.5, 3), 3.5);
    // Dark edge, gold band, then the red body with a lit and a shaded half.
    painter.strokePath(arrow, QPen(QColor(0x6A, 0x36, 0x02), 7, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    // Strokes lie half inside and half outside the path, and the red body painted afterwards
    // covers the inner halves. What remains is 2.3 pixels of gold and about 1.2 pixels of the dark
    // edge beyond it.
    painter.strokePath(
        arrow,
        QPen(GoldLinear(QPointF(-24, -length), QPointF(24, 0)), 4.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    QLinearGradient ridge(-24, 0, 24, 0);
    ridge.setColorAt(0.0, QColor(0xFF, 0x8A, 0x66));
    // The two middle stops are 0.02 of 48 pixels apart, about one pixel, so the colour changes
    // sharply along the centre line and looks like a raised ridge.
    ridge.setColorAt(0.49, QColor(0xF8, 0x36, 0x1C));
    ridge.setColorAt(0.51, QColor(0xC4, 0x0E, 0x08));
    ridge.setColorAt(1.0, QColor(0x86, 0x05, 0x03));
    painter.fillPath(arrow, ridge);
    // Highlights along the ridge and the head's edge.
    painter.setPen(QPen(QColor(255, 240, 220, 170), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-1.2, -16), QPointF(-1.2, -length + 12));
    painter.setPen(QPen(QColor(255, 230, 200, 120), 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-20, -headBase + 5), QPointF(-2, -length + 6));
}

// Draws the ball at the origin over the arrows' inner ends. It has to come after them: their bases
// begin 8 pixels from the centre, well inside the ball's radius of 27.
void PaintPivot(QPainter& painter)
{
    QPainterPath ball;
    ball.addEllipse(QPointF(0, 0), 27, 27);
    DrawSoftShadow(painter, ball, QColor(40, 0, 0, 150), QPointF(2.5, 3.5), 4);
    painter.setPen(Qt::NoPen);
    painter.fillPath(Ring(22, 27), GoldRing(QPointF(0, 0), 22, 27));
    QRadialGradient body(QPointF(-8, -9), 30);
    body.setColorAt(0, QColor(0xFF, 0xA0, 0x80));
    body.setColorAt(0.3, QColor(0xF4, 0x30, 0x18));
    body.setColorAt(0.8, QColor(0xB8, 0x0A, 0x05));
    body.setColorAt(1, QColor(0x7A, 0x04, 0x02));
    painter.setBrush(body);
    // The body is half a pixel larger than the ring's inner radius of 22. That small overlap keeps
    // a thin gap from showing along the joint.
    painter.drawEllipse(QPointF(0, 0), 22.5, 22.5);
    QRadialGradient gloss(QPointF(-8, -10), 9);
    gloss.setColorAt(0, QColor(255, 255, 255, 220));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    painter.drawEllipse(QPointF(-8, -10), 10, 7);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xFF, 0xD0, 0x60, 170), 1.2));
    painter.drawEllipse(QPointF(0, 0), 17, 17);
    painter.setPen(Qt::NoPen);
}

} // namespace

// Makes a square picture whose sides the wheel just touches. The areas outside the circle keep the
// image's empty background.
QImage WheelFace(int size)
{
    QImage image = NewImage(size, size);
    QPainter painter(&image);
    Prepare(painter);
    // The move comes before the scaling, so it is measured in pixels. For a size of 500 the origin
    // goes to (250, 250) and the factor is 0.25, which maps 1000 units to 250 pixels. Dividing by
    // 2.0 keeps the half pixel for odd sizes.
    painter.translate(size / 2.0, size / 2.0);
    painter.scale(size / 2.0 / kRimOuter, size / 2.0 / kRimOuter);
    PaintWheel(painter);
    return image;
}

// Draws one arrow for each direction and a single pivot over them all. Directions are degrees
// clockwise from straight up. An empty list gives the pivot alone, and later arrows lie over
// earlier ones.
QImage PointerPicture(int width, int height, const QList<double>& directions)
{
    QImage image = NewImage(width, height);
    QPainter painter(&image);
    Prepare(painter);
    painter.translate(width / 2.0, height / 2.0);
    for (double direction : directions) {
        // Saving and restoring makes each angle count from straight up. Otherwise the turns would
        // add up, and 90 followed by 180 would point the second arrow to 270.
        painter.save();
        painter.rotate(direction);
        // The length is fixed in pixels and does not follow the picture's size. Width and height
        // must leave room for 115 pixels plus the edge and shadow around the centre, or a turned
        // arrow is cut off.
        PaintArrow(painter, 115);
        painter.restore();
    }
    PaintPivot(painter);
    return image;
}

// Puts the finished face and one upward pointer on an opaque background before the colours are
// reduced, so both share one palette. The background colour is the same as in CanvasInitial.
QImage WheelPlate()
{
    QImage image = NewImage(500, 500, QColor(232, 29, 15));
    QPainter painter(&image);
    Prepare(painter);
    painter.drawImage(0, 0, WheelFace(500));
    // The pointer picture's centre is (125, 126), so the pivot lands on (249, 253), close to the
    // wheel's centre at (250, 250). The boss has a radius of 23 pixels at this scale and reaches
    // about 26.2 from the pivot, which the ball of radius 27 still covers.
    painter.drawImage(124, 127, PointerPicture(250, 252, {0.0}));
    painter.end();
    return ToIndexed8(image, true);
}

QImage CanvasInitial()
{
    return ToIndexed8(NewImage(500, 500, QColor(232, 29, 15)), false);
}

namespace {

// A red plaque with a double gold border.
void PaintPlaque(QPainter& painter, const QRectF& r)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(0xF2, 0x2E, 0x18));
    fill.setColorAt(0.5, QColor(0xD4, 0x12, 0x0A));
    fill.setColorAt(1, QColor(0x9A, 0x06, 0x04));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRect(r);
    DrawLattice(painter, r, 22, QColor(255, 210, 120, 28));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(GoldLinear(r.topLeft(), r.bottomRight()), 4));
    // Moving in by half of the 4-wide pen puts the border's outer edge exactly on the rectangle,
    // so nothing is cut off when the plaque fills the picture.
    painter.drawRect(r.adjusted(2, 2, -2, -2));
    painter.setPen(QPen(QColor(0xF5, 0xC8, 0x50, 200), 1.5));
    painter.drawRect(r.adjusted(7, 7, -7, -7));
    // Corner ornaments.
    for (QPointF corner : {r.topLeft() + QPointF(7, 7), r.topRight() + QPointF(-7, 7), r.bottomLeft() + QPointF(7, -7),
                           r.bottomRight() + QPointF(-7, -7)}) {
        QPolygonF diamond;
        diamond << corner + QPointF(0, -5) << corner + QPointF(5, 0) << corner + QPointF(0, 5)
                << corner + QPointF(-5, 0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0xE0, 0x70));
        painter.drawPolygon(diamond);
    }
}

} // namespace

// Paints the plaque over the whole picture, then coins at equal distances from both sides, since
// 48 + 402 = 450, and the lettering between them. The colours are reduced last, from the finished
// drawing.
QImage WheelBanner()
{
    QImage image = NewImage(450, 80, QColor(0xB0, 0x0A, 0x06));
    QPainter painter(&image);
    Prepare(painter);
    PaintPlaque(painter, QRectF(0, 0, 450, 80));
    DrawCoin(painter, QPointF(48, 40), 19);
    DrawCoin(painter, QPointF(402, 40), 19);
    TextStyle style;
    QLinearGradient green(0, 14, 0, 66);
    green.setColorAt(0, QColor(0xF0, 0xFF, 0xE0));
    green.setColorAt(0.5, QColor(0xB6, 0xF5, 0x8E));
    green.setColorAt(1, QColor(0x7E, 0xE0, 0x5A));
    style.fill = QBrush(green);
    style.outline = QColor(0x3C, 0x04, 0x02);
    style.outlineWidth = 5;
    style.shadow = QColor(30, 0, 0, 170);
    style.shadowOffset = QPointF(2, 3);
    style.shadowBlur = 3;
    style.emboldening = 1;
    QFont font = CjkFont(46);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    DrawTextPath(painter, TextPath(QString::fromUtf8("获奖奖品"), font, QPointF(225, 41)), style);
    painter.end();
    return ToIndexed8(image, true);
}

QImage StartButton(int state)
{
    // 1 normal, 2 hover (brighter), 3 pressed (darker, shifted), 4 disabled (grey).
    QImage image = NewImage(80, 80, QColor(0xC8, 0x10, 0x08));
    QPainter painter(&image);
    Prepare(painter);
    // The offset is added to the face, the arrow and the text alike, so the pressed button moves
    // as one piece. With it the face ends at 78.5, and its 3-wide border reaches exactly 80, the
    // picture's edge; a larger shift would be cut off.
    const double shift = state == 3 ? 1.5 : 0;
    QRectF face(3 + shift, 3 + shift, 74, 74);
    // Only hover and pressed have their own colours here. A disabled button is first painted like
    // a normal one and turned grey at the end.
    QColor top = state == 2 ? QColor(0xFF, 0x6A, 0x44)
        : state == 3        ? QColor(0xC0, 0x16, 0x0A)
                            : QColor(0xF4, 0x3A, 0x20);
    QColor bottom = state == 3 ? QColor(0x80, 0x04, 0x02) : QColor(0xA8, 0x08, 0x04);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(QPen(GoldLinear(face.topLeft(), face.bottomRight()), 3));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 14, 14);
    // The arrow.
    QPainterPath arrow;
    const double cx = 40 + shift;
    arrow.moveTo(cx, 9 + shift);
    arrow.lineTo(cx + 15, 27 + shift);
    arrow.lineTo(cx + 6, 27 + shift);
    arrow.lineTo(cx + 6, 40 + shift);
    arrow.lineTo(cx - 6, 40 + shift);
    arrow.lineTo(cx - 6, 27 + shift);
    arrow.lineTo(cx - 15, 27 + shift);
    arrow.closeSubpath();
    // The outline is stroked before the fill, which then covers its inner half. Only 1.5 pixels
    // stay visible outside the arrow, and its body keeps its full width.
    painter.strokePath(arrow, QPen(QColor(0xFF, 0xE8, 0x90), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient arrowFill(cx - 15, 0, cx + 15, 0);
    arrowFill.setColorAt(0, QColor(0xFF, 0x6A, 0x48));
    arrowFill.setColorAt(1, QColor(0xB8, 0x0A, 0x06));
    painter.fillPath(arrow, arrowFill);
    TextStyle style;
    style.fill = QBrush(state == 2 ? QColor(0xFF, 0xF6, 0xC0) : QColor(0xFF, 0xE0, 0x60));
    style.outline = QColor(0x70, 0x04, 0x02);
    style.outlineWidth = 3;
    style.emboldening = 0.6;
    DrawTextPath(painter, TextPath(QString::fromUtf8("抽奖"), CjkFont(24), QPointF(cx, 57 + shift)), style);
    // Drawing must be finished before the rows are changed directly below and before the image is
    // converted.
    painter.end();
    if (state == 4) {
        // Disabled: faded grey.
        for (int y = 0; y < image.height(); ++y) {
            // Reading a row as QRgb is right only while the image has 32 bits per pixel, so this
            // step has to come before ToIndexed8.
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int g = qGray(row[x]);
                // Halving the grey value and adding 120 gives a pale, low-contrast picture: black
                // becomes 120 and white 247. The result cannot leave the range of 0 to 255.
                const int v = 120 + g / 2;
                row[x] = qRgb(v, v, v);
            }
        }
    }
    return ToIndexed8(image, false);
}

// Paints a tall strip with a gold line on the right and a dark one on the left. The star and the
// vertical text are centred at x 9.5, the middle of the space from 1 to 18 between those lines.
QImage MenuSide()
{
    QImage image = NewImage(20, 200);
    QPainter painter(&image);
    Prepare(painter);
    QLinearGradient fill(0, 0, 0, 200);
    fill.setColorAt(0, QColor(0x6E, 0x04, 0x02));
    fill.setColorAt(0.6, QColor(0xC8, 0x12, 0x08));
    fill.setColorAt(1, QColor(0xF0, 0x30, 0x18));
    painter.fillRect(QRectF(0, 0, 20, 200), fill);
    painter.fillRect(QRectF(18, 0, 2, 200), QColor(0xF5, 0xC2, 0x3B));
    painter.fillRect(QRectF(0, 0, 1, 200), QColor(0xA0, 0x50, 0x08));
    DrawStar(painter, QPointF(9.5, 14), 6, QBrush(QColor(0xFF, 0xE0, 0x6A)));
    TextStyle style;
    style.fill = QBrush(QColor(0xFF, 0xE4, 0x78));
    DrawTextPath(painter, VerticalTextPath(QString::fromUtf8("星澜抽奖"), CjkFont(14), QPointF(9.5, 150), 1.08), style);
    painter.end();
    return ToIndexed8(image, false);
}

QImage IdleSign()
{
    QImage image = NewImage(200, 249);
    QPainter painter(&image);
    Prepare(painter);
    // Cords from a gold nail to the board's top corners.
    painter.setPen(QPen(QColor(0x7A, 0x4A, 0x1A), 2.4, Qt::SolidLine, Qt::RoundCap));
    // The cords run to y 52 although the board starts at 46. The board is painted later and hides
    // the ends, so they seem to pass behind it.
    painter.drawLine(QPointF(100, 10), QPointF(30, 52));
    painter.drawLine(QPointF(100, 10), QPointF(170, 52));
    painter.setPen(Qt::NoPen);
    QRadialGradient nail(QPointF(98, 8), 8);
    nail.setColorAt(0, QColor(0xFF, 0xF4, 0xC0));
    nail.setColorAt(1, QColor(0xA8, 0x6A, 0x0C));
    painter.setBrush(nail);
    painter.drawEllipse(QPointF(100, 10), 6.5, 6.5);

    // The board.
    const QRectF board(8, 46, 184, 138);
    QPainterPath boardShape;
    boardShape.addRoundedRect(board, 12, 12);
    DrawSoftShadow(painter, boardShape, QColor(40, 10, 0, 150), QPointF(2, 4), 5);
    QLinearGradient wood(board.topLeft(), board.bottomLeft());
    wood.setColorAt(0, QColor(0xC8, 0x8A, 0x4E));
    wood.setColorAt(0.5, QColor(0xA8, 0x68, 0x34));
    wood.setColorAt(1, QColor(0x7A, 0x46, 0x1E));
    painter.fillPath(boardShape, wood);
    // Grain.
    painter.save();
    // The clip is needed because the grain runs in steps of 12 and overshoots: the last step
    // starts at x 188 and ends at 200, while the board ends at 192. It also keeps the lines within
    // the rounded corners.
    painter.setClipPath(boardShape);
    for (int i = 0; i < 14; ++i) {
        QPainterPath grain;
        const double y = board.top() + 6 + i * 10;
        grain.moveTo(board.left(), y);
        // Each curve starts where the last one ended, so the line has no breaks. The terms with i
        // shift the waves from line to line. The curves stray at most 3.5 pixels from their base
        // height and the lines are 10 apart, so they cannot cross.
        for (double x = board.left(); x <= board.right(); x += 12)
            grain.quadTo(x + 6, y + std::sin((x + i * 17) * 0.05) * 3.5, x + 12,
                         y + std::sin((x + 12 + i * 9) * 0.04) * 2);
        // Every third line, beginning with the first, is stronger and thicker, which breaks up the
        // even pattern.
        painter.strokePath(grain, QPen(QColor(0x5A, 0x30, 0x10, i % 3 == 0 ? 70 : 38), i % 3 == 0 ? 1.4 : 0.8));
    }
    painter.restore();
    // Planks and frame.
    painter.setPen(QPen(QColor(0x5A, 0x30, 0x10, 110), 1.2));
    // The two lines divide the board's height of 138 into three planks of 46, so they lie at y 92
    // and y 138.
    painter.drawLine(QPointF(board.left() + 4, board.top() + 46), QPointF(board.right() - 4, board.top() + 46));
    painter.drawLine(QPointF(board.left() + 4, board.top() + 92), QPointF(board.right() - 4, board.top() + 92));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x5C, 0x2E, 0x0E), 5));
    // The inset of half the pen width keeps the frame's outer edge flush with the board.
    painter.drawRoundedRect(board.adjusted(2.5, 2.5, -2.5, -2.5), 10, 10);
    painter.setPen(QPen(QColor(0xE8, 0xB0, 0x60, 120), 1.2));
    painter.drawRoundedRect(board.adjusted(7, 7, -7, -7), 7, 7);
    // Brass nails at the corners.
    for (QPointF p : {QPointF(20, 58), QPointF(180, 58), QPointF(20, 172), QPointF(180, 172)}) {
        QRadialGradient brass(p + QPointF(-1, -1), 4);
        brass.setColorAt(0, QColor(0xFF, 0xF0, 0xB0));
        brass.setColorAt(1, QColor(0x9A, 0x64, 0x10));
        painter.setPen(Qt::NoPen);
        painter.setBrush(brass);
        painter.drawEllipse(p, 3.5, 3.5);
    }
    // Greeting and product name, carved and gilded.
    TextStyle carved;
    // The gradient uses picture coordinates, like the text position below. Moving the greeting
    // from y 98 means moving both ends of this range.
    QLinearGradient gold(0, 70, 0, 122);
    gold.setColorAt(0, QColor(0xFF, 0xF4, 0xB8));
    gold.setColorAt(0.5, QColor(0xFF, 0xD0, 0x4A));
    gold.setColorAt(1, QColor(0xE0, 0x98, 0x18));
    carved.fill = QBrush(gold);
    carved.outline = QColor(0x4A, 0x1E, 0x06);
    carved.outlineWidth = 4;
    carved.shadow = QColor(30, 10, 0, 160);
    carved.shadowOffset = QPointF(1.5, 2);
    carved.shadowBlur = 2;
    carved.emboldening = 0.8;
    DrawTextPath(painter, TextPath(QString::fromUtf8("好运连连"), CjkFont(38), QPointF(100, 98)), carved);
    TextStyle name;
    name.fill = QBrush(QColor(0xFF, 0xF2, 0xD8));
    name.outline = QColor(0x5A, 0x24, 0x08);
    name.outlineWidth = 3;
    name.emboldening = 0.3;
    // Six characters of 19 pixels take about 114 of the board's 184 pixels. At y 150 they stand in
    // the lowest plank, just below its line at 138.
    DrawTextPath(painter, TextPath(QString::fromUtf8("星澜转盘抽奖"), CjkFont(19), QPointF(100, 150)), name);
    DrawSparkle(painter, QPointF(36, 74), 7, QColor(0xFF, 0xE8, 0x90));
    DrawSparkle(painter, QPointF(166, 124), 6, QColor(0xFF, 0xE8, 0x90));

    // A red knot with a tassel under the board (below the 200-row box at first).
    QPainterPath knot;
    knot.moveTo(100, 190);
    knot.lineTo(112, 202);
    knot.lineTo(100, 214);
    knot.lineTo(88, 202);
    knot.closeSubpath();
    painter.setPen(QPen(QColor(0xD8, 0x16, 0x0C), 2));
    // This short cord bridges the 6 pixels between the board's lower edge at 184 and the knot's
    // top at 190.
    painter.drawLine(QPointF(100, 184), QPointF(100, 190));
    painter.fillPath(knot, QColor(0xE0, 0x1A, 0x10));
    painter.strokePath(knot, QPen(QColor(0xF5, 0xC2, 0x3B), 1.6));
    for (int i = -4; i <= 4; ++i) {
        // The remainder is nonzero for negative odd numbers too, so the two reds alternate evenly
        // on both sides of the middle strand.
        painter.setPen(
            QPen(i % 2 ? QColor(0xC8, 0x10, 0x08) : QColor(0xF0, 0x2A, 0x18), 1.6, Qt::SolidLine, Qt::RoundCap));
        // The strands start close together and spread downwards: the outermost goes from 3.2
        // pixels off the middle to 8.8. They end at y 246, and the picture is 249 high.
        painter.drawLine(QPointF(100 + i * 0.8, 216), QPointF(100 + i * 2.2, 246));
    }
    // The gold clasp is drawn last, from y 214 to 218, so that it covers the strands' upper ends
    // at 216 and joins them to the knot's lower tip.
    painter.fillRect(QRectF(95, 214, 10, 4), QColor(0xF5, 0xC2, 0x3B));
    return image;
}

} // namespace art
