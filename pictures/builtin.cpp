/*
 * Reads pictures from the program's resources, decodes them and helps to paint them. BuiltinImage
 * and BuiltinImageFor each keep a cache by name, filled through Decode at the first request.
 * BuiltinImageFor turns to BuiltinImage when the scale is not above 1 or no large picture can be
 * had. DrawExposed and ScaledPixels work on whatever picture they are handed and touch neither
 * cache.
 */
#include "pictures/builtin.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QString>

// The pictures are compiled into the library by the build (tools/art.cmake).
static void InitBuiltinResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(builtin);
        return true;
    }();
    (void)done;
}

namespace xl {

namespace {

// Decodes by the format the name's extension says. Left to guess, Qt's
// reader would load every image format plugin to ask each of them first.
QImage Decode(const QByteArray& bytes, const QString& name)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, name.section(QLatin1Char('.'), -1).toLatin1().toLower());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // When the extension does not match the content, the bytes are tried again with the format
    // guessed.
    return image.isNull() ? QImage::fromData(bytes) : image;
}

} // namespace

void UseBuiltinPictures()
{
    InitBuiltinResources();
}

QByteArray BuiltinPicture(const char* name)
{
    InitBuiltinResources();
    QFile file(QStringLiteral(":/builtin/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QImage& BuiltinImage(const char* name)
{
    static QHash<QString, QImage> cache;
    const QString key = QString::fromUtf8(name);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, Decode(BuiltinPicture(name), key));
    return *it;
}

void DrawExposed(QPainter& painter, QPoint at, const QPixmap& pixmap, const QRect& exposed)
{
    const QRectF whole(at, pixmap.deviceIndependentSize());
    const QRectF target = whole & QRectF(exposed);
    if (target.isEmpty())
        return;
    const double dpr = pixmap.devicePixelRatio();
    // The target is in logical units, the source in the pixmap's own pixels: at ratio 3, a part
    // starting 10 units in is read from pixel 30.
    const QRectF source((target.topLeft() - whole.topLeft()) * dpr, target.size() * dpr);
    painter.drawPixmap(target, pixmap, source);
}

QImage ScaledPixels(const QImage& image, QSize pixels, Qt::AspectRatioMode aspect, Qt::TransformationMode mode)
{
    QImage source = image;
    // Set on a copy, so the caller's image keeps its ratio.
    source.setDevicePixelRatio(1.0);
    if (source.isNull() || source.size() == pixels)
        return source;
    return source.scaled(pixels, aspect, mode);
}

const QImage& BuiltinImageFor(const char* name, double pixelScale)
{
    if (pixelScale <= 1.0 + 1e-6)
        return BuiltinImage(name);
    InitBuiltinResources();
    static QHash<QString, QImage> large;
    const QString key = QString::fromUtf8(name);
    auto it = large.find(key);
    if (it == large.end()) {
        const int dot = key.lastIndexOf(QLatin1Char('.'));
        // "wheel_banner.bmp" becomes "wheel_banner", so the large picture may have another format
        // than the small one.
        const QString base = dot < 0 ? key : key.left(dot);
        QImage image;
        for (const char* extension : {".png", ".jpg"}) {
            QFile file(QStringLiteral(":/builtin/") + base + QStringLiteral("@3x") + QString::fromLatin1(extension));
            if (file.open(QIODevice::ReadOnly)) {
                image = Decode(file.readAll(), QString::fromLatin1(extension));
                break;
            }
        }
        if (!image.isNull())
            image.setDevicePixelRatio(3.0);
        // A null image is stored too, so a missing large picture is looked for only once.
        it = large.insert(key, image);
    }
    return it->isNull() ? BuiltinImage(name) : *it;
}

} // namespace xl
