// The image format behind BuiltinSheetPath. A style sheet reads each url()
// it names twice with Qt's image reader (its size, then its icon). Asked
// for a ".png", the reader loads every image format plugin, and the SVG
// library with them, to ask each whether it reads PNG first; a name whose
// suffix a plugin claims goes to that plugin alone. This plugin claims the
// suffix of the style sheet's copies of the pictures, and is compiled into
// the program, so nothing is loaded to read them.
#define QT_STATICPLUGIN

#include "pictures/builtin.h"

#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QtPlugin>

// Made by moc from the plugin's class below.
extern const QStaticPlugin qt_static_plugin_SheetPictureFormat();

namespace xl {

namespace {

constexpr QLatin1StringView kFormat("builtin");

// A copy holds the bytes of the PNG picture it names.
class SheetPictureHandler final : public QImageIOHandler {
public:
    bool canRead() const override
    {
        if (done_ || !device())
            return false;
        setFormat(QByteArray(kFormat.data(), kFormat.size()));
        return device()->peek(8) == QByteArrayLiteral("\x89PNG\r\n\x1a\n");
    }

    bool read(QImage* image) override
    {
        if (done_ || !device())
            return false;
        done_ = true;
        QImageReader png(device(), "png");
        png.setAutoDetectImageFormat(false);
        return png.read(image);
    }

private:
    bool done_ = false;
};

} // namespace

class SheetPictureFormat final : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "sheet_pictures.json")
public:
    Capabilities capabilities(QIODevice*, const QByteArray& format) const override
    {
        return format == kFormat ? CanRead : Capabilities();
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new SheetPictureHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

QString BuiltinSheetPath(const char* name)
{
    static const bool registered = [] {
        qRegisterStaticPluginFunction(qt_static_plugin_SheetPictureFormat());
        UseBuiltinPictures();
        return true;
    }();
    (void)registered;
    const QString picture = QString::fromUtf8(name);
    return QStringLiteral(":/builtin/") + picture.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.') + kFormat;
}

} // namespace xl

#include "sheet_pictures.moc"
