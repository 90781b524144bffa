/*
 * Gives the picture painters their common tools: scaled images and painters, text turned into
 * outlines, gold gradients, blurred shadows and glows, festive ornaments, reduction to 256 colours
 * and saving. A picture is made by setting the scale, creating the image with NewImage and calling
 * Prepare on its painter, after which all drawing uses unscaled coordinates. The scale is the only
 * state shared between calls, and it must not change between NewImage and Prepare. Shadows and
 * glows leave that coordinate space: they are mapped to device pixels, blurred in a layer of their
 * own and drawn back without a transform. Ornaments that change the painter's settings restore
 * them before returning.
 */
#include "artgen/paint.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace art {

namespace {
// Each thread has its own scale, starting at 1.0, so a thread that paints scaled pictures has to
// call SetPictureScale itself.
thread_local double pictureScale = 1.0;

// Kept apart from Prepare because BlurredLayer needs the same smoothing on a layer that is already
// in device pixels and must not be scaled again.
void SetHints(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
}
} // namespace

void SetPictureScale(double scale)
{
    // Zero, negative values and NaN all fail the comparison and fall back to 1.0, so NewImage
    // never multiplies by them.
    pictureScale = scale > 0 ? scale : 1.0;
}

double PictureScale()
{
    return pictureScale;
}

QImage NewImage(int width, int height, const QColor& fill)
{
    // The arguments are unscaled sizes. At a scale of 1.5 a 450x80 picture becomes 675x120 pixels.
    // The premultiplied format is the one Blur works in.
    QImage image(static_cast<int>(std::lround(width * pictureScale)),
                 static_cast<int>(std::lround(height * pictureScale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void Prepare(QPainter& painter)
{
    SetHints(painter);
    // The scale is multiplied onto the painter's current transform, so call this once for each
    // painter; a second call would scale twice.
    if (pictureScale != 1.0)
        painter.scale(pictureScale, pictureScale);
}

QFont CjkFont(double pixelSize, bool bold)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // The size is rounded to a whole pixel and kept at 1 or more, because Qt does not accept a
    // pixel size of zero. A lantern 96 wide asks for 40.32 and gets 40.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPainterPath TextPath(const QString& text, const QFont& font, QPointF center)
{
    QPainterPath path;
    // The text is laid out at the origin and then moved so that the middle of its visible outline
    // lands on `center`. Font ascent and side spacing play no part, which is what makes single
    // characters look centred.
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    return path.translated(center - box.center());
}

QPainterPath VerticalTextPath(const QString& text, const QFont& font, QPointF center, double spacing)
{
    // The column is centred on `center`: with a 40 pixel font, spacing 1.1 and three characters,
    // the step is 44 and the first character sits 44 above the middle. The font needs a pixel
    // size, as CjkFont sets.
    const double step = font.pixelSize() * spacing;
    const double top = center.y() - step * (text.size() - 1) / 2.0;
    QPainterPath all;
    for (qsizetype i = 0; i < text.size(); ++i)
        all.addPath(TextPath(QString(text[i]), font, QPointF(center.x(), top + step * static_cast<double>(i))));
    return all;
}

QPainterPath ArcTextPath(const QString& text, const QFont& font, QPointF center, double radius, double midDegrees,
                         double stepDegrees, bool lowerArc)
{
    QPainterPath all;
    // Offsets are counted from the middle of the text, so it spreads evenly to both sides of
    // `midDegrees`. Five characters at 10 degrees get -20, -10, 0, 10 and 20.
    const double half = (text.size() - 1) / 2.0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double offset = (static_cast<double>(i) - half) * stepDegrees;
        // Angles grow clockwise on screen. Along the bottom that runs from right to left, so the
        // offset is subtracted there to keep the text reading from left to right.
        const double angle = lowerArc ? midDegrees - offset : midDegrees + offset;
        const double rad = angle * kPi / 180.0;
        const QPointF at(center.x() + radius * std::cos(rad), center.y() + radius * std::sin(rad));
        QTransform turn;
        // The transform works on points in reverse order: each character first turns about its own
        // centre and then moves out to the circle. The turn is zero at the bottom (90) for a lower
        // arc and at the top (-90) for an upper one.
        turn.translate(at.x(), at.y());
        turn.rotate(lowerArc ? angle - 90.0 : angle + 90.0);
        all.addPath(turn.map(TextPath(QString(text[i]), font, QPointF(0, 0))));
    }
    return all;
}

void DrawTextPath(QPainter& painter, const QPainterPath& path, const TextStyle& style)
{
    // Layers go from back to front: shadow, outline, emboldening, fill. Each later layer covers
    // the inner part of the strokes before it.
    if (style.shadow.alpha() > 0) {
        QPainterPath shadowPath = path;
        if (style.outlineWidth > 0) {
            QPainterPathStroker stroker;
            stroker.setWidth(style.outlineWidth);
            stroker.setJoinStyle(Qt::RoundJoin);
            // The shadow is cast by the text together with its outline. The bare glyphs would give
            // a shadow thinner than the text drawn over it.
            shadowPath = stroker.createStroke(path).united(path);
        }
        if (style.shadowBlur > 0) {
            DrawSoftShadow(painter, shadowPath, style.shadow, style.shadowOffset, style.shadowBlur);
        } else {
            painter.fillPath(shadowPath.translated(style.shadowOffset), style.shadow);
        }
    }
    // A stroke is centred on the glyph's edge, so only its outer half stays visible after the
    // fill. An outline of 6 shows 3 pixels, or 2 when an emboldening of 2 covers part of it.
    if (style.outline.alpha() > 0 && style.outlineWidth > 0)
        painter.strokePath(path, QPen(style.outline, style.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (style.emboldening > 0)
        painter.strokePath(path, QPen(style.fill, style.emboldening, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, style.fill);
}

QLinearGradient GoldLinear(QPointF a, QPointF b)
{
    // Dark at both ends with two light bands between, which gives flat shapes a metallic look. The
    // points are in the painter's coordinates, so they should span the shape being filled.
    QLinearGradient g(a, b);
    g.setColorAt(0.00, QColor(0xB9, 0x7A, 0x14));
    g.setColorAt(0.22, QColor(0xFF, 0xEC, 0xA8));
    g.setColorAt(0.45, QColor(0xF2, 0xB8, 0x30));
    g.setColorAt(0.70, QColor(0xFF, 0xDD, 0x78));
    g.setColorAt(1.00, QColor(0x9C, 0x5E, 0x08));
    return g;
}

QRadialGradient GoldRing(QPointF center, double inner, double outer)
{
    QRadialGradient g(center, outer);
    // The colour stops are squeezed into the ring between `inner` and `outer`. For 74 and 88, f is
    // 0.841 and the highlight falls at about 0.897. The upper limit of 0.999 keeps the later stops
    // in order when the radii are equal; `outer` must be above zero.
    const double f = std::clamp(inner / outer, 0.0, 0.999);
    g.setColorAt(0.0, QColor(0x9C, 0x5E, 0x08));
    g.setColorAt(f, QColor(0xA8, 0x68, 0x0C));
    g.setColorAt(f + (1 - f) * 0.35, QColor(0xFF, 0xF0, 0xB0));
    g.setColorAt(f + (1 - f) * 0.62, QColor(0xF3, 0xBC, 0x34));
    g.setColorAt(1.0, QColor(0x94, 0x58, 0x06));
    return g;
}

QRadialGradient SteppedRadial(QPointF center, double radius, const QList<QPair<double, QColor>>& stops, int bands)
{
    // Expects at least one stop, in rising order of position. Values before the first or after the
    // last stop take the colour of that stop.
    auto colorAt = [&](double t) {
        if (t <= stops.first().first)
            return stops.first().second;
        for (qsizetype i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                // The divisor is never zero: reaching this stop means t is greater than the
                // previous position and not greater than this one, so two stops at the same place
                // are stepped over.
                const double f = (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
                const QColor a = stops[i - 1].second, b = stops[i].second;
                return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * f),
                                        static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * f),
                                        static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * f),
                                        static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
            }
        }
        return stops.last().second;
    };
    QRadialGradient g(center, radius);
    for (int i = 0; i < bands; ++i) {
        const double from = static_cast<double>(i) / bands;
        const double to = static_cast<double>(i + 1) / bands;
        // Each band takes the colour at its middle. With four bands the second runs from 0.25 to
        // 0.5 and uses the colour at 0.375.
        const QColor c = colorAt((from + to) / 2);
        g.setColorAt(from, c);
        // The colour is repeated just before the next band starts, leaving a gap of 0.0005 in
        // which the colour changes, so the edge looks sharp. The `max` keeps the second stop from
        // falling before the first when bands are extremely narrow.
        g.setColorAt(std::max(from, to - 0.0005), c);
    }
    return g;
}

namespace {

// One pass of a box blur along rows (horizontal) or columns of 32-bit pixels.
void BoxPass(QImage& image, int radius, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // The sum is divided by the full window even near the border, where part of the window lies
    // outside. Pixels beyond the image therefore count as transparent, and the blur fades out
    // there.
    const int window = 2 * radius + 1;
    // A copy of the line being blurred. Results are written straight into the image while the
    // sliding window still needs the old values behind it.
    std::vector<std::array<int, 4>> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> QRgb& {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i) {
            const QRgb p = pixel(i);
            line[static_cast<size_t>(i)] = {qAlpha(p), qRed(p), qGreen(p), qBlue(p)};
        }
        std::array<int, 4> sum{0, 0, 0, 0};
        // Builds the window for pixel 0, which holds only indices 0 to `radius`, or fewer when the
        // line is shorter.
        for (int i = -radius; i <= radius; ++i) {
            const int c = std::clamp(i, 0, length - 1);
            if (i >= 0 && i < length)
                for (int k = 0; k < 4; ++k)
                    sum[static_cast<size_t>(k)] += line[static_cast<size_t>(c)][static_cast<size_t>(k)];
        }
        // The window slides by one pixel at a time, adding the entering one and dropping the
        // leaving one, so the cost does not depend on the radius. With radius 2, a lone value of
        // 100 at index 5 becomes 20 at indices 3 to 7.
        for (int i = 0; i < length; ++i) {
            // All four channels are divided by the same number and rounded down, so no colour
            // exceeds its alpha and the pixel stays valid in premultiplied form.
            pixel(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0)
                for (int k = 0; k < 4; ++k)
                    sum[static_cast<size_t>(k)] -= line[static_cast<size_t>(out)][static_cast<size_t>(k)];
            if (in < length)
                for (int k = 0; k < 4; ++k)
                    sum[static_cast<size_t>(k)] += line[static_cast<size_t>(in)][static_cast<size_t>(k)];
        }
    }
}

// Paints `path` (already in device coordinates) into a layer, blurs it and
// draws it through `painter` with its transform reset.
void BlurredLayer(QPainter& painter, const QPainterPath& devicePath, const QBrush& brush, const QPen& pen, double blur)
{
    // Leaves room for the blur to spread. For a blur of 14 the box radius below is 8, and three
    // passes carry colour 24 pixels out, within the margin of 30. Too small a margin would cut the
    // soft edge off straight.
    const int margin = static_cast<int>(std::ceil(blur * 2 + pen.widthF() + 2));
    const QRect box = devicePath.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    if (box.isEmpty())
        return;
    // The layer is in device pixels: not scaled again.
    QImage layer(box.width(), box.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and they would be blurred into the result if the layer
    // were not cleared.
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before Blur changes the layer's pixels.
        QPainter p(&layer);
        SetHints(p);
        // Moves the box's corner to the layer's origin; the layer is later drawn back at the same
        // corner.
        p.translate(-box.topLeft());
        // The caller picks the shape by what it leaves out: DrawSoftShadow passes only a brush,
        // DrawGlow only a pen.
        if (pen.style() != Qt::NoPen)
            p.strokePath(devicePath, pen);
        if (brush.style() != Qt::NoBrush)
            p.fillPath(devicePath, brush);
    }
    const int r = std::max(1, static_cast<int>(std::lround(blur / 1.7)));
    Blur(layer, r);
    painter.save();
    // The path was mapped to device pixels before it got here, so the layer is placed without the
    // painter's transform, which would otherwise apply twice. The painter's clip still holds.
    painter.resetTransform();
    painter.drawImage(box.topLeft(), layer);
    painter.restore();
}

} // namespace

void Blur(QImage& image, int radius)
{
    if (radius < 1)
        return;
    // This replaces the caller's image with a converted one, so its format may differ afterwards.
    // BoxPass reads pixels as 32-bit values and depends on it.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Repeating a box blur three times comes close to a Gaussian; a single round would leave
    // visible square edges.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(image, radius, true);
        BoxPass(image, radius, false);
    }
}

void DrawSoftShadow(QPainter& painter, const QPainterPath& path, const QColor& color, QPointF offset, double blur)
{
    // The offset is added before mapping, so it is in the painter's units and grows or turns with
    // the drawing.
    const QPainterPath device = painter.transform().map(path.translated(offset));
    // The square root of the determinant is the average length scale. A painter scaled by 1.5 both
    // ways has a determinant of 2.25, so a blur of 10 becomes 15 device pixels.
    const double scale = std::sqrt(std::abs(painter.transform().determinant()));
    BlurredLayer(painter, device, QBrush(color), Qt::NoPen, blur * scale);
}

void DrawGlow(QPainter& painter, const QPainterPath& path, const QColor& color, double width)
{
    const QPainterPath device = painter.transform().map(path);
    const double scale = std::sqrt(std::abs(painter.transform().determinant()));
    // The glow is a blurred line along the outline, reaching both inwards and outwards, so the
    // shape itself is normally painted over it afterwards.
    BlurredLayer(painter, device, Qt::NoBrush, QPen(color, width * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                 width * scale * 0.8);
}

void DrawSparkle(QPainter& painter, QPointF c, double r, const QColor& color)
{
    painter.save();
    QRadialGradient glow(c, r * 1.2);
    QColor soft = color;
    // The halo starts at a fixed alpha of 110, even when `color` itself is fainter or stronger.
    soft.setAlpha(110);
    glow.setColorAt(0, soft);
    glow.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(c, r * 1.2, r * 1.2);
    QPainterPath star;
    // Sets how far the sides are pulled towards the centre. At 0.5 the control points would lie on
    // straight lines between the tips and give a plain diamond; 0.16 leaves four thin points.
    const double k = 0.16;
    star.moveTo(c.x(), c.y() - r);
    star.quadTo(c.x() + r * k, c.y() - r * k, c.x() + r, c.y());
    star.quadTo(c.x() + r * k, c.y() + r * k, c.x(), c.y() + r);
    star.quadTo(c.x() - r * k, c.y() + r * k, c.x() - r, c.y());
    star.quadTo(c.x() - r * k, c.y() - r * k, c.x(), c.y() - r);
    QRadialGradient core(c, r);
    core.setColorAt(0, Qt::white);
    core.setColorAt(0.35, color.lighter(130));
    core.setColorAt(1, color);
    painter.fillPath(star, core);
    painter.restore();
}

void DrawIngot(QPainter& painter, QPointF c, double w)
{
    painter.save();
    painter.translate(c);
    painter.setPen(Qt::NoPen);
    // Soft shadow under the ingot.
    QPainterPath foot;
    // All measures are fractions of `w`, taken from `c`. The tips lie at 0.52 on each side, so the
    // ingot is slightly wider than `w`. The foot is used only for its shadow and is never filled.
    foot.addEllipse(QPointF(0, 0.27 * w), 0.42 * w, 0.07 * w);
    DrawSoftShadow(painter, foot, QColor(60, 0, 0, 150), QPointF(0, 0), 0.05 * w);

    // Back lip.
    QPainterPath back;
    back.moveTo(-0.52 * w, -0.14 * w);
    back.cubicTo(-0.36 * w, -0.25 * w, 0.36 * w, -0.25 * w, 0.52 * w, -0.14 * w);
    back.cubicTo(0.36 * w, -0.06 * w, -0.36 * w, -0.06 * w, -0.52 * w, -0.14 * w);
    QLinearGradient backFill(0, -0.25 * w, 0, -0.06 * w);
    backFill.setColorAt(0, QColor(0xFF, 0xE7, 0x8C));
    backFill.setColorAt(1, QColor(0xB5, 0x74, 0x10));
    painter.fillPath(back, backFill);

    // Dome.
    QRadialGradient dome(QPointF(-0.08 * w, -0.16 * w), 0.3 * w);
    dome.setColorAt(0, QColor(0xFF, 0xFB, 0xE0));
    dome.setColorAt(0.35, QColor(0xFF, 0xD8, 0x5A));
    dome.setColorAt(0.8, QColor(0xE0, 0x9A, 0x18));
    dome.setColorAt(1, QColor(0xA5, 0x62, 0x08));
    painter.setBrush(dome);
    // The dome is painted as a whole ellipse. The boat comes next and covers its lower part, so
    // the dome seems to rise out of the hull.
    painter.drawEllipse(QPointF(0, -0.05 * w), 0.25 * w, 0.2 * w);

    // Boat.
    QPainterPath boat;
    boat.moveTo(-0.52 * w, -0.14 * w);
    boat.cubicTo(-0.47 * w, 0.18 * w, -0.24 * w, 0.28 * w, 0, 0.28 * w);
    boat.cubicTo(0.24 * w, 0.28 * w, 0.47 * w, 0.18 * w, 0.52 * w, -0.14 * w);
    boat.cubicTo(0.40 * w, -0.03 * w, 0.22 * w, 0.05 * w, 0, 0.05 * w);
    boat.cubicTo(-0.22 * w, 0.05 * w, -0.40 * w, -0.03 * w, -0.52 * w, -0.14 * w);
    QLinearGradient boatFill(-0.5 * w, 0, 0.5 * w, 0);
    boatFill.setColorAt(0.0, QColor(0xC8, 0x84, 0x14));
    boatFill.setColorAt(0.28, QColor(0xFF, 0xE3, 0x7A));
    boatFill.setColorAt(0.5, QColor(0xF5, 0xBC, 0x30));
    boatFill.setColorAt(0.8, QColor(0xD8, 0x92, 0x1A));
    boatFill.setColorAt(1.0, QColor(0x9C, 0x5C, 0x06));
    painter.fillPath(boat, boatFill);
    // A second pass over the same outline, light at the top and dark at the bottom, adds roundness
    // to the left-to-right gold without changing it.
    QLinearGradient boatShade(0, 0, 0, 0.28 * w);
    boatShade.setColorAt(0, QColor(255, 255, 255, 70));
    boatShade.setColorAt(0.5, QColor(255, 255, 255, 0));
    boatShade.setColorAt(1, QColor(90, 40, 0, 90));
    painter.fillPath(boat, boatShade);
    // Rim highlight.
    QPainterPath rim;
    rim.moveTo(-0.48 * w, -0.11 * w);
    rim.cubicTo(-0.36 * w, -0.01 * w, -0.2 * w, 0.06 * w, 0, 0.06 * w);
    rim.cubicTo(0.2 * w, 0.06 * w, 0.36 * w, -0.01 * w, 0.48 * w, -0.11 * w);
    painter.strokePath(rim, QPen(QColor(255, 250, 215, 200), 0.018 * w, Qt::SolidLine, Qt::RoundCap));
    painter.strokePath(boat, QPen(QColor(0x8A, 0x4E, 0x04, 160), 0.01 * w));
    // A sparkle on the dome.
    DrawSparkle(painter, QPointF(-0.1 * w, -0.15 * w), 0.07 * w, QColor(255, 250, 220));
    painter.restore();
}

void DrawCoin(QPainter& painter, QPointF c, double r)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // The gradient's centre is moved up and to the left, so the light seems to fall from there.
    // Its radius of 1.4 r makes the lower right edge the darkest.
    QRadialGradient body(c + QPointF(-0.3 * r, -0.35 * r), 1.4 * r);
    body.setColorAt(0, QColor(0xFF, 0xF3, 0xB8));
    body.setColorAt(0.45, QColor(0xF5, 0xC4, 0x3A));
    body.setColorAt(1, QColor(0xA8, 0x66, 0x08));
    painter.setBrush(body);
    painter.drawEllipse(c, r, r);
    // The brush is cleared so that the two rings are outlines only; otherwise they would paint
    // over the shaded body.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x9A, 0x5C, 0x06, 200), r * 0.06));
    painter.drawEllipse(c, r * 0.82, r * 0.82);
    painter.setPen(QPen(QColor(255, 248, 210, 160), r * 0.04));
    painter.drawEllipse(c, r * 0.9, r * 0.9);
    const double h = r * 0.26;
    QRectF hole(c.x() - h, c.y() - h, 2 * h, 2 * h);
    painter.setPen(QPen(QColor(0x9A, 0x5C, 0x06), r * 0.07));
    // The hole is a filled dark red square rather than an opening, so the backdrop does not show
    // through it.
    painter.setBrush(QColor(0x7A, 0x08, 0x06));
    painter.drawRect(hole);
    painter.restore();
}

void DrawPeony(QPainter& painter, QPointF c, double radius, const QColor& petal, double turnDegrees)
{
    painter.save();
    painter.translate(c);
    painter.rotate(turnDegrees);
    const int layers = 4;
    // Four rings go from the largest to the smallest, so inner petals lie over outer ones. The two
    // tables belong together and need one entry for each layer.
    const int counts[layers] = {9, 8, 7, 5};
    const double scales[layers] = {1.0, 0.8, 0.6, 0.38};
    for (int layer = 0; layer < layers; ++layer) {
        const double L = radius * scales[layer];
        const double W = L * (layer == 3 ? 0.55 : 0.42);
        QPainterPath shape;
        // One petal pointing straight up from the flower's centre. Its left and right halves
        // mirror each other, and every petal of the ring reuses it.
        shape.moveTo(0, 0);
        shape.cubicTo(-W * 0.9, -L * 0.2, -W * 1.15, -L * 0.72, -W * 0.62, -L * 0.95);
        shape.quadTo(-W * 0.32, -L * 1.07, -W * 0.12, -L * 0.94);
        shape.quadTo(0, -L * 1.04, W * 0.12, -L * 0.94);
        shape.quadTo(W * 0.32, -L * 1.07, W * 0.62, -L * 0.95);
        shape.cubicTo(W * 1.15, -L * 0.72, W * 0.9, -L * 0.2, 0, 0);
        QRadialGradient fill(QPointF(0, 0), L * 1.02);
        fill.setColorAt(0, petal.darker(190));
        fill.setColorAt(0.45, petal.darker(115));
        fill.setColorAt(0.8, petal);
        fill.setColorAt(1, petal.lighter(150));
        const int n = counts[layer];
        for (int i = 0; i < n; ++i) {
            painter.save();
            // Petals are spaced evenly, and each ring starts 17 degrees further round. The second
            // ring has eight petals 45 degrees apart, starting at 17, so its petals do not all sit
            // on those below. The save and restore around each petal keep the turns from adding
            // up.
            painter.rotate(360.0 * i / n + layer * 17.0);
            painter.fillPath(shape, fill);
            // Line widths follow the flower's size but stop at a lower limit, so small flowers
            // keep visible edges.
            painter.strokePath(shape, QPen(petal.darker(160), std::max(0.6, radius * 0.008)));
            // A vein down the petal.
            painter.setPen(QPen(QColor(255, 255, 255, 50), std::max(0.5, radius * 0.01)));
            painter.drawLine(QPointF(0, -L * 0.25), QPointF(0, -L * 0.8));
            painter.restore();
        }
    }
    // Stamens.
    QRadialGradient heart(QPointF(0, 0), radius * 0.2);
    heart.setColorAt(0, QColor(0xFF, 0xF0, 0x90));
    heart.setColorAt(1, QColor(0xE8, 0xA0, 0x10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(heart);
    painter.drawEllipse(QPointF(0, 0), radius * 0.14, radius * 0.14);
    painter.setBrush(QColor(0xFF, 0xF6, 0xB0));
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * kPi / 14;
        painter.drawEllipse(QPointF(std::cos(a) * radius * 0.15, std::sin(a) * radius * 0.15), radius * 0.025,
                            radius * 0.025);
    }
    painter.restore();
}

void DrawLeaf(QPainter& painter, QPointF base, double length, double angleDegrees, const QColor& color)
{
    painter.save();
    painter.translate(base);
    painter.rotate(angleDegrees);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    // The leaf is drawn lying to the right, so an angle of 0 points right and -90 straight up. The
    // curve bulges to about 0.19 of the length on each side, less than its control points suggest.
    leaf.cubicTo(length * 0.3, -length * 0.28, length * 0.75, -length * 0.22, length, 0);
    leaf.cubicTo(length * 0.75, length * 0.22, length * 0.3, length * 0.28, 0, 0);
    QLinearGradient fill(0, -length * 0.25, 0, length * 0.25);
    fill.setColorAt(0, color.lighter(140));
    fill.setColorAt(1, color.darker(150));
    painter.fillPath(leaf, fill);
    painter.setPen(QPen(color.lighter(170), std::max(0.6, length * 0.02)));
    painter.drawLine(QPointF(0, 0), QPointF(length * 0.92, 0));
    painter.restore();
}

void DrawLantern(QPainter& painter, QPointF top, double w, const QString& character, bool withString)
{
    painter.save();
    painter.translate(top);
    // Without a string the length is zero and the cap starts right at `top`. For a width of 100
    // the body then runs from y = 10 to 92 and the tassel ends at 150; with a string everything is
    // 35 lower.
    const double stringLength = withString ? w * 0.35 : 0;
    const double capH = w * 0.1;
    const double bodyH = w * 0.82;
    const double bodyTop = stringLength + capH;
    const QPointF bodyCenter(0, bodyTop + bodyH / 2);
    if (withString) {
        painter.setPen(QPen(QColor(0xF2, 0xC0, 0x40), std::max(1.0, w * 0.02)));
        painter.drawLine(QPointF(0, 0), QPointF(0, stringLength));
    }
    // Glow.
    QRadialGradient glow(bodyCenter, w * 0.7);
    glow.setColorAt(0, QColor(255, 170, 60, 130));
    glow.setColorAt(0.6, QColor(255, 150, 50, 60));
    glow.setColorAt(1, QColor(255, 120, 40, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(bodyCenter, w * 0.7, w * 0.7);
    // Caps.
    QRectF topCap(-w * 0.24, stringLength, w * 0.48, capH + w * 0.02);
    painter.setBrush(GoldLinear(topCap.topLeft(), topCap.topRight()));
    painter.drawRoundedRect(topCap, w * 0.02, w * 0.02);
    QRectF bottomCap(-w * 0.24, bodyTop + bodyH - w * 0.02, w * 0.48, capH);
    painter.setBrush(GoldLinear(bottomCap.topLeft(), bottomCap.topRight()));
    painter.drawRoundedRect(bottomCap, w * 0.02, w * 0.02);
    // Body.
    QRadialGradient body(bodyCenter + QPointF(-w * 0.12, -bodyH * 0.15), w * 0.62);
    body.setColorAt(0, QColor(0xFF, 0x8A, 0x4A));
    body.setColorAt(0.4, QColor(0xF0, 0x2A, 0x12));
    body.setColorAt(1, QColor(0x9A, 0x06, 0x04));
    painter.setBrush(body);
    const QRectF bodyRect(-w / 2, bodyTop, w, bodyH);
    painter.drawEllipse(bodyRect);
    // Ribs.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x80, 0x04, 0x02, 120), std::max(0.8, w * 0.012)));
    // The ribs are ellipses of the body's full height but smaller width, so they meet at the top
    // and bottom like the hoops of a paper lantern.
    for (double f : {0.25, 0.55, 0.82})
        painter.drawEllipse(QRectF(-w / 2 * f, bodyTop, w * f, bodyH));
    // Gold bands along the top and bottom of the body.
    painter.setPen(QPen(QColor(0xF5, 0xC8, 0x50, 220), std::max(1.0, w * 0.02)));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right. From 200 to
    // 340 degrees is the lower side of the ellipse; the bottom band uses 20 to 160, the upper
    // side, so both bands curve towards the middle of the body.
    painter.drawArc(QRectF(-w * 0.36, bodyTop - bodyH * 0.02, w * 0.72, bodyH * 0.2), 200 * 16, 140 * 16);
    painter.drawArc(QRectF(-w * 0.36, bodyTop + bodyH * 0.82, w * 0.72, bodyH * 0.2), 20 * 16, 140 * 16);
    if (!character.isEmpty()) {
        TextStyle style;
        style.fill = QBrush(QColor(0xFF, 0xE0, 0x6A));
        style.outline = QColor(0x8A, 0x10, 0x04);
        style.outlineWidth = w * 0.05;
        DrawTextPath(painter, TextPath(character, CjkFont(w * 0.42), bodyCenter), style);
    }
    // Tassel.
    const double tasselTop = bodyTop + bodyH - w * 0.02 + capH;
    painter.setPen(QPen(QColor(0xF5, 0xC0, 0x3A), std::max(1.0, w * 0.03)));
    painter.drawLine(QPointF(0, tasselTop), QPointF(0, tasselTop + w * 0.12));
    painter.setBrush(QColor(0xF5, 0xC0, 0x3A));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(0, tasselTop + w * 0.13), w * 0.045, w * 0.045);
    for (int i = -4; i <= 4; ++i) {
        // For negative odd numbers `i % 2` is -1, which still counts as true, so the two reds
        // alternate on both sides of the middle strand.
        painter.setPen(QPen(i % 2 ? QColor(0xE0, 0x20, 0x10) : QColor(0xFF, 0x40, 0x20), std::max(0.8, w * 0.02)));
        painter.drawLine(QPointF(i * w * 0.012, tasselTop + w * 0.16), QPointF(i * w * 0.025, tasselTop + w * 0.5));
    }
    painter.restore();
}

void DrawFirecrackers(QPainter& painter, QPointF top, int count, double size)
{
    painter.save();
    painter.translate(top);
    const double pitch = size * 0.42;
    painter.setPen(QPen(QColor(0x8A, 0x10, 0x08), std::max(1.0, size * 0.05)));
    // The string is slightly longer than the crackers need. For 14 of size 46 the pitch is 19.32,
    // the string ends at 289.8 and the last cracker is tied at about 274.
    painter.drawLine(QPointF(0, 0), QPointF(0, pitch * (count + 1)));
    // Knot on top.
    QPainterPath knot;
    const double k = size * 0.3;
    knot.moveTo(0, -k);
    knot.lineTo(k, 0);
    knot.lineTo(0, k);
    knot.lineTo(-k, 0);
    knot.closeSubpath();
    painter.fillPath(knot, QColor(0xD8, 0x16, 0x0C));
    painter.strokePath(knot, QPen(QColor(0xF5, 0xC0, 0x3A), std::max(1.0, size * 0.05)));
    for (int i = 0; i < count; ++i) {
        const double y = pitch * (i + 1.2);
        const bool left = i % 2 == 0;
        painter.save();
        painter.translate(0, y);
        // Each cracker has its inner end on the string and lies to the left or the right of it.
        // Opposite turns of 35 degrees lift the outer ends on both sides.
        painter.rotate(left ? 35 : -35);
        const double len = size * 0.95;
        const double thick = size * 0.3;
        const QRectF body(left ? -len : 0, -thick / 2, len, thick);
        QLinearGradient fill(0, -thick / 2, 0, thick / 2);
        fill.setColorAt(0, QColor(0xB0, 0x08, 0x04));
        fill.setColorAt(0.3, QColor(0xFF, 0x5A, 0x3A));
        fill.setColorAt(0.6, QColor(0xE8, 0x1A, 0x0C));
        fill.setColorAt(1, QColor(0x88, 0x04, 0x02));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(body);
        QLinearGradient band(0, -thick / 2, 0, thick / 2);
        band.setColorAt(0, QColor(0xB0, 0x74, 0x10));
        band.setColorAt(0.35, QColor(0xFF, 0xE8, 0x90));
        band.setColorAt(1, QColor(0x9A, 0x60, 0x08));
        painter.setBrush(band);
        const double bw = len * 0.1;
        painter.drawRect(QRectF(body.left(), body.top(), bw, thick));
        painter.drawRect(QRectF(body.right() - bw, body.top(), bw, thick));
        painter.drawRect(QRectF(body.center().x() - bw * 0.4, body.top(), bw * 0.8, thick));
        painter.restore();
    }
    painter.restore();
}

void DrawCloud(QPainter& painter, QPointF c, double s, const QColor& color)
{
    painter.save();
    painter.translate(c);
    // The silhouette: lobes over a rounded base.
    struct Lobe {
        double x, y, r;
    };
    const Lobe lobes[] = {{-0.52, 0.06, 0.26}, {-0.16, -0.14, 0.36}, {0.26, -0.06, 0.3}, {0.58, 0.1, 0.2}};
    QPainterPath shape;
    for (const Lobe& l : lobes) {
        QPainterPath circle;
        circle.addEllipse(QPointF(l.x * s, l.y * s), l.r * s, l.r * s);
        // The lobes are merged into one outline, so the stroke does not show circles crossing
        // inside the cloud and the translucent fill is not doubled where lobes overlap.
        shape = shape.united(circle);
    }
    QPainterPath base;
    base.addRoundedRect(QRectF(-0.8 * s, 0.04 * s, 1.56 * s, 0.26 * s), 0.13 * s, 0.13 * s);
    shape = shape.united(base);
    QColor fillTop = color;
    QColor fillBottom = color;
    // The fill is fainter than the outline and fades downwards: a colour with alpha 60 gives 30 at
    // the top and 10 at the bottom.
    fillTop.setAlpha(color.alpha() / 2);
    fillBottom.setAlpha(color.alpha() / 6);
    QLinearGradient fill(0, -0.5 * s, 0, 0.3 * s);
    fill.setColorAt(0, fillTop);
    fill.setColorAt(1, fillBottom);
    painter.fillPath(shape, fill);
    const double line = std::max(1.0, s * 0.035);
    painter.strokePath(shape, QPen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A curl in each lobe: a spiral of shrinking half-turns.
    painter.setPen(QPen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const Lobe& l : lobes) {
        QPainterPath curl;
        double r = l.r * s * 0.62;
        QPointF center(l.x * s, l.y * s + l.r * s * 0.08);
        curl.moveTo(center + QPointF(r, 0));
        double angle = 0;
        for (int k = 0; k < 3; ++k) {
            // Each half-turn begins where the last one ended. From radius 10 around 0 it runs from
            // x = 10 to -10; the next radius is 6.2, so its centre moves to -3.8 and its arc
            // starts at -10 again. The sine is negated below because arc angles run
            // counterclockwise while y grows downwards.
            curl.arcTo(QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r), angle, 180);
            const double next = r * 0.62;
            // The next half-turn shares the end point: shift its centre.
            const QPointF end =
                center + QPointF(std::cos((angle + 180) * kPi / 180) * r, -std::sin((angle + 180) * kPi / 180) * r);
            center =
                end - QPointF(std::cos((angle + 180) * kPi / 180) * next, -std::sin((angle + 180) * kPi / 180) * next);
            r = next;
            angle += 180;
        }
        painter.drawPath(curl);
    }
    painter.restore();
}

void DrawFirework(QPainter& painter, QPointF c, double radius, const QColor& color, int rays)
{
    painter.save();
    for (int i = 0; i < rays; ++i) {
        // The small constant turns the whole burst, so no first ray points exactly to the right.
        // With zero rays the loop is skipped and only the central sparkle is drawn.
        const double a = 2 * kPi * i / rays + 0.13;
        const double inner = radius * 0.25;
        const QPointF from(c.x() + std::cos(a) * inner, c.y() + std::sin(a) * inner);
        const QPointF to(c.x() + std::cos(a) * radius, c.y() + std::sin(a) * radius);
        QLinearGradient g(from, to);
        QColor clear = color;
        clear.setAlpha(0);
        // Each ray is clear at its inner end, a quarter of the radius from the centre, and reaches
        // full colour at its tip.
        g.setColorAt(0, clear);
        g.setColorAt(1, color);
        painter.setPen(QPen(QBrush(g), std::max(1.0, radius * 0.025), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color.lighter(130));
        painter.drawEllipse(to, radius * 0.03, radius * 0.03);
        // A second, shorter ring of dots.
        const QPointF mid(c.x() + std::cos(a + kPi / rays) * radius * 0.62,
                          c.y() + std::sin(a + kPi / rays) * radius * 0.62);
        // These dots sit halfway between two rays: with 20 rays, 18 degrees apart, they are 9
        // degrees off. Their alpha is fixed at 180 and does not follow the colour's own.
        QColor dot = color;
        dot.setAlpha(180);
        painter.setBrush(dot);
        painter.drawEllipse(mid, radius * 0.018, radius * 0.018);
    }
    DrawSparkle(painter, c, radius * 0.15, color);
    painter.restore();
}

void DrawLattice(QPainter& painter, const QRectF& rect, double step, const QColor& color)
{
    painter.save();
    // The loops run up to one step past the right and bottom edges so that the pattern has no bare
    // margin; the clip cuts off the surplus. `step` must be above zero, or the loops would not
    // end.
    painter.setClipRect(rect);
    painter.setPen(QPen(color, std::max(1.0, step * 0.025)));
    painter.setBrush(Qt::NoBrush);
    const double h = step * 0.22;
    for (double y = rect.top(); y < rect.bottom() + step; y += step) {
        for (double x = rect.left(); x < rect.right() + step; x += step) {
            // Every second row is shifted by half a step. The row number is worked back from y by
            // rounding, because repeated addition may leave a value such as 2.9999 that truncation
            // would turn into the wrong row.
            const bool odd = static_cast<int>(std::lround((y - rect.top()) / step)) % 2 == 1;
            const QPointF c(x + (odd ? step / 2 : 0), y);
            QPolygonF diamond;
            diamond << QPointF(c.x(), c.y() - h) << QPointF(c.x() + h, c.y()) << QPointF(c.x(), c.y() + h)
                    << QPointF(c.x() - h, c.y());
            painter.drawPolygon(diamond);
            painter.drawEllipse(c, h * 0.3, h * 0.3);
        }
    }
    painter.restore();
}

void Scatter(QPainter& painter, const QRectF& rect, int count, unsigned seed, double maxSize)
{
    // The same seed repeats the same pattern. The angle is drawn only for paper strips, so a
    // change to the kinds below also shifts the positions of all later pieces.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(rect.left(), rect.right());
    std::uniform_real_distribution<double> uy(rect.top(), rect.bottom());
    std::uniform_real_distribution<double> us(0.25, 1.0);
    std::uniform_real_distribution<double> ua(0, 180);
    std::uniform_int_distribution<int> kind(0, 9);
    const QColor golds[] = {QColor(0xFF, 0xE0, 0x70), QColor(0xFF, 0xF4, 0xC0), QColor(0xF5, 0xB8, 0x30)};
    painter.save();
    for (int i = 0; i < count; ++i) {
        const QPointF p(ux(rng), uy(rng));
        const double s = maxSize * us(rng);
        // Ten equally likely values decide the kind: 0 to 3 a sparkle, 4 to 6 a dot, 7 to 9 a
        // turned strip, which makes about 40, 30 and 30 percent.
        const int k = kind(rng);
        const QColor color = golds[static_cast<size_t>(i % 3)];
        if (k < 4) {
            DrawSparkle(painter, p, s, color);
        } else if (k < 7) {
            painter.setPen(Qt::NoPen);
            QColor dot = color;
            dot.setAlpha(200);
            painter.setBrush(dot);
            painter.drawEllipse(p, s * 0.18, s * 0.18);
        } else {
            painter.save();
            painter.translate(p);
            painter.rotate(ua(rng));
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawRect(QRectF(-s * 0.25, -s * 0.1, s * 0.5, s * 0.2));
            painter.restore();
        }
    }
    painter.restore();
}

QImage ToIndexed8(const QImage& source, bool dither)
{
    // The work is done on opaque colour, so the result carries no transparency. A picture with at
    // most 256 colours keeps them exactly and ignores `dither`; others get a palette fitted to
    // them.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();

    // Exact palette when the picture has few colours.
    {
        QList<QRgb> colors;
        QHash<QRgb, int> index;
        bool few = true;
        for (int y = 0; y < h && few; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = row[x] | 0xFF000000u;
                if (!index.contains(c)) {
                    // The 257th different colour ends the attempt. The break leaves the row and
                    // `few` stops the outer loop, so a rich picture is not scanned to the end.
                    if (colors.size() == 256) {
                        few = false;
                        break;
                    }
                    index.insert(c, static_cast<int>(colors.size()));
                    colors.append(c);
                }
            }
        }
        if (few) {
            QImage out(w, h, QImage::Format_Indexed8);
            while (colors.size() < 256) // a full table: Qt writes 4-bit BMPs for 16 colours or fewer
                colors.append(qRgb(0, 0, 0));
            out.setColorTable(colors);
            for (int y = 0; y < h; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                uchar* dst = out.scanLine(y);
                for (int x = 0; x < w; ++x)
                    dst[x] = static_cast<uchar>(index.value(row[x] | 0xFF000000u));
            }
            return out;
        }
    }

    // Median cut over a 5-bit-per-channel histogram.
    constexpr int kBins = 32 * 32 * 32;
    // Counts pixels by the top five bits of each channel. Red 200, green 100 and blue 50 become
    // 25, 12 and 6, which gives bin 25600 + 384 + 6 = 25990.
    std::vector<int> count(kBins, 0);
    auto bin = [](int r, int g, int b) { return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); };
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            ++count[static_cast<size_t>(bin(qRed(row[x]), qGreen(row[x]), qBlue(row[x])))];
    }
    struct Box {
        std::vector<int> bins;
        long long weight = 0;
    };
    auto channel = [](int b, int c) { return c == 0 ? (b >> 10) & 31 : c == 1 ? (b >> 5) & 31 : b & 31; };
    std::vector<Box> boxes(1);
    for (int b = 0; b < kBins; ++b)
        if (count[static_cast<size_t>(b)] > 0) {
            // Only bins that occur are put into the first box, so each box has a weight above zero
            // and no palette entry is spent on absent colours.
            boxes[0].bins.push_back(b);
            boxes[0].weight += count[static_cast<size_t>(b)];
        }
    while (boxes.size() < 256) {
        // Split the box with the largest weighted extent.
        int best = -1;
        double bestScore = 0;
        int bestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // A box with one bin cannot be divided. When only such boxes are left, `best` stays -1
            // and the palette ends up with fewer than 256 colours.
            if (boxes[i].bins.size() < 2)
                continue;
            for (int c = 0; c < 3; ++c) {
                int lo = 31, hi = 0;
                for (int b : boxes[i].bins) {
                    lo = std::min(lo, channel(b, c));
                    hi = std::max(hi, channel(b, c));
                }
                // Wide boxes and crowded boxes both score high, but crowding counts only by its
                // square root. An extent of 4 with 10000 pixels scores 400 and beats an extent of
                // 10 with 400 pixels, which scores 200.
                const double score = static_cast<double>(hi - lo) * std::sqrt(static_cast<double>(boxes[i].weight));
                if (score > bestScore) {
                    bestScore = score;
                    best = static_cast<int>(i);
                    bestChannel = c;
                }
            }
        }
        if (best < 0)
            break;
        Box& box = boxes[static_cast<size_t>(best)];
        std::sort(box.bins.begin(), box.bins.end(),
                  [&](int a, int b) { return channel(a, bestChannel) < channel(b, bestChannel); });
        long long half = 0;
        size_t cut = 0;
        // Moves the cut along the sorted bins until half of the pixels lie below it. For counts 5,
        // 1, 1, 1 the total is 8 and the first bin already passes half, so the cut is 1. The size
        // limit leaves at least one bin for the upper part.
        while (cut < box.bins.size() - 1 && half * 2 < box.weight) {
            half += count[static_cast<size_t>(box.bins[cut])];
            ++cut;
        }
        cut = std::clamp<size_t>(cut, 1, box.bins.size() - 1);
        Box upper;
        upper.bins.assign(box.bins.begin() + static_cast<std::ptrdiff_t>(cut), box.bins.end());
        box.bins.resize(cut);
        box.weight = 0;
        for (int b : box.bins)
            box.weight += count[static_cast<size_t>(b)];
        for (int b : upper.bins)
            upper.weight += count[static_cast<size_t>(b)];
        // This must stay the last step of the split: adding to the vector may move its contents,
        // after which the reference `box` is no longer valid.
        boxes.push_back(std::move(upper));
    }
    QList<QRgb> palette;
    for (const Box& box : boxes) {
        double r = 0, g = 0, b = 0;
        for (int c : box.bins) {
            const double n = count[static_cast<size_t>(c)];
            // Each bin stands for its middle value, so 25 becomes 25 * 8 + 4 = 204, and counts by
            // its number of pixels. The palette colour is thus the average of the box.
            r += n * (channel(c, 0) * 8 + 4);
            g += n * (channel(c, 1) * 8 + 4);
            b += n * (channel(c, 2) * 8 + 4);
        }
        const double n = static_cast<double>(std::max<long long>(1, box.weight));
        palette.append(qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)));
    }
    // Nearest palette entry for every bin.
    std::vector<uchar> nearest(kBins);
    // All 32768 bins get an answer, including those absent from the picture, because dithering can
    // push a pixel to a colour that did not occur. Each pixel then costs just one lookup.
    for (int b = 0; b < kBins; ++b) {
        const int r = channel(b, 0) * 8 + 4, g = channel(b, 1) * 8 + 4, bl = channel(b, 2) * 8 + 4;
        int bestIndex = 0;
        int bestDistance = 1 << 30;
        for (qsizetype i = 0; i < palette.size(); ++i) {
            const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - bl;
            // The squared differences are weighted, green most and blue least, so an error in
            // green is avoided first. On a tie the earlier entry stays.
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) {
                bestDistance = d;
                bestIndex = static_cast<int>(i);
            }
        }
        nearest[static_cast<size_t>(b)] = static_cast<uchar>(bestIndex);
    }
    QImage out(w, h, QImage::Format_Indexed8);
    // The padded table is a copy, so the black filler entries are never candidates in the search
    // above.
    QList<QRgb> table = palette;
    while (table.size() < 256)
        table.append(qRgb(0, 0, 0));
    out.setColorTable(table);
    // Errors for the current and the next row, with a spare cell at each end. Pixel x uses cell x
    // + 1, so the first and last pixels can pass errors sideways without bounds checks.
    std::vector<std::array<float, 3>> err(static_cast<size_t>(w + 2)), next(static_cast<size_t>(w + 2));
    for (int y = 0; y < h; ++y) {
        // After the swap `next` still holds the errors of the row just finished, and they must be
        // cleared before new ones are added.
        std::fill(next.begin(), next.end(), std::array<float, 3>{0, 0, 0});
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const auto& e = err[static_cast<size_t>(x + 1)];
            const int r = std::clamp(static_cast<int>(std::lround(qRed(row[x]) + (dither ? e[0] : 0))), 0, 255);
            const int g = std::clamp(static_cast<int>(std::lround(qGreen(row[x]) + (dither ? e[1] : 0))), 0, 255);
            const int b = std::clamp(static_cast<int>(std::lround(qBlue(row[x]) + (dither ? e[2] : 0))), 0, 255);
            const uchar idx = nearest[static_cast<size_t>(bin(r, g, b))];
            dst[x] = idx;
            if (!dither)
                continue;
            const QRgb p = palette[idx];
            // The error is measured from the clamped value, so an amount cut off at 0 or 255 is
            // dropped and does not build up along the row.
            const float d[3] = {static_cast<float>(r - qRed(p)), static_cast<float>(g - qGreen(p)),
                                static_cast<float>(b - qBlue(p))};
            for (int c = 0; c < 3; ++c) {
                // Floyd-Steinberg weights: 7 parts to the right, then 3, 5 and 1 to the row below,
                // 16 in all. An error of 10 is shared out as 4.375, 1.875, 3.125 and 0.625.
                err[static_cast<size_t>(x + 2)][static_cast<size_t>(c)] += d[c] * 7 / 16;
                next[static_cast<size_t>(x)][static_cast<size_t>(c)] += d[c] * 3 / 16;
                next[static_cast<size_t>(x + 1)][static_cast<size_t>(c)] += d[c] * 5 / 16;
                next[static_cast<size_t>(x + 2)][static_cast<size_t>(c)] += d[c] * 1 / 16;
            }
        }
        std::swap(err, next);
    }
    return out;
}

void Save(const QImage& image, const QString& path, const char* format, int quality)
{
    // Creates missing folders first, since saving an image does not create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage out = image;
    // The format names are compared exactly, in upper case. JPEG stores no alpha, so the image is
    // made opaque; PNG gets plain instead of premultiplied alpha. Other formats are written as
    // they come, which keeps an indexed image indexed.
    if (qstrcmp(format, "JPG") == 0)
        out = image.convertToFormat(QImage::Format_RGB32);
    else if (qstrcmp(format, "PNG") == 0 && image.format() == QImage::Format_ARGB32_Premultiplied)
        out = image.convertToFormat(QImage::Format_ARGB32);
    // A failed write ends the whole program with code 1, so callers get no result to check.
    if (!out.save(path, format, quality)) {
        std::fprintf(stderr, "xl_artgen: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

} // namespace art

namespace art {

void DrawStar(QPainter& painter, QPointF c, double r, const QBrush& fill, double turnDegrees)
{
    QPainterPath star;
    // Ten corners 36 degrees apart alternate between the full radius and 0.45 of it, which makes
    // five points. The first is a tip pointing straight up, before `turnDegrees` is added.
    for (int i = 0; i < 10; ++i) {
        const double a = (-90.0 + turnDegrees + i * 36.0) * kPi / 180.0;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        const QPointF p(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.closeSubpath();
    painter.fillPath(star, fill);
}

void DrawGiftBox(QPainter& painter, QPointF c, double s, const QColor& box, const QColor& ribbon)
{
    painter.save();
    painter.translate(c);
    painter.setPen(Qt::NoPen);
    QPainterPath shadowShape;
    shadowShape.addRoundedRect(QRectF(-0.42 * s, -0.12 * s, 0.84 * s, 0.56 * s), 0.04 * s, 0.04 * s);
    DrawSoftShadow(painter, shadowShape, QColor(60, 10, 0, 120), QPointF(0.03 * s, 0.04 * s), 0.04 * s);
    // Body and lid.
    const QRectF body(-0.38 * s, -0.08 * s, 0.76 * s, 0.5 * s);
    QLinearGradient bodyFill(body.topLeft(), body.topRight());
    bodyFill.setColorAt(0, box.lighter(125));
    bodyFill.setColorAt(0.55, box);
    bodyFill.setColorAt(1, box.darker(150));
    painter.setBrush(bodyFill);
    painter.drawRect(body);
    const QRectF lid(-0.44 * s, -0.2 * s, 0.88 * s, 0.14 * s);
    QLinearGradient lidFill(lid.topLeft(), lid.bottomLeft());
    lidFill.setColorAt(0, box.lighter(140));
    lidFill.setColorAt(1, box.darker(120));
    painter.setBrush(lidFill);
    painter.drawRoundedRect(lid, 0.02 * s, 0.02 * s);
    // Ribbon.
    QLinearGradient band(-0.06 * s, 0, 0.06 * s, 0);
    band.setColorAt(0, ribbon.darker(130));
    band.setColorAt(0.4, ribbon.lighter(140));
    band.setColorAt(1, ribbon.darker(140));
    painter.setBrush(band);
    // The upright ribbon runs from the top of the lid to the bottom of the body, so it has to
    // follow both. The bow is then drawn over its upper end.
    painter.drawRect(QRectF(-0.06 * s, lid.top(), 0.12 * s, body.bottom() - lid.top()));
    painter.setBrush(ribbon);
    painter.drawRect(QRectF(body.left(), 0.1 * s, body.width(), 0.08 * s));
    // Bow.
    for (int side : {-1, 1}) {
        // One loop is described with `side` as its sign, so -1 and 1 give mirrored halves. Both
        // start and end at (0, -0.2 s), where the knot drawn last covers the joint.
        QPainterPath loop;
        loop.moveTo(0, -0.2 * s);
        loop.cubicTo(side * 0.1 * s, -0.42 * s, side * 0.34 * s, -0.38 * s, side * 0.22 * s, -0.22 * s);
        loop.cubicTo(side * 0.16 * s, -0.18 * s, side * 0.06 * s, -0.19 * s, 0, -0.2 * s);
        QLinearGradient loopFill(0, -0.42 * s, 0, -0.18 * s);
        loopFill.setColorAt(0, ribbon.lighter(150));
        loopFill.setColorAt(1, ribbon.darker(130));
        painter.fillPath(loop, loopFill);
        painter.strokePath(loop, QPen(ribbon.darker(160), std::max(0.5, 0.01 * s)));
    }
    painter.setBrush(ribbon.lighter(120));
    painter.drawEllipse(QPointF(0, -0.21 * s), 0.055 * s, 0.045 * s);
    painter.restore();
}

} // namespace art
