// The starter prize pictures: eight wheel prizes (300x300 PNG cards with the
// prize's name on a ribbon) and ten grid prizes (84x84 JPEG cells). Every
// icon is drawn in a 100x100 box.
#include "artgen/art.h"
#include "artgen/paint.h"

#include <cmath>

namespace art {

namespace {

// The ends are in the painter's current coordinates, so callers pass the top and bottom of the
// shape they are about to fill. Both x values are 0, which makes the blend independent of where
// the shape sits sideways. Beyond the ends Qt's default pad spread holds the end colours.
QLinearGradient Vertical(double top, double bottom, const QColor& a, const QColor& b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// The counterpart of Vertical, with y playing no part. Inside a translated or rotated frame the
// ends must be local too: an earbud stem passes -4 and 4, not its place on the canvas.
QLinearGradient Horizontal(double left, double right, const QColor& a, const QColor& b)
{
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Brushed metal across a width.
QLinearGradient Metal(double left, double right)
{
    // The bright stop at 0.3 puts the highlight left of centre. For the watch case, 24 to 76, the
    // brightest column falls at 24 + 0.3 * 52 = 39.6.
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0, QColor(0x8A, 0x90, 0x9A));
    g.setColorAt(0.3, QColor(0xF4, 0xF6, 0xFA));
    g.setColorAt(0.55, QColor(0xC4, 0xC8, 0xD0));
    g.setColorAt(1, QColor(0x70, 0x76, 0x80));
    return g;
}

// Fills a rounded rectangle and strokes it only when given a visible edge. It works through
// fillPath and strokePath, which take their own brush and pen, so the painter's current ones
// survive the call; Speaker counts on this when it draws its lamp after a Round with the earlier
// NoPen. The stroke is centred on the outline, so half of width lies outside r.
void Round(QPainter& p, const QRectF& r, double radius, const QBrush& fill, const QColor& edge = Qt::transparent,
           double width = 0)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, fill);
    // The width test matters as well as the alpha: in Qt a pen of width 0 is a cosmetic line one
    // pixel wide, not an absent one.
    if (edge.alpha() > 0 && width > 0)
        p.strokePath(path, QPen(edge, width));
}

// Call this before painting the body, with the same rectangle and radius, so that the body covers
// all but the offset rim of the shadow.
void Shadow(QPainter& p, const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    DrawSoftShadow(p, path, QColor(60, 20, 0, 110), QPointF(1.5, 2.5), 3);
}

// A screen with a festive wallpaper.
void Screen(QPainter& p, const QRectF& r, double radius)
{
    // This path is both the wallpaper's outline and the clip for all that follows, so the picture
    // always ends exactly at the rounded corners.
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x3A, 0x6E, 0xF0));
    g.setColorAt(0.6, QColor(0x6A, 0x3A, 0xD8));
    g.setColorAt(1, QColor(0xE0, 0x3A, 0x8A));
    p.fillPath(path, g);
    // The saved state covers the clip as well as the pen and brush changed below. Without the
    // matching restore, whatever the calling icon draws next would be cut to the screen area.
    p.save();
    p.setClipPath(path);
    // Hills and a sun.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 140, 200));
    // Both radii come from the height, so the sun stays round whatever the screen's proportions.
    // On the laptop's 64x43 screen it has radius 6.02 and is centred at about (64.1, 31.1).
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.35), r.height() * 0.14,
                  r.height() * 0.14);
    QPainterPath hill;
    // The outline is given in fractions of the rectangle, so one hill fits upright and wide
    // screens alike. The quadTo control points only pull the curve and are not on it; the two
    // curves meet at 60% of the width, 20% of the height above the bottom.
    hill.moveTo(r.left(), r.bottom());
    hill.quadTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.45, r.left() + r.width() * 0.6,
                r.bottom() - r.height() * 0.2);
    hill.quadTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.6, r.right(), r.bottom() - r.height() * 0.1);
    hill.lineTo(r.right(), r.bottom());
    hill.closeSubpath();
    p.fillPath(hill, QColor(20, 20, 80, 120));
    // Glare.
    QPainterPath glare;
    // The triangle starts in the square corner, outside the rounded outline. The clip trims that
    // sliver away.
    glare.moveTo(r.topLeft());
    glare.lineTo(r.left() + r.width() * 0.45, r.top());
    glare.lineTo(r.left(), r.top() + r.height() * 0.7);
    glare.closeSubpath();
    p.fillPath(glare, QColor(255, 255, 255, 40));
    p.restore();
}

void Laptop(QPainter& p)
{
    // Only the base gets a shadow, since it is the part resting on the ground. The lid stands
    // behind it and is drawn without one.
    Shadow(p, QRectF(4, 64, 92, 12), 4);
    Round(p, QRectF(14, 12, 72, 52), 4, QColor(0x2A, 0x2E, 0x38), QColor(0x10, 0x12, 0x18), 0.8);
    Screen(p, QRectF(18, 16, 64, 43), 1.5);
    QPainterPath base;
    // The base starts at y 63 while the lid ends at 12 + 52 = 64. This one-unit overlap, with the
    // base painted second, hides the joint.
    base.moveTo(10, 63);
    base.lineTo(90, 63);
    base.lineTo(98, 73);
    base.quadTo(98, 76, 95, 76);
    base.lineTo(5, 76);
    base.quadTo(2, 76, 2, 73);
    base.closeSubpath();
    p.fillPath(base, Vertical(63, 76, QColor(0xF2, 0xF4, 0xF8), QColor(0x90, 0x96, 0xA0)));
    p.strokePath(base, QPen(QColor(0x60, 0x66, 0x70), 0.7));
    Round(p, QRectF(42, 63, 16, 3), 1.5, QColor(0x9A, 0xA0, 0xAA));
}

void Phone(QPainter& p)
{
    Shadow(p, QRectF(30, 5, 40, 90), 8);
    Round(p, QRectF(30, 5, 40, 90), 8, Horizontal(30, 70, QColor(0x3A, 0x3E, 0x48), QColor(0x12, 0x14, 0x18)),
          QColor(0xB0, 0xB4, 0xC0), 1.2);
    // The inset from the 40x90 body leaves a bezel of 3.5 at each side and 4 at the top and
    // bottom.
    Screen(p, QRectF(33.5, 9, 33, 82), 5);
    Round(p, QRectF(45, 11, 10, 3), 1.5, QColor(0x10, 0x10, 0x14));
    // App tiles.
    const QColor tiles[] = {QColor(0xFF, 0x5A, 0x4A), QColor(0xFF, 0xC8, 0x3A), QColor(0x4A, 0xD8, 0x7A),
                            QColor(0xFF, 0xFF, 0xFF)};
    // k % 4 is the column and k / 4, an integer division, the row. For k = 5 that gives column 1,
    // row 1, so a tile at (44, 28) in the second colour; both rows repeat the same four colours.
    for (int k = 0; k < 8; ++k)
        Round(p, QRectF(37 + (k % 4) * 7, 20 + (k / 4) * 8, 5, 5), 1.3, tiles[k % 4]);
}

void Tablet(QPainter& p)
{
    Shadow(p, QRectF(6, 18, 88, 64), 7);
    Round(p, QRectF(6, 18, 88, 64), 7, QColor(0x1C, 0x1E, 0x24), QColor(0xC8, 0xCC, 0xD4), 1.6);
    Screen(p, QRectF(12, 23, 76, 54), 2.5);
    // Screen has put back the pen it found, so outlines must be turned off again here before the
    // camera dot is drawn.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x54, 0x5C));
    p.drawEllipse(QPointF(9, 50), 1.2, 1.2);
    // A pen leaning on it.
    p.save();
    // The pen is modelled upright around its own origin, then placed. A positive angle turns
    // clockwise because y grows downwards, so the tip at local (0, 38) swings left and lands near
    // (60, 94).
    p.translate(78, 60);
    p.rotate(28);
    Round(p, QRectF(-2.5, -2, 5, 34), 2.5, Horizontal(-2.5, 2.5, QColor(0xFF, 0xFF, 0xFF), QColor(0xB8, 0xBC, 0xC4)));
    QPainterPath tip;
    tip.moveTo(-2.5, 32);
    tip.lineTo(2.5, 32);
    tip.lineTo(0, 38);
    tip.closeSubpath();
    p.fillPath(tip, QColor(0x50, 0x54, 0x5C));
    p.restore();
}

void Earbuds(QPainter& p)
{
    // Charging case.
    Shadow(p, QRectF(20, 48, 60, 40), 18);
    Round(p, QRectF(20, 48, 60, 40), 18, Vertical(48, 88, QColor(0xFF, 0xFF, 0xFF), QColor(0xC8, 0xCC, 0xD4)),
          QColor(0x9A, 0xA0, 0xAA), 0.8);
    p.setPen(QPen(QColor(0xA0, 0xA6, 0xB0), 0.8));
    // The line stops at 22 and 78 because the case's rounded corners have already narrowed it to
    // about 21 and 79 at this height.
    p.drawLine(QPointF(22, 60), QPointF(78, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4A, 0xD8, 0x7A));
    p.drawEllipse(QPointF(50, 72), 1.6, 1.6);
    // Two buds.
    for (int side : {-1, 1}) {
        p.save();
        // side mirrors the pair: -1 gives x 34 turned by +14 degrees, 1 gives x 66 turned by -14.
        // The stems therefore splay outwards at the bottom and end near y 51, over the top edge of
        // the case, which has to be painted first.
        p.translate(50 + side * 16, 26);
        p.rotate(side * -14);
        Round(p, QRectF(-4, 0, 8, 26), 4, Horizontal(-4, 4, QColor(0xFF, 0xFF, 0xFF), QColor(0xB8, 0xBC, 0xC4)),
              QColor(0x90, 0x96, 0xA0), 0.6);
        // The highlight's offset is not multiplied by side, so both buds are lit from the upper
        // left. The dark tip below does use side and faces outwards on each bud.
        QRadialGradient head(QPointF(-3, -4), 13);
        head.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        head.setColorAt(1, QColor(0xB0, 0xB4, 0xBE));
        p.setPen(QPen(QColor(0x90, 0x96, 0xA0), 0.6));
        p.setBrush(head);
        p.drawEllipse(QPointF(0, -2), 10, 9);
        p.setBrush(QColor(0x40, 0x44, 0x4C));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(side * 4.5, -3), 3.2, 3.6);
        p.restore();
    }
}

void Watch(QPainter& p)
{
    // The straps go first and run 10 units under the case, which spans y 22 to 78. Their gradients
    // are reversed copies of each other, so each strap darkens towards the case.
    Round(p, QRectF(36, 2, 28, 30), 5, Vertical(2, 32, QColor(0xE8, 0x30, 0x20), QColor(0xA0, 0x0A, 0x06)));
    Round(p, QRectF(36, 68, 28, 30), 5, Vertical(68, 98, QColor(0xA0, 0x0A, 0x06), QColor(0xE8, 0x30, 0x20)));
    for (int k = 0; k < 3; ++k) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x70, 0x04, 0x02));
        p.drawEllipse(QPointF(50, 78 + k * 6), 1.3, 1.3);
    }
    Shadow(p, QRectF(24, 22, 52, 56), 14);
    Round(p, QRectF(24, 22, 52, 56), 14, Metal(24, 76), QColor(0x60, 0x66, 0x70), 0.8);
    Round(p, QRectF(74, 40, 5, 12), 2, Metal(74, 79));
    Round(p, QRectF(29, 27, 42, 46), 10, QColor(0x0C, 0x0E, 0x12));
    // Activity rings.
    const QColor rings[] = {QColor(0xFF, 0x3A, 0x5A), QColor(0x8A, 0xF0, 0x3A), QColor(0x3A, 0xD0, 0xFF)};
    for (int k = 0; k < 3; ++k) {
        // The radii are 15, 10.5 and 6. A step of 4.5 with a pen 3.4 wide leaves a gap of 1.1
        // between neighbouring rings.
        const double r = 15 - k * 4.5;
        QColor dim = rings[k];
        // The full circle is drawn faint first as a track, then the bright arc goes on top of it.
        dim.setAlpha(60);
        p.setPen(QPen(dim, 3.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(50, 50), r, r);
        p.setPen(QPen(rings[k], 3.4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // start of 90 is therefore twelve o'clock and the negative span runs clockwise, covering
        // 220, 260 and 300 degrees from the outer ring inwards.
        p.drawArc(QRectF(50 - r, 50 - r, 2 * r, 2 * r), 90 * 16, -(220 + k * 40) * 16);
    }
}

void RiceCooker(QPainter& p)
{
    Shadow(p, QRectF(12, 34, 76, 56), 16);
    // Feet and body.
    Round(p, QRectF(20, 84, 10, 6), 2, QColor(0x50, 0x54, 0x5C));
    // The feet reach from y 84 to 90 and the body ends at 88, so the body must be painted after
    // them to hide their upper part.
    Round(p, QRectF(70, 84, 10, 6), 2, QColor(0x50, 0x54, 0x5C));
    Round(p, QRectF(12, 38, 76, 50), 16, Horizontal(12, 88, QColor(0xFF, 0xFF, 0xFF), QColor(0xC0, 0xC4, 0xCC)),
          QColor(0x9A, 0xA0, 0xAA), 0.8);
    // Lid.
    QPainterPath lid;
    lid.moveTo(10, 42);
    // The curve does not reach its control points at y 18. Its crown is at 0.25 * 42 + 0.75 * 18 =
    // 24, which is why the handle, ending at 25, just overlaps the lid; a change to either needs
    // the other checked.
    lid.cubicTo(12, 18, 88, 18, 90, 42);
    lid.closeSubpath();
    p.fillPath(lid, Vertical(22, 42, QColor(0xFF, 0xFF, 0xFF), QColor(0xD0, 0xD4, 0xDC)));
    p.strokePath(lid, QPen(QColor(0x9A, 0xA0, 0xAA), 0.8));
    Round(p, QRectF(40, 18, 20, 7), 3, QColor(0xC8, 0x14, 0x0A));
    p.setPen(QPen(QColor(0xB0, 0xB4, 0xBE), 1));
    p.drawLine(QPointF(12, 44), QPointF(88, 44));
    // Control panel with a display.
    Round(p, QRectF(34, 54, 32, 22), 5, Vertical(54, 76, QColor(0xE8, 0x28, 0x18), QColor(0xA0, 0x08, 0x04)));
    Round(p, QRectF(39, 58, 22, 8), 2, QColor(0x20, 0x10, 0x0C));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(7);
    font.setBold(true);
    TextStyle lcd;
    lcd.fill = QBrush(QColor(0xFF, 0xC8, 0x40));
    // (50, 62) is the middle of the display rectangle: 39 + 22 / 2 across and 58 + 8 / 2 down.
    // Move the two together.
    DrawTextPath(p, TextPath(QStringLiteral("12:00"), font, QPointF(50, 62)), lcd);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE0, 0x90));
    for (int k = 0; k < 3; ++k)
        p.drawEllipse(QPointF(42 + k * 8, 71), 1.8, 1.8);
    // Steam.
    p.setPen(QPen(QColor(200, 200, 210, 170), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 2; ++k) {
        QPainterPath steam;
        steam.moveTo(70 + k * 6, 24);
        // The two control points lie on opposite sides of the start, 4 units each way, which bends
        // the wisp into an S.
        steam.cubicTo(66 + k * 6, 18, 74 + k * 6, 14, 70 + k * 6, 6);
        p.drawPath(steam);
    }
}

void ShoppingCard(QPainter& p)
{
    // A gold card behind, a red card in front.
    p.save();
    // Each card is laid out flat around a local origin, then moved and turned as a whole. The save
    // and restore pairs keep the first card's transform from adding to the second's.
    p.translate(54, 42);
    p.rotate(10);
    Shadow(p, QRectF(-40, -24, 80, 50), 6);
    // The gradient is in the card's local coordinates, so it turns with the card.
    QLinearGradient gold = GoldLinear(QPointF(-40, -24), QPointF(40, 26));
    Round(p, QRectF(-40, -24, 80, 50), 6, gold, QColor(0x9A, 0x5E, 0x08), 0.8);
    p.restore();
    p.save();
    p.translate(46, 58);
    p.rotate(-8);
    Shadow(p, QRectF(-42, -26, 84, 52), 6);
    QLinearGradient red(-42, -26, 42, 26);
    red.setColorAt(0, QColor(0xFF, 0x5A, 0x3A));
    red.setColorAt(0.6, QColor(0xD8, 0x14, 0x0A));
    red.setColorAt(1, QColor(0x9A, 0x06, 0x04));
    Round(p, QRectF(-42, -26, 84, 52), 6, red, QColor(0xFF, 0xD0, 0x60), 1.2);
    Round(p, QRectF(-34, -16, 13, 10), 2, GoldLinear(QPointF(-34, -16), QPointF(-21, -6)));
    p.setPen(QPen(QColor(0x9A, 0x5E, 0x08), 0.5));
    // The two lines cross at the middle of the chip, (-27.5, -11), and stop at its edges. They
    // must follow any change to the chip's rectangle.
    p.drawLine(QPointF(-34, -11), QPointF(-21, -11));
    p.drawLine(QPointF(-27.5, -16), QPointF(-27.5, -6));
    TextStyle title;
    title.fill = QBrush(QColor(0xFF, 0xF2, 0xC0));
    title.emboldening = 0.3;
    DrawTextPath(p, TextPath(QString::fromUtf8("购物卡"), CjkFont(12), QPointF(14, -11)), title);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    TextStyle value;
    value.fill = QBrush(QColor(0xFF, 0xE0, 0x60));
    DrawTextPath(p, TextPath(QString::fromUtf8("¥1000"), font, QPointF(6, 12)), value);
    p.restore();
}

void Thermos(QPainter& p)
{
    Shadow(p, QRectF(32, 18, 36, 78), 9);
    Round(p, QRectF(32, 22, 36, 74), 9, Metal(32, 68), QColor(0x60, 0x66, 0x70), 0.8);
    // A red sleeve with a gold band.
    Round(p, QRectF(32, 46, 36, 34), 2, Horizontal(32, 68, QColor(0xF0, 0x34, 0x1C), QColor(0x9A, 0x06, 0x04)));
    // The gradient runs purely sideways, so its y of 0 does not matter and the same one serves
    // both bands. The bands sit just inside the sleeve, at its top from 46 and at its bottom up to
    // 80.
    p.fillRect(QRectF(32, 46, 36, 2.5), GoldLinear(QPointF(32, 0), QPointF(68, 0)));
    p.fillRect(QRectF(32, 77.5, 36, 2.5), GoldLinear(QPointF(32, 0), QPointF(68, 0)));
    TextStyle mark;
    mark.fill = QBrush(QColor(0xFF, 0xE0, 0x70));
    // y 63 is the middle of the sleeve, 46 + 34 / 2.
    DrawTextPath(p, TextPath(QString::fromUtf8("福"), CjkFont(18), QPointF(50, 63)), mark);
    // Cap.
    Round(p, QRectF(30, 6, 40, 18), 5, Horizontal(30, 70, QColor(0xFF, 0x5A, 0x3A), QColor(0x9A, 0x06, 0x04)),
          QColor(0x70, 0x04, 0x02), 0.8);
    p.setPen(QPen(QColor(0x70, 0x04, 0x02, 140), 0.8));
    for (int k = 0; k < 6; ++k)
        p.drawLine(QPointF(34 + k * 6.4, 8), QPointF(34 + k * 6.4, 22));
    // The glint comes last so that it crosses the steel, the sleeve and both bands as one
    // reflection. It starts at 24, where the cap ends.
    p.fillRect(QRectF(36, 24, 2, 70), QColor(255, 255, 255, 120));
}

// Grid prize icons.
void RedEnvelope(QPainter& p)
{
    Shadow(p, QRectF(24, 8, 52, 82), 5);
    Round(p, QRectF(24, 8, 52, 82), 5, Vertical(8, 90, QColor(0xF4, 0x2A, 0x18), QColor(0xB0, 0x08, 0x04)));
    QPainterPath flap;
    flap.moveTo(24, 13);
    flap.quadTo(24, 8, 29, 8);
    flap.lineTo(71, 8);
    flap.quadTo(76, 8, 76, 13);
    flap.lineTo(76, 30);
    // The flap's lowest point is halfway between its ends and the control point: (30 + 50) / 2 =
    // 40. The gold seal is centred there, at (50, 40), so it sits on the flap's tip.
    flap.quadTo(50, 50, 24, 30);
    flap.closeSubpath();
    p.fillPath(flap, Vertical(8, 44, QColor(0xC8, 0x10, 0x08), QColor(0x98, 0x06, 0x04)));
    p.strokePath(flap, QPen(QColor(0xFF, 0xC8, 0x50), 1));
    p.setPen(Qt::NoPen);
    p.setBrush(GoldRing(QPointF(50, 40), 0, 11));
    p.drawEllipse(QPointF(50, 40), 10.5, 10.5);
    TextStyle mark;
    mark.fill = QBrush(QColor(0xB0, 0x08, 0x04));
    DrawTextPath(p, TextPath(QString::fromUtf8("福"), CjkFont(13), QPointF(50, 40)), mark);
    DrawCoin(p, QPointF(36, 74), 7);
    DrawCoin(p, QPointF(64, 76), 6);
}

void Speaker(QPainter& p)
{
    Shadow(p, QRectF(28, 10, 44, 82), 20);
    Round(p, QRectF(28, 10, 44, 82), 20, Horizontal(28, 72, QColor(0x3A, 0x8A, 0xC8), QColor(0x12, 0x3A, 0x6A)));
    p.setPen(Qt::NoPen);
    // These dots form the grille. Odd rows shift by 4, half the column pitch of 8, which staggers
    // them. The last row is at 24 + 8 * 6.5 = 76 and ends at 77.3, just above the bar that starts
    // at 78.
    p.setBrush(QColor(255, 255, 255, 60));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 5; ++x)
            p.drawEllipse(QPointF(34 + x * 8 + (y % 2) * 4, 24 + y * 6.5), 1.3, 1.3);
    Round(p, QRectF(34, 78, 32, 6), 3, QColor(0x0A, 0x20, 0x40));
    p.setBrush(QColor(0x6A, 0xE8, 0xFF));
    p.drawEllipse(QPointF(50, 81), 1.6, 1.6);
    // Sound waves.
    p.setPen(QPen(QColor(0xE8, 0x20, 0x10), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 2; ++k) {
        const double r = 8 + k * 7;
        // This arc runs from -40 to 40 degrees, opening around three o'clock; the next runs from
        // 140 to 220, around nine o'clock. With radii 8 and 15 the outer waves reach x 91 and x 9.
        p.drawArc(QRectF(76 - r, 40 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
        p.drawArc(QRectF(24 - r, 40 - r, 2 * r, 2 * r), 140 * 16, 80 * 16);
    }
}

void AirFryer(QPainter& p)
{
    Shadow(p, QRectF(20, 10, 60, 82), 14);
    Round(p, QRectF(20, 10, 60, 82), 14, Horizontal(20, 80, QColor(0x4A, 0x4E, 0x58), QColor(0x14, 0x16, 0x1C)));
    Round(p, QRectF(28, 16, 44, 18), 8, QColor(0x0C, 0x0E, 0x12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x6A, 0x2A));
    p.drawEllipse(QPointF(50, 25), 5, 5);
    p.setBrush(QColor(0x6A, 0xE0, 0xFF));
    p.drawEllipse(QPointF(38, 25), 1.8, 1.8);
    p.drawEllipse(QPointF(62, 25), 1.8, 1.8);
    // Drawer and handle.
    p.setPen(QPen(QColor(0x70, 0x76, 0x80), 1));
    // drawRoundedRect uses the current brush, so without this the drawer would be filled with the
    // blue of the small lights.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(24, 40, 52, 46), 8, 8);
    Round(p, QRectF(36, 52, 28, 10), 4, Metal(36, 64), QColor(0x40, 0x44, 0x4C), 0.6);
    // Fries peeking out.
    for (int k = 0; k < 4; ++k) {
        p.save();
        p.translate(36 + k * 8, 8);
        // The angles are -10, -3, 4 and 11 degrees, which fans the fries out. Each is placed
        // around y 8 and is 14 long, so they rise to about y 0, the top of the icon box, and
        // overlap the body's edge at 10.
        p.rotate(-10 + k * 7);
        Round(p, QRectF(-2, -8, 4, 14), 1, QColor(0xFF, 0xC8, 0x3A), QColor(0xC8, 0x8A, 0x14), 0.5);
        p.restore();
    }
}

void Toothbrush(QPainter& p)
{
    Shadow(p, QRectF(40, 18, 20, 76), 9);
    Round(p, QRectF(40, 26, 20, 68), 9, Horizontal(40, 60, QColor(0xFF, 0xFF, 0xFF), QColor(0xB8, 0xBC, 0xC6)),
          QColor(0x90, 0x96, 0xA0), 0.6);
    // The coloured grip repeats the handle's width and corner radius and also ends at 94, so it
    // covers the lower end without a white rim at the corners.
    Round(p, QRectF(40, 70, 20, 24), 9, Horizontal(40, 60, QColor(0x5A, 0xB0, 0xFF), QColor(0x1A, 0x5A, 0xB0)));
    Round(p, QRectF(46, 4, 8, 26), 3, Horizontal(46, 54, QColor(0xFF, 0xFF, 0xFF), QColor(0xC0, 0xC4, 0xCC)));
    // Bristles.
    for (int k = 0; k < 4; ++k)
        Round(p, QRectF(40, 6 + k * 4.2, 7, 3), 1.2, k % 2 ? QColor(0x3A, 0xA0, 0xFF) : QColor(0xFF, 0xFF, 0xFF),
              QColor(0x90, 0xA0, 0xB0), 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x8A, 0xF0));
    p.drawEllipse(QPointF(50, 46), 4, 4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 46), 1.4, 1.4);
    // Sparkles of cleanliness.
    DrawSparkle(p, QPointF(28, 18), 6, QColor(0x6A, 0xC8, 0xFF));
    DrawSparkle(p, QPointF(70, 30), 5, QColor(0x6A, 0xC8, 0xFF));
}

void PowerBank(QPainter& p)
{
    Shadow(p, QRectF(26, 8, 48, 84), 9);
    Round(p, QRectF(26, 8, 48, 84), 9, Horizontal(26, 74, QColor(0x5A, 0x6E, 0x8A), QColor(0x20, 0x2A, 0x3A)),
          QColor(0x90, 0xA0, 0xB8), 0.8);
    // Charge level.
    Round(p, QRectF(36, 26, 28, 46), 4, QColor(0x10, 0x14, 0x1C));
    // The cells are stacked upwards from the bottom, at y 62, 51, 40 and 29. A step of 11 for a
    // height of 8 leaves gaps of 3.
    for (int k = 0; k < 4; ++k)
        Round(p, QRectF(39, 62 - k * 11, 22, 8), 2, QColor(0x4A, 0xE0, 0x6A));
    QPainterPath bolt;
    // The bolt's lower point reaches y 30, over the charge window and the top cell, so it is
    // painted after them.
    bolt.moveTo(53, 12);
    bolt.lineTo(44, 22);
    bolt.lineTo(50, 22);
    bolt.lineTo(47, 30);
    bolt.lineTo(57, 19);
    bolt.lineTo(51, 19);
    bolt.closeSubpath();
    p.fillPath(bolt, QColor(0xFF, 0xD8, 0x3A));
    Round(p, QRectF(42, 80, 16, 5), 2, QColor(0x10, 0x14, 0x1C));
}

void ThankYou(QPainter& p)
{
    QPainterPath face;
    face.addEllipse(QPointF(50, 48), 36, 36);
    // The face is round, so it calls DrawSoftShadow itself: Shadow only takes a rounded rectangle.
    // The colour and offset repeat the ones used there so that the icons match.
    DrawSoftShadow(p, face, QColor(60, 20, 0, 110), QPointF(1.5, 2.5), 3);
    QRadialGradient fill(QPointF(40, 36), 46);
    fill.setColorAt(0, QColor(0xFF, 0xF4, 0x90));
    fill.setColorAt(1, QColor(0xF5, 0xB0, 0x20));
    p.fillPath(face, fill);
    p.strokePath(face, QPen(QColor(0xC8, 0x7A, 0x10), 1));
    // Closed happy eyes and a smile.
    p.setPen(QPen(QColor(0x5A, 0x2A, 0x06), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The eyes sweep 20 to 160 degrees, the upper part of their ovals, and so arch upwards. The
    // smile sweeps 200 to 340, the lower part, and curves the other way.
    p.drawArc(QRectF(32, 36, 12, 10), 20 * 16, 140 * 16);
    p.drawArc(QRectF(56, 36, 12, 10), 20 * 16, 140 * 16);
    p.drawArc(QRectF(34, 44, 32, 24), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 110, 90, 140));
    p.drawEllipse(QPointF(31, 54), 5, 3.5);
    p.drawEllipse(QPointF(69, 54), 5, 3.5);
    // A small heart.
    QPainterPath heart;
    heart.moveTo(80, 22);
    heart.cubicTo(74, 14, 86, 8, 86, 16);
    heart.cubicTo(86, 8, 98, 14, 92, 22);
    heart.lineTo(86, 28);
    heart.closeSubpath();
    p.fillPath(heart, QColor(0xE8, 0x20, 0x3A));
}

void Humidifier(QPainter& p)
{
    // Mist.
    p.setPen(QPen(QColor(0x9A, 0xD8, 0xFF, 200), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int k = -1; k <= 1; ++k) {
        QPainterPath mist;
        mist.moveTo(50 + k * 9, 30);
        // The factor of k grows from 9 at the foot to 13 at the tip, so the plumes spread as they
        // rise: the outer ones start at x 41 and 59 and end at 37 and 63.
        mist.cubicTo(44 + k * 11, 22, 56 + k * 12, 14, 50 + k * 13, 4);
        p.drawPath(mist);
    }
    QPainterPath body;
    body.moveTo(50, 30);
    // The points mirror each other around x 50 (76 and 24, 82 and 18, 78 and 22). Change them in
    // pairs or the body becomes lopsided.
    body.cubicTo(76, 30, 82, 60, 78, 80);
    body.quadTo(76, 92, 64, 92);
    body.lineTo(36, 92);
    body.quadTo(24, 92, 22, 80);
    body.cubicTo(18, 60, 24, 30, 50, 30);
    body.closeSubpath();
    DrawSoftShadow(p, body, QColor(60, 20, 0, 110), QPointF(1.5, 2.5), 3);
    p.fillPath(body, Horizontal(20, 80, QColor(0xFF, 0xFF, 0xFF), QColor(0xB8, 0xC4, 0xD0)));
    p.strokePath(body, QPen(QColor(0x90, 0xA0, 0xB0), 0.8));
    // Water window.
    QPainterPath water;
    water.addRoundedRect(QRectF(34, 56, 32, 22), 8, 8);
    p.fillPath(water, Vertical(56, 78, QColor(0x8A, 0xD8, 0xFF), QColor(0x2A, 0x8A, 0xE0)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x6A, 0x4A));
    p.drawEllipse(QPointF(50, 86), 2, 2);
    // The outlet uses the brush and NoPen set for the lamp just above, so moving this line or
    // recolouring the lamp changes it too.
    p.drawRect(QRectF(44, 30, 12, 3));
}

void DeskLamp(QPainter& p)
{
    // Light beam.
    QPainterPath beam;
    // The beam is painted first so that the arm and the shade cover its upper end. Its alpha falls
    // from 200 at the top to 30 at the foot.
    beam.moveTo(64, 30);
    beam.lineTo(92, 88);
    beam.lineTo(40, 88);
    beam.closeSubpath();
    QLinearGradient light(0, 30, 0, 88);
    light.setColorAt(0, QColor(255, 240, 150, 200));
    light.setColorAt(1, QColor(255, 240, 150, 30));
    p.fillPath(beam, light);
    // Base and arm.
    QPainterPath base;
    base.addEllipse(QPointF(28, 88), 20, 6);
    DrawSoftShadow(p, base, QColor(60, 20, 0, 110), QPointF(1, 2), 2);
    p.fillPath(base, Vertical(82, 94, QColor(0xF0, 0x40, 0x28), QColor(0x90, 0x08, 0x04)));
    p.setPen(QPen(QColor(0xD8, 0x22, 0x14), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(28, 86), QPointF(22, 50), QPointF(52, 22)}));
    p.setPen(Qt::NoPen);
    // The gold joint sits on the arm's middle point, (22, 50). The two must move together.
    p.setBrush(GoldRing(QPointF(22, 50), 0, 5));
    p.drawEllipse(QPointF(22, 50), 4.5, 4.5);
    // Shade.
    p.save();
    p.translate(60, 24);
    p.rotate(30);
    QPainterPath shade;
    shade.moveTo(-8, -8);
    shade.lineTo(8, -8);
    shade.lineTo(16, 10);
    shade.lineTo(-16, 10);
    shade.closeSubpath();
    p.fillPath(shade, Horizontal(-16, 16, QColor(0xFF, 0x5A, 0x3A), QColor(0x9A, 0x06, 0x04)));
    p.setBrush(QColor(0xFF, 0xF6, 0xC0));
    // The ellipse is centred on the wide edge of the shade at local y 10, so its lower half shows
    // below the rim. It has no outline because save carried over the NoPen set before it.
    p.drawEllipse(QPointF(0, 10), 9, 3);
    p.restore();
}

void Umbrella(QPainter& p)
{
    // A dome canopy with a scalloped hem, in red and gold panels.
    const double hemY = 54;
    const int panels = 6;
    QPainterPath dome;
    dome.moveTo(6, hemY);
    dome.cubicTo(6, 22, 30, 10, 50, 10);
    dome.cubicTo(70, 10, 94, 22, 94, hemY);
    for (int k = panels; k > 0; --k) {
        // The dome curve has just ended at the right edge, so the scallops run from right to left,
        // which is why k counts down. The first goes from x 94 to 79.33. Its control point is 7
        // above the hem, and the curve itself rises half of that, 3.5.
        const double x0 = 6 + 88.0 * k / panels;
        const double x1 = 6 + 88.0 * (k - 1) / panels;
        dome.quadTo((x0 + x1) / 2, hemY - 7, x1, hemY);
    }
    dome.closeSubpath();
    DrawSoftShadow(p, dome, QColor(60, 20, 0, 110), QPointF(1.5, 2.5), 3);
    p.save();
    p.setClipPath(dome);
    for (int k = 0; k < panels; ++k) {
        QPainterPath panel;
        panel.moveTo(50, 10);
        // The panels fan out from the crown, and their feet are spread 2.4 times wider than the
        // hem: the boundary for k = 0 is at x -55.6, the one for k = 3 at 50. They end 6 below the
        // hem, so the clip, not the panels, shapes the scallops.
        panel.lineTo(50 + (88.0 * k / panels - 44) * 2.4, hemY + 6);
        panel.lineTo(50 + (88.0 * (k + 1) / panels - 44) * 2.4, hemY + 6);
        panel.closeSubpath();
        const QColor c = k % 2 ? QColor(0xFF, 0xC8, 0x3A) : QColor(0xE8, 0x20, 0x10);
        p.fillPath(panel, Vertical(10, hemY, c.lighter(125), c.darker(112)));
    }
    QRadialGradient sheen(QPointF(38, 20), 40);
    sheen.setColorAt(0, QColor(255, 255, 255, 90));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(dome, sheen);
    // The clip has to go before the outline is stroked, or it would cut off the outer half of the
    // line.
    p.restore();
    p.strokePath(dome, QPen(QColor(0x8A, 0x10, 0x06), 0.8));
    // Handle.
    p.setPen(QPen(QColor(0x5A, 0x36, 0x18), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath handle;
    handle.moveTo(50, hemY - 4);
    handle.lineTo(50, 84);
    // The arc starts at angle 0, the right-hand point (50, 84) of its rectangle, exactly where the
    // shaft ends, so arcTo adds no joining line. The negative sweep passes underneath and finishes
    // at (40, 84), making the hook.
    handle.arcTo(QRectF(40, 78, 10, 12), 0, -180);
    p.drawPath(handle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF5, 0xC2, 0x3B));
    p.drawEllipse(QPointF(50, 8), 2.6, 2.6);
}

void TeddyBear(QPainter& p)
{
    const QColor fur(0xC0, 0x7A, 0x3A);
    const QColor light(0xF0, 0xC8, 0x90);
    // Shades an ellipse as a ball, with the highlight moved up and left by 30% of its radii. For
    // the head, 25 by 21, the light is centred at (42.5, 31.7) and fades over 32.5. It leaves
    // NoPen set, which the eyes and nose rely on.
    auto blob = [&](QPointF c, double rx, double ry, const QColor& col) {
        QRadialGradient g(c + QPointF(-rx * 0.3, -ry * 0.3), std::max(rx, ry) * 1.3);
        g.setColorAt(0, col.lighter(125));
        g.setColorAt(1, col.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, rx, ry);
    };
    // This rough outline of torso and head serves only for the shadow; the visible parts are
    // painted separately below.
    QPainterPath outline;
    outline.addEllipse(QPointF(50, 70), 26, 22);
    outline.addEllipse(QPointF(50, 38), 25, 22);
    DrawSoftShadow(p, outline, QColor(60, 20, 0, 110), QPointF(1.5, 2.5), 3);
    // The parts are painted from back to front: the head comes after the torso and the ears so
    // that it covers the neck and the ears' lower edges, and the muzzle goes on top of it.
    blob(QPointF(50, 72), 25, 21, fur);
    blob(QPointF(28, 86), 9, 7, fur);
    blob(QPointF(72, 86), 9, 7, fur);
    blob(QPointF(50, 74), 13, 12, light);
    blob(QPointF(31, 20), 9, 9, fur);
    blob(QPointF(69, 20), 9, 9, fur);
    blob(QPointF(31, 20), 4.5, 4.5, light);
    blob(QPointF(69, 20), 4.5, 4.5, light);
    blob(QPointF(50, 38), 25, 21, fur);
    blob(QPointF(50, 46), 10, 8, light);
    p.setBrush(QColor(0x2A, 0x14, 0x06));
    p.drawEllipse(QPointF(41, 34), 2.8, 3.2);
    p.drawEllipse(QPointF(59, 34), 2.8, 3.2);
    p.drawEllipse(QPointF(50, 43), 3.6, 2.6);
    p.setPen(QPen(QColor(0x2A, 0x14, 0x06), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(45, 44, 10, 7), 200 * 16, 140 * 16);
    // Bow tie.
    QPainterPath bow;
    // Two closed triangles share the point (50, 58), and the knot is drawn last to cover where
    // they meet.
    bow.moveTo(50, 58);
    bow.lineTo(39, 53);
    bow.lineTo(39, 63);
    bow.closeSubpath();
    bow.moveTo(50, 58);
    bow.lineTo(61, 53);
    bow.lineTo(61, 63);
    bow.closeSubpath();
    p.fillPath(bow, QColor(0xE8, 0x20, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB0, 0x08, 0x04));
    p.drawEllipse(QPointF(50, 58), 2.6, 2.6);
}

using Icon = void (*)(QPainter&);
// The position in this table is the index passed to WheelPrizePicture, so reordering it changes
// which picture goes with which name. Its length must stay equal to the modulus used there.
const Icon kWheelIcons[8] = {Laptop, Phone, Tablet, Earbuds, Watch, RiceCooker, ShoppingCard, Thermos};
// The same holds here for GridPrizePicture and its modulus of 10. A table with too few entries
// would be padded with null pointers, which the call would then jump through.
const Icon kGridIcons[10] = {RedEnvelope, Speaker,    AirFryer, Toothbrush, PowerBank,
                             ThankYou,    Humidifier, DeskLamp, Umbrella,   TeddyBear};

} // namespace

// Paints the card in layers: shadow, cream fill, rays, border, icon, ribbon and name. The index
// wraps round, so 9 gives the same icon as 1, but it must not be negative, since -1 % 8 is -1 in
// C++. Nothing ties name to the icon; the caller has to pair them.
QImage WheelPrizePicture(int index, const QString& name)
{
    QImage image = NewImage(300, 300);
    QPainter painter(&image);
    Prepare(painter);
    // A cream card with a gold border.
    const QRectF card(14, 12, 272, 272);
    QPainterPath shape;
    shape.addRoundedRect(card, 30, 30);
    DrawSoftShadow(painter, shape, QColor(60, 0, 0, 140), QPointF(2, 5), 6);
    QRadialGradient fill(QPointF(150, 120), 200);
    fill.setColorAt(0, QColor(0xFF, 0xFE, 0xF6));
    fill.setColorAt(0.6, QColor(0xFF, 0xF3, 0xD0));
    fill.setColorAt(1, QColor(0xFF, 0xDE, 0x90));
    painter.fillPath(shape, fill);
    painter.save();
    painter.setClipPath(shape);
    for (int i = 0; i < 24; ++i) {
        // Rays start every 15 degrees and are 7.5 wide, so lit and unlit wedges alternate evenly.
        // The length of 300 exceeds the distance to the farthest corner, about 215, and the clip
        // trims the excess.
        const double a0 = 2 * kPi * i / 24;
        QPainterPath ray;
        ray.moveTo(150, 118);
        ray.lineTo(150 + std::cos(a0) * 300, 118 + std::sin(a0) * 300);
        ray.lineTo(150 + std::cos(a0 + kPi / 24) * 300, 118 + std::sin(a0 + kPi / 24) * 300);
        ray.closeSubpath();
        painter.fillPath(ray, QColor(255, 200, 80, 26));
    }
    painter.restore();
    // This is stroked after the restore because the line is 8 wide and half of it lies outside the
    // card, where the clip would remove it.
    painter.strokePath(shape, QPen(GoldLinear(card.topLeft(), card.bottomRight()), 8));
    painter.setPen(QPen(QColor(0xE0, 0xA8, 0x30, 200), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(10, 10, -10, -10), 22, 22);

    // The icon.
    painter.save();
    // An icon point (x, y) lands at (60 + 1.8x, 28 + 1.8y). The box thus fills 60 to 240 across
    // and 28 to 208 down, ending 4 above the ribbon, and its middle falls on (150, 118), where the
    // rays meet. Scaling first would multiply the offset as well.
    painter.translate(60, 28);
    painter.scale(1.8, 1.8);
    // The icons leave their own pen and brush behind, so the save and restore around this call
    // undo those along with the scaling.
    kWheelIcons[index % 8](painter);
    painter.restore();
    DrawSparkle(painter, QPointF(52, 52), 10, QColor(0xFF, 0xD0, 0x50));
    DrawSparkle(painter, QPointF(250, 70), 8, QColor(0xFF, 0xD0, 0x50));

    // The name on a red ribbon.
    const QRectF ribbon(22, 212, 256, 54);
    QPainterPath band;
    band.moveTo(ribbon.left(), ribbon.top());
    band.lineTo(ribbon.right(), ribbon.top());
    // Pulling the middle of each end in by 14 cuts the swallowtail notches.
    band.lineTo(ribbon.right() - 14, ribbon.center().y());
    band.lineTo(ribbon.right(), ribbon.bottom());
    band.lineTo(ribbon.left(), ribbon.bottom());
    band.lineTo(ribbon.left() + 14, ribbon.center().y());
    band.closeSubpath();
    DrawSoftShadow(painter, band, QColor(60, 0, 0, 130), QPointF(0, 3), 3);
    QLinearGradient red(0, ribbon.top(), 0, ribbon.bottom());
    red.setColorAt(0, QColor(0xF8, 0x3A, 0x20));
    red.setColorAt(1, QColor(0xB0, 0x0A, 0x05));
    painter.fillPath(band, red);
    painter.strokePath(band, QPen(QColor(0xFF, 0xD0, 0x50), 2));
    TextStyle style;
    style.fill = QBrush(QColor(0xFF, 0xF0, 0xB0));
    style.outline = QColor(0x6A, 0x04, 0x02);
    style.outlineWidth = 4;
    style.emboldening = 0.6;
    // size counts UTF-16 units: four give 32, five give 28. This is the only step, so longer names
    // are not shrunk further.
    const double size = name.size() > 4 ? 28 : 32;
    DrawTextPath(painter, TextPath(name, CjkFont(size), ribbon.center()), style);
    return image;
}

// Unlike the wheel card, the cell is painted right to its edges, with no border or shadow. The
// index wraps at 10, so 12 gives the air fryer, and again must not be negative.
QImage GridPrizePicture(int index, const QString& name)
{
    QImage image = NewImage(84, 84, QColor(0xFF, 0xF6, 0xDC));
    QPainter painter(&image);
    Prepare(painter);
    QRadialGradient fill(QPointF(42, 34), 60);
    fill.setColorAt(0, QColor(0xFF, 0xFF, 0xF8));
    fill.setColorAt(0.7, QColor(0xFF, 0xF0, 0xC8));
    fill.setColorAt(1, QColor(0xFF, 0xD8, 0x88));
    painter.fillRect(QRectF(0, 0, 84, 84), fill);
    painter.save();
    // At 0.54 the icon box becomes 54 pixels square, from (15, 3) to (69, 57). That centres it
    // across the cell and leaves 4 pixels above the gold line.
    painter.translate(15, 3);
    painter.scale(0.54, 0.54);
    kGridIcons[index % 10](painter);
    painter.restore();
    // Name strip.
    painter.fillRect(QRectF(0, 62, 84, 22), Vertical(62, 84, QColor(0xE8, 0x24, 0x12), QColor(0xA8, 0x08, 0x04)));
    // The line runs from 61 to 62.5, across the strip's upper edge at 62, so it has to be painted
    // after the strip.
    painter.fillRect(QRectF(0, 61, 84, 1.5), QColor(0xF5, 0xC2, 0x3B));
    TextStyle style;
    style.fill = QBrush(QColor(0xFF, 0xF4, 0xD0));
    // (42, 73) is the middle of the strip. The font size is fixed here, so a long name is not
    // reduced to fit the 84 pixels.
    DrawTextPath(painter, TextPath(name, CjkFont(13, false), QPointF(42, 73)), style);
    return image;
}

} // namespace art
