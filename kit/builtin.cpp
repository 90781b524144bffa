/*
 * Loads pictures from the compiled-in resources under :/builtin/ and keeps each decoded image by
 * name, so later requests skip the decoding.
 */
#include "kit/builtin.h"

#include <QFile>
#include <QHash>
#include <QString>

// The pictures are compiled into the library by the build (tools/art.cmake).
static void InitBuiltinResources()
{
    static const bool done = [] {
        // Q_INIT_RESOURCE may not be used inside a namespace, so this function stands outside xl.
        Q_INIT_RESOURCE(builtin);
        return true;
    }();
    (void)done;
}

namespace xl {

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
        it = cache.insert(key, QImage::fromData(BuiltinPicture(name)));
    return *it;
}

} // namespace xl
