// The program's icon for the desktop menu, the icon theme and the window: a
// red rounded tile with a gold border bearing the prize wheel and its pointer.
// Drawn with paths and gradients only, so the same drawing makes the PNG
// sizes and the SVG.
#include "artgen/art.h"
#include "artgen/paint.h"

#include <cmath>

namespace art {

namespace {

QPointF Polar(QPointF c, double r, double degreesFromUp)
{
    const double a = (degreesFromUp - 90.0) * kPi / 180.0;
    return {c.x() + r * std::cos(a), c.y() + r * std::sin(a)};
}

// A sector of the wheel between two directions (degrees clockwise from up).
QPainterPath Sector(QPointF c, double r, double fromDegrees, double toDegrees)
{
    QPainterPath path;
    path.moveTo(c);
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90.0 - fromDegrees, -(toDegrees - fromDegrees));
    path.closeSubpath();
    return path;
}

} // namespace

void PaintAppIcon(QPainter& painter, double size)
{
    painter.save();
    painter.scale(size / 256.0, size / 256.0);
    painter.setPen(Qt::NoPen);

    // The tile: a gold border (filled, not stroked: an SVG pen takes no
    // gradient) around a red gradient.
    QPainterPath border;
    border.addRoundedRect(QRectF(6, 6, 244, 244), 50, 50);
    painter.fillPath(border, GoldLinear(QPointF(6, 6), QPointF(250, 250)));
    const QRectF tile(14, 14, 228, 228);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 42, 42);
    QLinearGradient red(tile.topLeft(), tile.bottomLeft());
    red.setColorAt(0, QColor(0xF4, 0x3A, 0x1E));
    red.setColorAt(0.55, QColor(0xD0, 0x16, 0x0A));
    red.setColorAt(1, QColor(0x96, 0x06, 0x03));
    painter.fillPath(tileShape, red);
    QPainterPath innerLine;
    innerLine.addRoundedRect(tile.adjusted(7, 7, -7, -7), 36, 36);
    painter.strokePath(innerLine, QPen(QColor(0xFF, 0xDC, 0x70, 110), 2));

    // The wheel: a gold rim with light bulbs around eight red and gold sectors.
    const QPointF c(128, 138);
    const double rim = 88, face = 74;
    painter.setBrush(GoldRing(c, face, rim));
    painter.drawEllipse(c, rim, rim);
    painter.setBrush(QColor(0x7A, 0x06, 0x03));
    painter.drawEllipse(c, face + 2.5, face + 2.5);
    for (int i = 0; i < 8; ++i) {
        QRadialGradient fill(c, face);
        if (i % 2 == 0) {
            fill.setColorAt(0, QColor(0xFF, 0x5A, 0x36));
            fill.setColorAt(1, QColor(0xD8, 0x18, 0x0C));
        } else {
            fill.setColorAt(0, QColor(0xFF, 0xF2, 0xB0));
            fill.setColorAt(1, QColor(0xF5, 0xC2, 0x3B));
        }
        painter.fillPath(Sector(c, face, i * 45.0 - 22.5, i * 45.0 + 22.5), fill);
    }
    painter.setPen(QPen(QColor(0xFF, 0xEA, 0xA0), 2.5));
    for (int i = 0; i < 8; ++i)
        painter.drawLine(c, Polar(c, face, i * 45.0 + 22.5));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
        painter.setBrush(i % 2 ? QColor(0xFF, 0xFF, 0xF2) : QColor(0xFF, 0xF0, 0x90));
        painter.drawEllipse(Polar(c, (face + rim) / 2 + 0.5, i * 22.5), 4.2, 4.2);
    }

    // The hub with a star.
    QRadialGradient hub(c + QPointF(-6, -6), 28);
    hub.setColorAt(0, QColor(0xFF, 0xF6, 0xC8));
    hub.setColorAt(0.6, QColor(0xF5, 0xC2, 0x3B));
    hub.setColorAt(1, QColor(0xA8, 0x6A, 0x0C));
    painter.setBrush(hub);
    painter.drawEllipse(c, 22, 22);
    DrawStar(painter, c, 15, QBrush(QColor(0xD0, 0x14, 0x08)));

    // The pointer at the top, over the rim, pointing down into the wheel.
    QPainterPath pointer;
    pointer.moveTo(128, 88);
    pointer.lineTo(148, 38);
    pointer.quadTo(128, 24, 108, 38);
    pointer.closeSubpath();
    QLinearGradient pointerFill(108, 30, 148, 30);
    pointerFill.setColorAt(0, QColor(0xFF, 0x6A, 0x40));
    pointerFill.setColorAt(0.5, QColor(0xE0, 0x1C, 0x0E));
    pointerFill.setColorAt(1, QColor(0x9E, 0x0A, 0x07));
    painter.fillPath(pointer, pointerFill);
    painter.strokePath(pointer, QPen(QColor(0xFF, 0xE4, 0x7A), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xFF, 0xF4, 0xC0));
    painter.drawEllipse(QPointF(128, 40), 6, 6);
    painter.restore();
}

QImage AppIcon(int size)
{
    QImage image = NewImage(size, size);
    QPainter painter(&image);
    Prepare(painter);
    PaintAppIcon(painter, size);
    return image;
}

} // namespace art
