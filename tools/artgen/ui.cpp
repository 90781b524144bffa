// Small pictures: the grid draw's glowing frames, the roster window's banner
// and welcome picture, the five toolbar pictures of the main window and the
// arrows of the combo and spin boxes.
#include "artgen/art.h"
#include "artgen/paint.h"

#include <cmath>

namespace art {

// Builds one frame by painting from back to front: glow, optional red centre, coloured band, thin
// white line, twinkles, corner marks. A kind of 0 gives yellow and any other value gives green;
// only 2 adds the red centre and the white corners. The size comes from 18 + 84 + 18 = 120, so a
// new cell size needs new numbers in the band, centre and corner coordinates too.
QImage GridFrame(int kind)
{
    // The frame surrounds the 84x84 cell picture that lies 18 pixels inside it.
    QImage image = NewImage(120, 120);
    QPainter painter(&image);
    Prepare(painter);
    const bool yellow = kind == 0;
    const QColor glow = yellow ? QColor(255, 214, 40) : QColor(70, 235, 90);
    const QColor light = yellow ? QColor(255, 250, 190) : QColor(220, 255, 210);
    const QColor deep = yellow ? QColor(226, 150, 10) : QColor(20, 150, 50);
    // The band's middle line runs from 10.5 to 109.5. With the 8-wide pen below it covers 6.5 to
    // 14.5, which leaves 3.5 clear pixels before the cell picture starts at 18.
    const QRectF band(10.5, 10.5, 99, 99);
    QPainterPath ring;
    ring.addRoundedRect(band, 10, 10);
    // Outer glow, kept inside the picture so its corner pixel stays clear.
    QColor haze = glow;
    haze.setAlpha(kind == 2 ? 230 : 190);
    DrawGlow(painter, ring, haze, 7);
    if (kind == 2) {
        // The highlighted cell: a red centre square with white corner marks.
        const QRectF centre(18, 18, 84, 84);
        // The light spot sits at y 52, eight pixels above the cell's middle at 60. The lower
        // corners are about 65 pixels away, past the radius of 62, so they take the plain end
        // colour.
        QRadialGradient red(QPointF(60, 52), 62);
        red.setColorAt(0, QColor(0xFF, 0x4A, 0x2A));
        red.setColorAt(1, QColor(0xC0, 0x0C, 0x06));
        painter.fillRect(centre, red);
    }
    // An empty brush is needed because drawPath and drawRoundedRect also fill their shape with the
    // current brush, which would cover the centre.
    painter.setBrush(Qt::NoBrush);
    // The same path is stroked twice. The 8-wide dark stroke comes first and the 5-wide shining
    // one lies on top, leaving a dark edge of 1.5 pixels on both sides; in the other order the
    // dark stroke would hide the bright one.
    painter.setPen(QPen(deep, 8));
    painter.drawPath(ring);
    QLinearGradient shine(band.topLeft(), band.bottomRight());
    shine.setColorAt(0, light);
    shine.setColorAt(0.5, glow);
    shine.setColorAt(1, light);
    painter.setPen(QPen(QBrush(shine), 5));
    painter.drawPath(ring);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    // Growing the rectangle by 1.5 puts this hairline at 9, between the band's middle at 10.5 and
    // the bright stroke's outer edge at 8.
    painter.drawRoundedRect(band.adjusted(-1.5, -1.5, 1.5, 1.5), 11, 11);
    // Twinkles on the corners of the band.
    for (QPointF p : {QPointF(14, 14), QPointF(106, 14), QPointF(14, 106), QPointF(106, 106)})
        DrawSparkle(painter, p, kind == 2 ? 9 : 6.5, light);
    if (kind == 2) {
        painter.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::SquareCap));
        // The marks mirror each other about the centre, since 20.5 + 99.5 = 120. A 3.2-wide pen at
        // 20.5 reaches out to 18.9, so the marks stay inside the red square that starts at 18.
        // Each arm is m long, with the square caps adding half a pen width.
        const double a = 20.5, b = 99.5, m = 13;
        painter.drawPolyline(QPolygonF({QPointF(a, a + m), QPointF(a, a), QPointF(a + m, a)}));
        painter.drawPolyline(QPolygonF({QPointF(b - m, a), QPointF(b, a), QPointF(b, a + m)}));
        painter.drawPolyline(QPolygonF({QPointF(a, b - m), QPointF(a, b), QPointF(a + m, b)}));
        painter.drawPolyline(QPolygonF({QPointF(b - m, b), QPointF(b, b), QPointF(b, b - m)}));
    }
    // The painter is closed before the pixel is written directly, so no drawing is still active on
    // the image and nothing painted later can cover the cleared corner.
    painter.end();
    // The animation box may key out the top-left pixel's colour: keep it clear.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return image;
}

// Paints the tails first, then the panel over their inner ends, then the lettering. The panel
// spans x 50 to 400 and y 4 to 66, so it hides 20 pixels of each tail, while the tails' lower edge
// at 74 still shows beneath it.
QImage RosterBanner()
{
    QImage image = NewImage(450, 80);
    QPainter painter(&image);
    Prepare(painter);
    // Folded ribbon tails behind the panel.
    for (int side : {-1, 1}) {
        // One set of formulas serves both tails, because `side` turns the direction round. For -1
        // the tail starts at x 0 and x0 - side * 70 gives 70; for 1 it starts at 450 and gives
        // 380.
        const double x0 = side < 0 ? 0 : 450;
        QPainterPath tail;
        tail.moveTo(x0, 20);
        tail.lineTo(x0 - side * 70, 20);
        tail.lineTo(x0 - side * 70, 74);
        tail.lineTo(x0, 74);
        // The notch point lies 18 pixels inwards at y 47, halfway between 20 and 74, which gives
        // the swallowtail end.
        tail.lineTo(x0 - side * 18, 47);
        tail.closeSubpath();
        QLinearGradient fill(0, 20, 0, 74);
        fill.setColorAt(0, QColor(0xC0, 0x10, 0x08));
        fill.setColorAt(1, QColor(0x76, 0x04, 0x02));
        painter.fillPath(tail, fill);
        painter.strokePath(tail, QPen(QColor(0xE8, 0xB0, 0x38), 1.6));
        // The fold's shadow.
        QPainterPath fold;
        // The dark triangle has its upper corner at y 66, exactly the panel's lower edge, so it
        // looks like ribbon turning behind the panel. Moving or resizing the panel means moving
        // this corner as well.
        fold.moveTo(x0 - side * 70, 74);
        fold.lineTo(x0 - side * 52, 74);
        fold.lineTo(x0 - side * 70, 66);
        fold.closeSubpath();
        painter.fillPath(fold, QColor(0x50, 0x02, 0x01));
    }
    const QRectF panel(50, 4, 350, 62);
    QPainterPath panelShape;
    panelShape.addRoundedRect(panel, 8, 8);
    DrawSoftShadow(painter, panelShape, QColor(40, 0, 0, 150), QPointF(0, 3), 3);
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, QColor(0xFA, 0x3E, 0x22));
    fill.setColorAt(0.5, QColor(0xDC, 0x16, 0x0C));
    fill.setColorAt(1, QColor(0xA8, 0x08, 0x04));
    painter.fillPath(panelShape, fill);
    // The saved state confines the clip to the lattice. Without the restore below, the gold border
    // would lose its outer half and later drawing would be cut to the panel.
    painter.save();
    painter.setClipPath(panelShape);
    DrawLattice(painter, panel, 20, QColor(255, 210, 120, 30));
    painter.restore();
    painter.strokePath(panelShape, QPen(GoldLinear(panel.topLeft(), panel.bottomRight()), 3.5));
    painter.setPen(QPen(QColor(0xFF, 0xD8, 0x60, 170), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(panel.adjusted(6, 6, -6, -6), 5, 5);
    TextStyle style;
    // This gradient is given in picture coordinates, 22 pixels above and below the text's centre
    // at y 36. If the lettering moves, these two values must move with it, or the shading slides
    // off the characters.
    QLinearGradient yellow(0, 14, 0, 58);
    yellow.setColorAt(0, QColor(0xFF, 0xFB, 0xC8));
    yellow.setColorAt(0.45, QColor(0xFF, 0xE8, 0x30));
    yellow.setColorAt(1, QColor(0xF8, 0xB8, 0x10));
    style.fill = QBrush(yellow);
    style.outline = QColor(0x5C, 0x02, 0x01);
    style.outlineWidth = 5;
    style.shadow = QColor(30, 0, 0, 170);
    style.shadowOffset = QPointF(2, 3);
    style.shadowBlur = 3;
    style.emboldening = 1;
    QFont font = CjkFont(42);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    DrawTextPath(painter, TextPath(QString::fromUtf8("获奖奖品"), font, QPointF(225, 36)), style);
    DrawStar(painter, QPointF(84, 35), 11, QBrush(QColor(0xFF, 0xE0, 0x50)));
    DrawStar(painter, QPointF(366, 35), 11, QBrush(QColor(0xFF, 0xE0, 0x50)));
    DrawSparkle(painter, QPointF(112, 14), 6, QColor(0xFF, 0xF0, 0xB0));
    DrawSparkle(painter, QPointF(340, 58), 6, QColor(0xFF, 0xF0, 0xB0));
    return image;
}

// Builds the picture in layers, the lantern before the ribbon, so that the ribbon and its
// lettering cover part of the lantern. The clear background is kept in the returned image.
QImage RosterWelcome()
{
    // A lantern with a welcome ribbon; its tassel hangs below the first 200 rows.
    QImage image = NewImage(200, 249);
    QPainter painter(&image);
    Prepare(painter);
    DrawSparkle(painter, QPointF(30, 40), 9, QColor(0xFF, 0xE8, 0x90));
    DrawSparkle(painter, QPointF(172, 70), 7, QColor(0xFF, 0xE8, 0x90));
    DrawSparkle(painter, QPointF(24, 120), 6, QColor(0xFF, 0xE8, 0x90));
    DrawLantern(painter, QPointF(100, 0), 140, QString::fromUtf8("福"));
    // Ribbon across the lantern's lower half.
    const QRectF ribbon(8, 150, 184, 40);
    QPainterPath shape;
    shape.moveTo(ribbon.left(), ribbon.top());
    shape.lineTo(ribbon.right(), ribbon.top());
    // The ends are cut in by 10 pixels at mid-height, at x 182 and x 18, so the outline is a band
    // with two notched ends.
    shape.lineTo(ribbon.right() - 10, ribbon.center().y());
    shape.lineTo(ribbon.right(), ribbon.bottom());
    shape.lineTo(ribbon.left(), ribbon.bottom());
    shape.lineTo(ribbon.left() + 10, ribbon.center().y());
    shape.closeSubpath();
    DrawSoftShadow(painter, shape, QColor(40, 0, 0, 160), QPointF(0, 3), 3);
    painter.fillPath(shape, GoldLinear(ribbon.topLeft(), ribbon.bottomLeft()));
    painter.strokePath(shape, QPen(QColor(0x8A, 0x4E, 0x04), 1.4));
    TextStyle style;
    style.fill = QBrush(QColor(0xC8, 0x10, 0x08));
    style.outline = QColor(0xFF, 0xF6, 0xD8);
    style.outlineWidth = 3;
    style.emboldening = 0.6;
    QFont font = CjkFont(24);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    // Centring on the rectangle puts the text at (100, 170), so it follows when the ribbon is
    // moved.
    DrawTextPath(painter, TextPath(QString::fromUtf8("欢迎参与"), font, ribbon.center()), style);
    return image;
}

namespace {

// The coloured wheel used by two toolbar pictures: `dark` gives the plain
// dark wheel.
void PaintSmallWheel(QPainter& painter, QPointF c, double r, bool dark)
{
    painter.setPen(Qt::NoPen);
    QRadialGradient rim(c, r);
    // The stops start at 0.8 because the wedges later cover everything up to 0.84 of the radius;
    // only the outer part of this gradient stays visible.
    rim.setColorAt(0.8, dark ? QColor(0x50, 0x50, 0x58) : QColor(0x9A, 0x08, 0x04));
    rim.setColorAt(0.9, dark ? QColor(0xA0, 0xA0, 0xA8) : QColor(0xD8, 0x20, 0x10));
    rim.setColorAt(1.0, dark ? QColor(0x30, 0x30, 0x36) : QColor(0xF5, 0xC2, 0x3B));
    painter.setBrush(rim);
    painter.drawEllipse(c, r, r);
    const double inner = r * 0.84;
    for (int i = 0; i < 8; ++i) {
        QPainterPath wedge;
        wedge.moveTo(c);
        // Qt counts arc angles counter-clockwise from three o'clock, so the negative sweep goes
        // clockwise. For i = 0 the arc runs from 112.5 to 67.5 degrees, a wedge centred on the
        // top; eight steps of 45 close the circle.
        wedge.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), 90 - (i * 45.0 - 22.5), -45);
        wedge.closeSubpath();
        QColor color;
        if (dark)
            color = i % 2 ? QColor(0x3A, 0x3E, 0x4A) : QColor(0x1E, 0x20, 0x28);
        else
            color = i % 2 ? QColor(0xFF, 0xD6, 0x4A) : QColor(0xE8, 0x20, 0x10);
        painter.fillPath(wedge, color);
    }
    // The spokes get thinner with the wheel but not below 0.6 pixels, so they stay visible. At r =
    // 21.5 the width is 0.86; the lower limit takes over when r is under 15.
    painter.setPen(QPen(dark ? QColor(0x90, 0x90, 0x98) : QColor(0xFF, 0xE0, 0x80), std::max(0.6, r * 0.04)));
    for (int i = 0; i < 8; ++i) {
        // Here the angle is for screen coordinates, where y grows downwards, hence the minus 90 to
        // start at the top. The first spoke lies 22.5 degrees right of the top, just where wedge 0
        // ends.
        const double a = (i * 45.0 + 22.5 - 90) * kPi / 180;
        painter.drawLine(c, c + QPointF(std::cos(a) * inner, std::sin(a) * inner));
    }
    painter.setPen(Qt::NoPen);
    if (!dark) {
        // Light bulbs on the rim.
        painter.setBrush(QColor(0xFF, 0xFF, 0xF0));
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            // A distance of 0.92 is the middle of the rim between 0.84 and 1.0. With a radius of
            // 0.055 a bulb reaches from 0.865 to 0.975 and stays on the rim.
            painter.drawEllipse(c + QPointF(std::cos(a) * r * 0.92, std::sin(a) * r * 0.92), r * 0.055, r * 0.055);
        }
    }
    QRadialGradient hub(c + QPointF(-r * 0.08, -r * 0.08), r * 0.3);
    hub.setColorAt(0, dark ? QColor(0xE0, 0xE0, 0xE8) : QColor(0xFF, 0xF4, 0xC0));
    hub.setColorAt(1, dark ? QColor(0x60, 0x60, 0x68) : QColor(0xC0, 0x80, 0x10));
    painter.setBrush(hub);
    painter.drawEllipse(c, r * 0.22, r * 0.22);
    // The pointer.
    QPainterPath arrow;
    // The tip at 0.72 stays within the wedges, which end at 0.84. The base at 0.2 lies over the
    // hub of radius 0.22, so the pointer has to be drawn after the hub to look attached to it.
    arrow.moveTo(c.x(), c.y() - r * 0.72);
    arrow.lineTo(c.x() + r * 0.14, c.y() - r * 0.2);
    arrow.lineTo(c.x() - r * 0.14, c.y() - r * 0.2);
    arrow.closeSubpath();
    painter.fillPath(arrow, dark ? QColor(0xE8, 0xE8, 0xF0) : QColor(0xC8, 0x0C, 0x06));
    painter.strokePath(arrow,
                       QPen(dark ? QColor(0x30, 0x30, 0x36) : QColor(0xFF, 0xF0, 0xB0), std::max(0.6, r * 0.04)));
}

} // namespace

// Fills the whole 9x5 picture with one triangle: the base lies on one long edge and the tip
// touches the middle of the other. `up` swaps the two edges, and `enabled` only changes the
// colour.
QImage ControlArrow(bool up, bool enabled)
{
    QImage image = NewImage(9, 5);
    QPainter painter(&image);
    Prepare(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? QColor(96, 118, 58) : QColor(185, 185, 185));
    QPolygonF triangle;
    if (up)
        triangle << QPointF(0, 5) << QPointF(9, 5) << QPointF(4.5, 0);
    else
        triangle << QPointF(0, 0) << QPointF(9, 0) << QPointF(4.5, 5);
    painter.drawPolygon(triangle);
    return image;
}

// Paints the chosen picture on a clear 48x48 image. Numbers 0 to 3 have their own drawing, and any
// other number, negative ones included, ends in the diamond branch instead of failing.
QImage ToolbarIcon(int which)
{
    QImage image = NewImage(48, 48);
    QPainter painter(&image);
    Prepare(painter);
    switch (which) {
    case 0: { // a dark round wheel
        QPainterPath disc;
        disc.addEllipse(QPointF(24, 24), 21.5, 21.5);
        DrawSoftShadow(painter, disc, QColor(0, 0, 0, 110), QPointF(0.8, 1.2), 1.5);
        PaintSmallWheel(painter, QPointF(24, 24), 21.5, true);
        break;
    }
    case 1: { // a flip-digit counter
        for (int k = 0; k < 2; ++k) {
            // The cards are 19.5 wide and 21 apart, so they span 3.5 to 23 and 24.5 to 44, with a
            // gap of 1.5 between them.
            const QRectF card(3.5 + k * 21, 7, 19.5, 34);
            QPainterPath shape;
            shape.addRoundedRect(card, 3, 3);
            DrawSoftShadow(painter, shape, QColor(0, 0, 0, 120), QPointF(0.8, 1.2), 1.5);
            QLinearGradient fill(card.topLeft(), card.bottomLeft());
            fill.setColorAt(0, QColor(0x4A, 0x4E, 0x5A));
            // Two stops almost on the same spot make a hard step in the middle of the card instead
            // of a smooth change, so the upper and lower halves look like separate flaps.
            fill.setColorAt(0.499, QColor(0x2A, 0x2E, 0x38));
            fill.setColorAt(0.5, QColor(0x22, 0x24, 0x2C));
            fill.setColorAt(1, QColor(0x12, 0x14, 0x1A));
            painter.fillPath(shape, fill);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(26);
            font.setBold(true);
            TextStyle digit;
            digit.fill = QBrush(QColor(0xFF, 0xD8, 0x40));
            DrawTextPath(painter, TextPath(k == 0 ? QStringLiteral("8") : QStringLiteral("6"), font, card.center()),
                         digit);
            // The dark split line is drawn over the digit, not under it, so that the digit looks
            // cut in two by the fold.
            painter.setPen(QPen(QColor(0, 0, 0, 220), 1.2));
            painter.drawLine(QPointF(card.left(), card.center().y()), QPointF(card.right(), card.center().y()));
            painter.setPen(QPen(QColor(0x90, 0x94, 0xA0), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(card, 3, 3);
            // Hinges.
            painter.fillRect(QRectF(card.left() - 0.5, card.center().y() - 2, 2, 4), QColor(0xB0, 0xB4, 0xC0));
            painter.fillRect(QRectF(card.right() - 1.5, card.center().y() - 2, 2, 4), QColor(0xB0, 0xB4, 0xC0));
        }
        break;
    }
    case 2: { // a red 2x2 grid bearing 宫格抽奖
        const QString chars = QString::fromUtf8("宫格抽奖");
        for (int k = 0; k < 4; ++k) {
            // The remainder gives the column and the quotient the row. For k = 3 both are 1 and
            // the cell starts at (25, 25); the step of 22.5 leaves 2 pixels between cells of 20.5.
            const QRectF cell(2.5 + (k % 2) * 22.5, 2.5 + (k / 2) * 22.5, 20.5, 20.5);
            QPainterPath shape;
            shape.addRoundedRect(cell, 3, 3);
            QLinearGradient fill(cell.topLeft(), cell.bottomLeft());
            fill.setColorAt(0, QColor(0xFF, 0x4A, 0x2C));
            fill.setColorAt(1, QColor(0xC0, 0x0C, 0x06));
            painter.fillPath(shape, fill);
            painter.strokePath(shape, QPen(QColor(0xFF, 0xD0, 0x50), 1.2));
            TextStyle style;
            style.fill = QBrush(QColor(0xFF, 0xF6, 0xD0));
            style.emboldening = 0.3;
            // Indexing takes one UTF-16 unit at a time. That works for these four characters, but
            // a character that needs two units would be split. A replacement text also needs at
            // least four units, as k runs to 3.
            DrawTextPath(painter, TextPath(QString(chars[k]), CjkFont(15), cell.center()), style);
        }
        break;
    }
    case 3: { // the round wheel framed in red
        QPainterPath frame;
        frame.addRoundedRect(QRectF(1.5, 1.5, 45, 45), 9, 9);
        QLinearGradient fill(0, 0, 0, 48);
        fill.setColorAt(0, QColor(0xF8, 0x3A, 0x20));
        fill.setColorAt(1, QColor(0xA8, 0x08, 0x04));
        painter.fillPath(frame, fill);
        painter.strokePath(frame, QPen(QColor(0xFF, 0xD0, 0x50), 1.5));
        // A radius of 19.5 reaches from 4.5 to 43.5, leaving 3 pixels of the red frame at the
        // closest points.
        PaintSmallWheel(painter, QPointF(24, 24), 19.5, false);
        break;
    }
    default: { // a red diamond badge
        QPainterPath diamond;
        diamond.moveTo(24, 2);
        diamond.lineTo(46, 24);
        diamond.lineTo(24, 46);
        diamond.lineTo(2, 24);
        diamond.closeSubpath();
        DrawSoftShadow(painter, diamond, QColor(0, 0, 0, 110), QPointF(0.8, 1.2), 1.5);
        QLinearGradient fill(0, 2, 0, 46);
        fill.setColorAt(0, QColor(0xFF, 0x5A, 0x3A));
        fill.setColorAt(1, QColor(0xB0, 0x08, 0x04));
        painter.fillPath(diamond, fill);
        painter.strokePath(diamond, QPen(QColor(0xFF, 0xD0, 0x50), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath shine;
        // The pale triangle covers only the upper half and keeps 4 pixels away from the badge's
        // tip. The star comes after it, so the veil does not dull the star.
        shine.moveTo(24, 6);
        shine.lineTo(42, 24);
        shine.lineTo(6, 24);
        shine.closeSubpath();
        painter.fillPath(shine, QColor(255, 255, 255, 45));
        DrawStar(painter, QPointF(24, 25), 11, QBrush(QColor(0xFF, 0xE4, 0x60)));
        break;
    }
    }
    return image;
}

} // namespace art
