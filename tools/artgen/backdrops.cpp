// The three window backdrops (JPEG): the wheel window's red backdrop with
// gold ingots and peonies along the bottom, the grid draw's stage with
// curtains, lanterns and firecrackers, and the roster window's backdrop.
#include "artgen/art.h"
#include "artgen/paint.h"

#include <cmath>

namespace art {

namespace {

// Deep red base with a warm glow around `glow`.
void PaintRedBase(QPainter& painter, const QRectF& r, QPointF glow, double radius)
{
    // Past `radius` a gradient keeps its last colour, so the whole rectangle is covered opaquely
    // even where the glow does not reach.
    QRadialGradient base(glow, radius);
    base.setColorAt(0, QColor(0xF4, 0x3A, 0x1E));
    base.setColorAt(0.45, QColor(0xD0, 0x16, 0x0C));
    base.setColorAt(1, QColor(0x78, 0x05, 0x03));
    painter.fillRect(r, base);
}

// Faint rays of light fanning out from `origin`.
void PaintRays(QPainter& painter, const QRectF& r, QPointF origin, int count, int alpha)
{
    // The clip set below would cut off whatever the caller draws next, so it is undone by the
    // restore at the end.
    painter.save();
    painter.setClipRect(r);
    // With an origin inside `r` no point is further away than one diagonal, so wedges 1.2
    // diagonals long run past the edges and their outer ends stay outside the clip.
    const double reach = std::hypot(r.width(), r.height()) * 1.2;
    for (int i = 0; i < count; ++i) {
        // Each ray fills half of its share of the circle and leaves the other half dark: with a
        // count of 36 one starts every 10 degrees and is 5 degrees wide.
        const double a0 = 2 * kPi * i / count;
        const double a1 = a0 + kPi / count;
        QPainterPath ray;
        ray.moveTo(origin);
        ray.lineTo(origin + QPointF(std::cos(a0) * reach, std::sin(a0) * reach));
        ray.lineTo(origin + QPointF(std::cos(a1) * reach, std::sin(a1) * reach));
        ray.closeSubpath();
        // The light is gone at 0.7 of the reach, which is 0.84 of the diagonal, so the rays fade
        // out instead of stopping at a hard edge.
        QRadialGradient fade(origin, reach * 0.7);
        fade.setColorAt(0, QColor(255, 230, 160, alpha));
        fade.setColorAt(1, QColor(255, 230, 160, 0));
        painter.fillPath(ray, fade);
    }
    painter.restore();
}

// A gold band with a running meander along the top or bottom edge.
void PaintGoldBorder(QPainter& painter, double width, double y, double height)
{
    const QRectF band(0, y, width, height);
    painter.fillRect(band, GoldLinear(band.topLeft(), band.bottomLeft()));
    painter.setPen(QPen(QColor(0x8A, 0x4E, 0x04, 170), 1.5));
    // The spacing follows the height, so a band of another height keeps its proportions. At height
    // 10 the diamonds are 16 apart and 6.4 wide; the last one may run over the right edge and is
    // cut off there.
    const double step = height * 1.6;
    for (double x = 0; x < width; x += step) {
        QPolygonF diamond;
        const QPointF c(x + step / 2, y + height / 2);
        diamond << c + QPointF(0, -height * 0.32) << c + QPointF(height * 0.32, 0) << c + QPointF(0, height * 0.32)
                << c + QPointF(-height * 0.32, 0);
        // The pen and brush set in this function are not restored, so code that draws after it has
        // to set its own.
        painter.setBrush(QColor(0xC8, 0x14, 0x0A));
        painter.drawPolygon(diamond);
    }
    painter.setPen(QPen(QColor(0x7A, 0x40, 0x02), 1));
    painter.drawLine(band.topLeft(), band.topRight());
    painter.drawLine(band.bottomLeft(), band.bottomRight());
}

// Peonies, leaves, ingots and coins along the bottom edge of a picture.
void PaintBottomGarden(QPainter& painter, double width, double bottom, unsigned seed)
{
    // The seed is fixed, so a build paints the same garden on each run. All parts below draw from
    // this one generator in turn; adding, removing or moving a `jitter` call shifts everything
    // painted after it.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-1, 1);
    // A warm glow rising from the bottom.
    QLinearGradient rise(0, bottom - 260, 0, bottom);
    rise.setColorAt(0, QColor(255, 180, 60, 0));
    rise.setColorAt(1, QColor(255, 190, 70, 70));
    painter.fillRect(QRectF(0, bottom - 260, width, 260), rise);
    // Clouds behind.
    for (double x = 60; x < width; x += 260)
        DrawCloud(painter, QPointF(x + jitter(rng) * 30, bottom - 150 + jitter(rng) * 20), 90,
                  QColor(255, 215, 120, 70));

    const QColor petals[] = {QColor(0xF0, 0x4C, 0x8C), QColor(0xE8, 0x22, 0x3A), QColor(0xFF, 0x7E, 0xA8),
                             QColor(0xD8, 0x14, 0x50)};
    // One flower for about 230 units of width: 1350 / 230 is 5.87, cut to 5, plus 1 gives 6
    // flowers.
    const int flowers = static_cast<int>(width / 230) + 1;
    struct Flower {
        QPointF at;
        double r;
    };
    std::vector<Flower> list;
    for (int i = 0; i < flowers; ++i) {
        // The flowers are spread evenly between 40 and `width` - 40, for a width of 1350 about 254
        // apart, then moved by up to 25. The `max` keeps the divisor from being zero when there is
        // just one flower.
        const double x = 40 + i * (width - 80) / std::max(1, flowers - 1) + jitter(rng) * 25;
        // Large and small flowers alternate: even ones have a radius of 70 and odd ones of 54,
        // each give or take 12. The next line also sets the even ones 22 higher, so the row does
        // not look like a ruled line.
        const double r = 62 + jitter(rng) * 12 + (i % 2 ? -8 : 8);
        list.push_back({QPointF(x, bottom - 38 + jitter(rng) * 10 - (i % 2 ? 0 : 22)), r});
    }
    // A back row of smaller flowers between the front ones.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        // A back flower stands near the middle of the gap between two front ones and about 70
        // higher. The front row must be placed in `list` first, although it is painted later.
        const QPointF at((list[i].at.x() + list[i + 1].at.x()) / 2 + jitter(rng) * 20, bottom - 118 + jitter(rng) * 12);
        for (int k = 0; k < 3; ++k)
            DrawLeaf(painter, at + QPointF(0, 8), 60, -150 + k * 55 + jitter(rng) * 10, QColor(0x24, 0x76, 0x30));
        // The offset of 2 gives the back flower a colour that neither front neighbour has: between
        // flowers 0 and 1, which take petals 0 and 1, it takes petals 2.
        DrawPeony(painter, at, 40, petals[(i + 2) % 4].lighter(110), jitter(rng) * 30);
    }
    // The leaves of the whole front row are painted before its first flower. In a single loop, the
    // leaves of one flower would lie over the petals of the flower before it.
    for (const Flower& f : list)
        for (int k = 0; k < 5; ++k)
            DrawLeaf(painter, f.at + QPointF(0, 10), f.r * 1.4, -175 + k * 42 + jitter(rng) * 10,
                     QColor(0x2E, 0x8A, 0x3A));
    for (size_t i = 0; i < list.size(); ++i)
        DrawPeony(painter, list[i].at, list[i].r, petals[i % 4], jitter(rng) * 20);
    // Ingots and coins in front, between the flowers.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        // Six flowers leave five gaps, each with one ingot and a coin on either side of it. They
        // come last, so they overlap the petals.
        const double x = (list[i].at.x() + list[i + 1].at.x()) / 2;
        DrawIngot(painter, QPointF(x, bottom - 40 + jitter(rng) * 6), 120 + jitter(rng) * 14);
        DrawCoin(painter, QPointF(x - 74, bottom - 14), 20);
        DrawCoin(painter, QPointF(x + 70, bottom - 10), 16);
    }
}

} // namespace

// Paints from back to front: base, rays and lattice, then clouds, fireworks and sparkles, and
// finally the garden between the two gold borders. Each step covers what lies under it, so the
// order of the calls is part of the picture.
QImage WheelBackground()
{
    const double W = 1350, H = 955;
    // The size is repeated here as integers and must match `W` and `H`, which place everything
    // below. The black fill makes the picture opaque from the start.
    QImage image = NewImage(1350, 955, Qt::black);
    QPainter painter(&image);
    // This has to run before any drawing: it sets the smoothing and the picture scale, which lets
    // the coordinates below stay within 1350 x 955 for larger pictures too.
    Prepare(painter);
    const QRectF all(0, 0, W, H);
    PaintRedBase(painter, all, QPointF(W * 0.62, H * 0.4), W * 0.8);
    PaintRays(painter, all, QPointF(W * 0.72, H * 0.38), 36, 13);
    DrawLattice(painter, all, 46, QColor(255, 200, 110, 16));
    // Clouds in the upper corners and along the middle.
    DrawCloud(painter, QPointF(90, 70), 110, QColor(255, 215, 120, 60));
    DrawCloud(painter, QPointF(1250, 80), 120, QColor(255, 215, 120, 60));
    // Fireworks above the wheel area and in the left corner.
    DrawFirework(painter, QPointF(1240, 120), 90, QColor(255, 220, 120, 170), 22);
    DrawFirework(painter, QPointF(630, 110), 66, QColor(255, 235, 180, 140), 18);
    DrawFirework(painter, QPointF(650, 470), 56, QColor(255, 200, 90, 130), 16);
    // The sparkles stop at 78% of the height, about 745, because the garden fills the space below.
    Scatter(painter, QRectF(0, 0, W, H * 0.78), 90, 7, 11);
    PaintGoldBorder(painter, W, 0, 10);
    PaintBottomGarden(painter, W, H, 11);
    // The lower border follows the garden, whose coins reach past the bottom edge (centre 14 above
    // it, radius 20), and so gives the picture a clean lower rim.
    PaintGoldBorder(painter, W, H - 10, 10);
    return image;
}

// Unlike the wheel's backdrop this one is nearly symmetrical about the middle: most ornaments on
// the left have a partner at `W` minus roughly the same distance. Move both when changing one.
QImage RosterBackground()
{
    const double W = 1350, H = 955;
    QImage image = NewImage(1350, 955, Qt::black);
    QPainter painter(&image);
    Prepare(painter);
    const QRectF all(0, 0, W, H);
    PaintRedBase(painter, all, QPointF(W / 2, H * 0.35), W * 0.75);
    PaintRays(painter, all, QPointF(W / 2, H * 0.3), 40, 12);
    DrawLattice(painter, all, 52, QColor(255, 200, 110, 15));
    // A soft golden light behind the central column.
    QRadialGradient halo(QPointF(W / 2, H * 0.3), 420);
    halo.setColorAt(0, QColor(255, 220, 130, 70));
    halo.setColorAt(1, QColor(255, 220, 130, 0));
    // The halo is fully transparent from 420 outwards, so filling the whole picture tints the
    // circle alone and leaves no visible edge.
    painter.fillRect(all, halo);
    // Lanterns hanging from the top on both sides.
    PaintGoldBorder(painter, W, 0, 10);
    // The lanterns hang from y = 10, the lower edge of the border just painted.
    DrawLantern(painter, QPointF(120, 10), 110, QString::fromUtf8("福"));
    DrawLantern(painter, QPointF(250, 10), 84, QString::fromUtf8("春"), true);
    DrawLantern(painter, QPointF(W - 120, 10), 110, QString::fromUtf8("福"));
    DrawLantern(painter, QPointF(W - 250, 10), 84, QString::fromUtf8("喜"), true);
    // Fireworks and sparkles.
    DrawFirework(painter, QPointF(230, 420), 110, QColor(255, 220, 120, 170), 24);
    DrawFirework(painter, QPointF(W - 210, 400), 120, QColor(255, 235, 170, 170), 24);
    DrawFirework(painter, QPointF(100, 620), 60, QColor(255, 190, 80, 140), 16);
    DrawFirework(painter, QPointF(W - 90, 640), 70, QColor(255, 200, 90, 140), 16);
    Scatter(painter, QRectF(0, 40, W, H - 120), 110, 23, 11);
    // Clouds, coins and ingots along the bottom corners.
    DrawCloud(painter, QPointF(150, H - 140), 130, QColor(255, 215, 120, 80));
    DrawCloud(painter, QPointF(W - 150, H - 150), 130, QColor(255, 215, 120, 80));
    DrawIngot(painter, QPointF(120, H - 60), 150);
    DrawIngot(painter, QPointF(W - 130, H - 58), 150);
    DrawIngot(painter, QPointF(260, H - 40), 100);
    DrawIngot(painter, QPointF(W - 270, H - 42), 100);
    // The coins are 26 apart but 34 wide, so each overlaps the one before, and every second one
    // sits 10 higher. The right-hand row is the mirror image, also built from the outside inwards.
    for (int i = 0; i < 6; ++i) {
        DrawCoin(painter, QPointF(330 + i * 26, H - 22 - (i % 2) * 10), 17);
        DrawCoin(painter, QPointF(W - 330 - i * 26, H - 22 - (i % 2) * 10), 17);
    }
    // Painted last because the coins reach down to 5 above the bottom edge and would otherwise lie
    // over the band.
    PaintGoldBorder(painter, W, H - 10, 10);
    return image;
}

// Builds the stage from back to front: wall, floor, fireworks, firecrackers, curtains, lanterns
// and valance. The valance has to come after the curtains and lanterns because it hides their
// upper ends.
QImage GridBackground()
{
    const double W = 1500, H = 930;
    QImage image = NewImage(1500, 930, Qt::black);
    QPainter painter(&image);
    Prepare(painter);
    const QRectF all(0, 0, W, H);
    // Stage wall.
    PaintRedBase(painter, all, QPointF(W / 2, H * 0.42), W * 0.62);
    PaintRays(painter, all, QPointF(W / 2, H * 0.45), 44, 11);
    DrawLattice(painter, all, 50, QColor(255, 200, 110, 14));
    // A spotlight ellipse on the floor and the stage edge.
    const double floorTop = H - 120;
    QLinearGradient floor(0, floorTop, 0, H);
    floor.setColorAt(0, QColor(0x8A, 0x08, 0x05));
    floor.setColorAt(1, QColor(0x4A, 0x02, 0x02));
    painter.fillRect(QRectF(0, floorTop, W, H - floorTop), floor);
    painter.setPen(Qt::NoPen);
    QRadialGradient spot(QPointF(W / 2, floorTop + 40), 420);
    spot.setColorAt(0, QColor(255, 220, 150, 90));
    spot.setColorAt(1, QColor(255, 220, 150, 0));
    painter.setBrush(spot);
    painter.save();
    painter.translate(W / 2, floorTop + 40);
    painter.scale(1, 0.22);
    painter.drawEllipse(QPointF(0, 0), 420, 420);
    painter.restore();
    // The gold strip runs from 6 above the floor's top to 2 below it and so covers the seam
    // between wall and floor.
    painter.fillRect(QRectF(0, floorTop - 6, W, 8), GoldLinear(QPointF(0, floorTop - 6), QPointF(0, floorTop + 2)));
    for (double x = 40; x < W; x += 110)
        DrawSparkle(painter, QPointF(x, floorTop - 2), 7, QColor(0xFF, 0xF0, 0xB0));

    // The area ends at y = 770, 40 above the floor, and leaves 220 free on both sides for the
    // curtains.
    Scatter(painter, QRectF(220, 120, W - 440, floorTop - 160), 80, 31, 10);
    DrawFirework(painter, QPointF(360, 230), 80, QColor(255, 225, 140, 150), 20);
    DrawFirework(painter, QPointF(W - 360, 250), 90, QColor(255, 210, 110, 150), 22);

    // Side curtains with folds, gathered by gold cords.
    auto curtain = [&](bool left) {
        QPainterPath drape;
        // One set of measurements serves both curtains: `outer` is the picture edge the cloth
        // hangs from and `s` the direction towards the middle. A distance of 260 thus gives x =
        // 260 on the left and x = 1240 on the right.
        const double outer = left ? 0 : W;
        const double s = left ? 1 : -1;
        drape.moveTo(outer, 0);
        drape.lineTo(outer + s * 260, 0);
        // The two curves meet at the tie, where the cloth is gathered: it is 260 wide at the top,
        // 92 at y = 560 and 210 at the bottom.
        drape.cubicTo(outer + s * 250, 220, outer + s * 120, 430, outer + s * 92, 560);
        drape.cubicTo(outer + s * 130, 680, outer + s * 190, 820, outer + s * 210, H);
        drape.lineTo(outer, H);
        drape.closeSubpath();
        QLinearGradient folds(outer, 0, outer + s * 260, 0);
        // Thirteen stops alternate dark and bright, about 22 apart. Both ends have even numbers
        // and are dark, which leaves six bright folds between them.
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            folds.setColorAt(t, i % 2 ? QColor(0xD8, 0x1C, 0x12) : QColor(0x7A, 0x04, 0x03));
        }
        // The shadow is cast towards the middle of the stage and goes under the cloth, so it must
        // be drawn before the fill.
        DrawSoftShadow(painter, drape, QColor(20, 0, 0, 170), QPointF(s * 10, 0), 14);
        painter.fillPath(drape, folds);
        // Sheen.
        QLinearGradient sheen(0, 0, 0, H);
        sheen.setColorAt(0, QColor(255, 255, 255, 25));
        sheen.setColorAt(0.6, QColor(255, 255, 255, 0));
        sheen.setColorAt(1, QColor(0, 0, 0, 60));
        painter.fillPath(drape, sheen);
        // Gold trim along the inner edge.
        QPainterPath edge;
        // This repeats the inner curves of `drape` as an open path, since stroking `drape` itself
        // would also trim its top, bottom and outer side. A change to the curves has to be made in
        // both places.
        edge.moveTo(outer + s * 260, 0);
        edge.cubicTo(outer + s * 250, 220, outer + s * 120, 430, outer + s * 92, 560);
        edge.cubicTo(outer + s * 130, 680, outer + s * 190, 820, outer + s * 210, H);
        painter.strokePath(edge, QPen(GoldLinear(QPointF(0, 0), QPointF(0, H)), 7));
        // Tie-back cord and tassel.
        const QPointF tie(outer + s * 80, 560);
        painter.setPen(QPen(GoldLinear(tie + QPointF(-60, 0), tie + QPointF(60, 0)), 9, Qt::SolidLine, Qt::RoundCap));
        // The cord starts at the picture edge, slightly higher, and ends at the knot 102 inwards,
        // 10 beyond the gathered edge of the cloth.
        painter.drawLine(QPointF(outer, 548), tie + QPointF(s * 22, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(GoldRing(tie + QPointF(s * 22, 0), 0, 16));
        painter.drawEllipse(tie + QPointF(s * 22, 0), 15, 15);
        // Seven strands start 1.5 apart under the knot and end 4 apart, so the tassel widens from
        // 9 to 24 over its length.
        for (int i = -3; i <= 3; ++i) {
            painter.setPen(QPen(QColor(0xF5, 0xC2, 0x3B), 2.4, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(tie + QPointF(s * 22 + i * 1.5, 12), tie + QPointF(s * 22 + i * 4, 70));
        }
    };
    // Firecrackers hang beside the curtains, lanterns from the valance.
    DrawFirecrackers(painter, QPointF(300, 120), 14, 46);
    DrawFirecrackers(painter, QPointF(W - 300, 120), 14, 46);
    curtain(true);
    curtain(false);
    DrawLantern(painter, QPointF(440, 90), 96, QString::fromUtf8("福"));
    DrawLantern(painter, QPointF(W - 440, 90), 96, QString::fromUtf8("福"));

    // Top valance with scallops and a gold fringe.
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(W, 0);
    valance.lineTo(W, 96);
    const int scallops = 10;
    // The outline has just come down the right side, so the scallops run from right to left and
    // end at (0, 96), where closing the path adds the left side. Counting upwards would make the
    // outline cross itself.
    for (int i = scallops - 1; i >= 0; --i) {
        const double x0 = W * (i + 1) / scallops;
        const double x1 = W * i / scallops;
        valance.quadTo((x0 + x1) / 2, 150, x1, 96);
    }
    valance.closeSubpath();
    QLinearGradient val(0, 0, 0, 150);
    val.setColorAt(0, QColor(0x70, 0x04, 0x02));
    val.setColorAt(0.6, QColor(0xD0, 0x18, 0x0E));
    val.setColorAt(1, QColor(0x9A, 0x08, 0x04));
    DrawSoftShadow(painter, valance, QColor(20, 0, 0, 170), QPointF(0, 10), 12);
    painter.fillPath(valance, val);
    // The scallops are traced again as an open path so that the gold stroke follows the lower edge
    // alone and not the sides and top.
    QPainterPath fringe;
    fringe.moveTo(W, 96);
    for (int i = scallops - 1; i >= 0; --i) {
        const double x0 = W * (i + 1) / scallops;
        const double x1 = W * i / scallops;
        fringe.quadTo((x0 + x1) / 2, 150, x1, 96);
    }
    painter.strokePath(fringe, QPen(GoldLinear(QPointF(0, 96), QPointF(0, 126)), 8));
    painter.setPen(QPen(QColor(0xF5, 0xC2, 0x3B, 200), 2));
    for (int i = 0; i < scallops; ++i) {
        const double x0 = W * i / scallops;
        // Eleven threads hang from each scallop; steps 0 and 12 are left out, as these are the
        // points where neighbouring scallops meet.
        for (int k = 1; k < 12; ++k) {
            const double t = k / 12.0;
            const double x = x0 + t * W / scallops;
            // The curve runs from 96 to 96 with its control point at 150, which gives 96 + 2 *
            // (150 - 96) * t * (1 - t), hence the 108. At t = 0.5 that is 123, the lowest point.
            // If 96 or 150 changes in the loops above, this line must change with it.
            const double y = 96 + 108 * t * (1 - t); // on the scallop's curve
            // The threads start 3 below the curve, still under the 8 wide trim, so no gap shows
            // between them.
            painter.drawLine(QPointF(x, y + 3), QPointF(x, y + 17));
        }
    }
    PaintGoldBorder(painter, W, 0, 12);
    return image;
}

} // namespace art

namespace art {

// The theme "科技蓝": deep night blue, a perspective grid on the floor, lines
// of a circuit with glowing nodes, and soft light in the middle.
QImage ThemeBlue()
{
    const double W = 1920, H = 1080;
    QImage image = NewImage(1920, 1080, Qt::black);
    QPainter painter(&image);
    Prepare(painter);
    const QRectF all(0, 0, W, H);
    QRadialGradient base(QPointF(W / 2, H * 0.42), W * 0.7);
    base.setColorAt(0, QColor(0x16, 0x4B, 0xA8));
    base.setColorAt(0.5, QColor(0x0A, 0x23, 0x5C));
    base.setColorAt(1, QColor(0x02, 0x08, 0x1E));
    painter.fillRect(all, base);
    // The floor: lines running to a vanishing point on the horizon.
    const double horizon = H * 0.68;
    const QPointF vanish(W / 2, horizon);
    painter.setPen(QPen(QColor(0x4F, 0xC3, 0xFF, 60), 1.4));
    // The lines end 140 apart on the bottom edge and go far beyond both sides, to 3360 from the
    // middle. Those past the sixth leave through the sides of the picture and fill the floor's
    // outer corners.
    for (int i = -24; i <= 24; ++i)
        painter.drawLine(vanish, QPointF(W / 2 + i * 140, H));
    for (int k = 1; k <= 10; ++k) {
        // Squaring the step crowds the lines near the horizon, as perspective does: the first is
        // about 3.5 below it, the fifth 86 and the tenth 346, on the bottom edge. The opacity
        // grows along with it from 25 to 85.
        const double t = std::pow(k / 10.0, 2.0);
        const double y = horizon + (H - horizon) * t;
        painter.setPen(QPen(QColor(0x4F, 0xC3, 0xFF, int(25 + 60 * t)), 1.2));
        painter.drawLine(QPointF(0, y), QPointF(W, y));
    }
    QLinearGradient glowLine(0, horizon - 6, 0, horizon + 6);
    glowLine.setColorAt(0, QColor(0x8C, 0xF0, 0xFF, 0));
    glowLine.setColorAt(0.5, QColor(0x8C, 0xF0, 0xFF, 180));
    glowLine.setColorAt(1, QColor(0x8C, 0xF0, 0xFF, 0));
    painter.fillRect(QRectF(0, horizon - 6, W, 12), glowLine);
    // Circuit lines in the upper corners, each ending in a glowing node.
    unsigned seed = 7;
    // A small linear congruential generator giving values from 0 to 1, both included. Unsigned
    // overflow wraps by definition, so the sequence is the same everywhere. The low 8 bits are
    // dropped because they repeat after short periods. Traces, hexagons and points share one
    // `seed`, so an extra call changes everything after it.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int side = 0; side < 2; ++side) {
        for (int n = 0; n < 14; ++n) {
            double x = side == 0 ? 0 : W;
            // The lines start 34 apart and shift by 10 at most, so their starting points keep
            // their order.
            double y = 60 + n * 34 + next() * 10;
            QPainterPath trace;
            trace.moveTo(x, y);
            const double run = 120 + next() * 320;
            x += side == 0 ? run : -run;
            trace.lineTo(x, y);
            const double rise = (next() - 0.5) * 120;
            // Moving sideways by the same amount as up or down makes the bend exactly 45 degrees:
            // a `rise` of 30 goes 30 inwards and 30 down.
            x += side == 0 ? std::abs(rise) : -std::abs(rise);
            y += rise;
            trace.lineTo(x, y);
            // A trace ends at most 440 + 60 + 200 = 700 from its side, short of the middle at 960,
            // so the two sides never meet.
            const double more = 40 + next() * 160;
            x += side == 0 ? more : -more;
            trace.lineTo(x, y);
            // The previous pass left the node's gradient as the brush, and `drawPath` would fill
            // the open trace with it.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(0x4F, 0xC3, 0xFF, 90), 2.2));
            painter.drawPath(trace);
            QRadialGradient node(QPointF(x, y), 12);
            node.setColorAt(0, QColor(0xDF, 0xFB, 0xFF, 255));
            node.setColorAt(0.35, QColor(0x6F, 0xDB, 0xFF, 200));
            node.setColorAt(1, QColor(0x6F, 0xDB, 0xFF, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(node);
            painter.drawEllipse(QPointF(x, y), 12, 12);
        }
    }
    // Hexagons drifting in the light.
    painter.setBrush(Qt::NoBrush);
    for (int n = 0; n < 26; ++n) {
        // The centres stay above the horizon, though a large hexagon close to it can still reach
        // over the floor.
        const QPointF c(next() * W, next() * horizon * 0.95);
        const double r = 14 + next() * 46;
        QPolygonF hex;
        for (int k = 0; k < 6; ++k)
            hex << c + QPointF(r * std::cos(kPi / 3 * k), r * std::sin(kPi / 3 * k));
        painter.setPen(QPen(QColor(0x8C, 0xF0, 0xFF, int(30 + next() * 60)), 1.6));
        painter.drawPolygon(hex);
    }
    // Points of light.
    painter.setPen(Qt::NoPen);
    for (int n = 0; n < 220; ++n) {
        const QPointF c(next() * W, next() * H);
        const double r = 0.8 + next() * 2.4;
        painter.setBrush(QColor(0xC8, 0xF4, 0xFF, int(60 + next() * 150)));
        painter.drawEllipse(c, r, r);
    }
    QRadialGradient halo(QPointF(W / 2, H * 0.4), H * 0.55);
    halo.setColorAt(0, QColor(0x6F, 0xC8, 0xFF, 70));
    halo.setColorAt(1, QColor(0x6F, 0xC8, 0xFF, 0));
    // The halo goes on last and so lightens the lines, hexagons and points near the middle as well
    // as the base.
    painter.fillRect(all, halo);
    return image;
}

// The theme "典雅金": near black with a warm glow, gold art-deco fans
// rising from the bottom corners, thin gold frames and gold dust.
QImage ThemeGold()
{
    const double W = 1920, H = 1080;
    QImage image = NewImage(1920, 1080, Qt::black);
    QPainter painter(&image);
    Prepare(painter);
    const QRectF all(0, 0, W, H);
    QRadialGradient base(QPointF(W / 2, H * 0.4), W * 0.75);
    base.setColorAt(0, QColor(0x3A, 0x2A, 0x16));
    base.setColorAt(0.55, QColor(0x1A, 0x12, 0x0A));
    base.setColorAt(1, QColor(0x07, 0x05, 0x03));
    painter.fillRect(all, base);
    // Fans of gold rays from the bottom corners and the bottom middle.
    const auto fan = [&](QPointF origin, double from, double to, int rays, double reach) {
        // The end value is included, so there is one line more than `rays`: 18 over 90 degrees
        // gives 19 lines, 5 degrees apart.
        for (int i = 0; i <= rays; ++i) {
            const double a = (from + (to - from) * i / rays) * kPi / 180;
            // The sine is negated because y grows downwards; angles thus run counterclockwise from
            // the right, and 90 points up.
            const QPointF end = origin + QPointF(std::cos(a) * reach, -std::sin(a) * reach);
            QLinearGradient gold(origin, end);
            gold.setColorAt(0, QColor(0xF3, 0xD3, 0x7E, 150));
            gold.setColorAt(1, QColor(0xB8, 0x86, 0x2B, 0));
            painter.setPen(QPen(QBrush(gold), 2.2));
            painter.drawLine(origin, end);
        }
        for (int ring = 1; ring <= 4; ++ring) {
            // The rings divide the reach into fifths and leave out the last, where the rays have
            // nearly vanished: for 620 they lie at 124, 248, 372 and 496, with the opacity falling
            // from 75 to 30.
            const double r = reach * ring / 5.0;
            painter.setPen(QPen(QColor(0xD9, 0xB0, 0x52, 90 - ring * 15), 2));
            painter.setBrush(Qt::NoBrush);
            // `drawArc` counts in sixteenths of a degree, also counterclockwise from the right, so
            // the arcs span exactly the same angles as the rays.
            painter.drawArc(QRectF(origin - QPointF(r, r), QSizeF(2 * r, 2 * r)), int(from * 16),
                            int((to - from) * 16));
        }
    };
    fan(QPointF(0, H), 0, 90, 18, 620);
    fan(QPointF(W, H), 90, 180, 18, 620);
    // The origin of the middle fan lies 40 below the picture, which hides the point where its rays
    // meet.
    fan(QPointF(W / 2, H + 40), 30, 150, 30, 420);
    // Double gold frame with stepped corners.
    const auto frame = [&](double inset, double width, int alpha) {
        painter.setPen(QPen(QColor(0xD9, 0xB0, 0x52, alpha), width));
        painter.setBrush(Qt::NoBrush);
        const double s = 34;
        QPolygonF p;
        // Eight points clockwise from the top left, with each corner cut off diagonally 34 from
        // where the sides would meet; `drawPolygon` joins the last point to the first.
        p << QPointF(inset + s, inset) << QPointF(W - inset - s, inset) << QPointF(W - inset, inset + s)
          << QPointF(W - inset, H - inset - s) << QPointF(W - inset - s, H - inset) << QPointF(inset + s, H - inset)
          << QPointF(inset, H - inset - s) << QPointF(inset, inset + s);
        painter.drawPolygon(p);
    };
    frame(22, 3, 200);
    frame(34, 1.2, 150);
    // Gold dust.
    unsigned seed = 11;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65535.0;
    };
    painter.setPen(Qt::NoPen);
    // The dust is painted over the fans and frames, and each speck takes its place, radius (0.6 to
    // 3.2) and opacity (50 to 220) from the same fixed sequence, so the picture comes out the same
    // every time.
    for (int n = 0; n < 320; ++n) {
        const QPointF c(next() * W, next() * H);
        const double r = 0.6 + next() * 2.6;
        painter.setBrush(QColor(0xF6, 0xD2, 0x7A, int(50 + next() * 170)));
        painter.drawEllipse(c, r, r);
    }
    QRadialGradient halo(QPointF(W / 2, H * 0.38), H * 0.5);
    halo.setColorAt(0, QColor(0xF3, 0xD3, 0x7E, 45));
    halo.setColorAt(1, QColor(0xF3, 0xD3, 0x7E, 0));
    painter.fillRect(all, halo);
    return image;
}

} // namespace art
