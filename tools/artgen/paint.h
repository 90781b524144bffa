#pragma once
// Painting helpers shared by the picture generators of tools/artgen: fonts,
// gold and red brushes, outlined text, soft shadows, festive ornaments and
// the 8-bit palette conversion used by the BMP pictures.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <random>

namespace art {

constexpr double kPi = 3.14159265358979323846;

// Festive palette.
inline const QColor kRed{0xE8, 0x1D, 0x0F};
inline const QColor kDeepRed{0x9E, 0x0A, 0x07};
inline const QColor kDarkRed{0x6A, 0x05, 0x04};
inline const QColor kGold{0xF5, 0xC2, 0x3B};
inline const QColor kLightGold{0xFF, 0xEE, 0xA6};
inline const QColor kDarkGold{0xA8, 0x6A, 0x0C};
inline const QColor kYellow{0xFF, 0xD8, 0x3A};
inline const QColor kCream{0xFF, 0xF6, 0xDC};

// Pictures painted on this thread are made this many times as large (the
// large sources for big screens); their painting code keeps its coordinates.
void SetPictureScale(double scale);
double PictureScale();

// A transparent ARGB32 premultiplied picture (times the picture scale).
QImage NewImage(int width, int height, const QColor& fill = Qt::transparent);
// Opens a painter with antialiasing and smooth scaling, scaled by the picture
// scale.
void Prepare(QPainter& painter);

// The CJK font ("WenQuanYi Micro Hei") at a pixel size.
QFont CjkFont(double pixelSize, bool bold = true);

// Path of a text whose ink box is centred on `center`.
QPainterPath TextPath(const QString& text, const QFont& font, QPointF center);
// Characters stacked top to bottom, the column centred on `center`.
QPainterPath VerticalTextPath(const QString& text, const QFont& font, QPointF center, double spacing = 1.0);
// Characters laid along a circle of `radius` around `center`, centred on the
// angle `midDegrees` (0 = right, 90 = down); `lowerArc` turns each character
// so it reads upright on the lower half of the circle.
QPainterPath ArcTextPath(const QString& text, const QFont& font, QPointF center, double radius, double midDegrees,
                         double stepDegrees, bool lowerArc);

struct TextStyle {
    QBrush fill = QBrush(Qt::white);
    QColor outline = Qt::transparent; // drawn under the fill, `outlineWidth` wide
    double outlineWidth = 0;
    QColor shadow = Qt::transparent; // offset copy under everything
    QPointF shadowOffset{0, 0};
    double shadowBlur = 0; // in pixels; 0 is a hard shadow
    double emboldening = 0; // a stroke of the fill colour around the glyphs
};
// Draws a text path with an optional soft shadow, outline and emboldening.
void DrawTextPath(QPainter& painter, const QPainterPath& path, const TextStyle& style);

// Gold brushes: a metallic band running from `a` to `b`.
QLinearGradient GoldLinear(QPointF a, QPointF b);
// A bevelled gold ring between two radii.
QRadialGradient GoldRing(QPointF center, double inner, double outer);

// A radial gradient from `stops` (position, colour) made of `bands` flat
// rings: the big pictures compress far better than with a smooth gradient,
// and the steps are too small to see.
QRadialGradient SteppedRadial(QPointF center, double radius, const QList<QPair<double, QColor>>& stops, int bands);

// Blurs a picture (all four channels) with three passes of a box blur.
void Blur(QImage& image, int radius);
// A soft shadow of `path` painted with `color`, offset and blurred.
void DrawSoftShadow(QPainter& painter, const QPainterPath& path, const QColor& color, QPointF offset, double blur);
// A soft glow of `color` along the outline of `path` (its inside stays clear).
void DrawGlow(QPainter& painter, const QPainterPath& path, const QColor& color, double width);

// Ornaments.
void DrawSparkle(QPainter& painter, QPointF center, double radius, const QColor& color);
void DrawIngot(QPainter& painter, QPointF center, double width); // gold 元宝
void DrawCoin(QPainter& painter, QPointF center, double radius); // gold cash coin
void DrawGiftBox(QPainter& painter, QPointF center, double size, const QColor& box, const QColor& ribbon);
void DrawStar(QPainter& painter, QPointF center, double radius, const QBrush& fill, double turnDegrees = 0);
void DrawPeony(QPainter& painter, QPointF center, double radius, const QColor& petal, double turnDegrees);
void DrawLeaf(QPainter& painter, QPointF base, double length, double angleDegrees, const QColor& color);
void DrawLantern(QPainter& painter, QPointF top, double width, const QString& character, bool withString = true);
void DrawFirecrackers(QPainter& painter, QPointF top, int count, double size);
void DrawCloud(QPainter& painter, QPointF center, double size, const QColor& color); // 祥云 scroll
void DrawFirework(QPainter& painter, QPointF center, double radius, const QColor& color, int rays);
// A faint lattice of auspicious diamonds and dots over a whole rectangle.
void DrawLattice(QPainter& painter, const QRectF& rect, double step, const QColor& color);
// Scatters small gold sparkles and confetti inside `rect` (deterministic).
void Scatter(QPainter& painter, const QRectF& rect, int count, unsigned seed, double maxSize);

// An 8-bit palette picture (median cut, optional Floyd-Steinberg dither) of an opaque picture.
QImage ToIndexed8(const QImage& image, bool dither);

// Saves with a check; aborts the program with a message when it fails.
void Save(const QImage& image, const QString& path, const char* format, int quality = -1);

} // namespace art
