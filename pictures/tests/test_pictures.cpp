// The built-in pictures as a style sheet names them.
#include "pictures/builtin.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QTest>

using namespace xl;

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void sheetPathReadsThePictureWithoutPlugins();
};

// Read by path, as a style sheet reads its url() (the reader for the size,
// an icon to draw), the picture is the built-in one, the large one keeps its
// pixel ratio, and no image format plugin is loaded for it (a ".png" path
// had Qt load all of them, and the SVG library, to find who reads PNG).
void PicturesTest::sheetPathReadsThePictureWithoutPlugins()
{
    const struct {
        const char* name;
        QSize size;
        qreal ratio;
    } pictures[] = {
        {"arrow_down.png", {9, 5}, 1.0}, {"arrow_up_off.png", {9, 5}, 1.0}, {"arrow_down@3x.png", {27, 15}, 3.0}};
    for (const auto& picture : pictures) {
        const QString path = BuiltinSheetPath(picture.name);
        QVERIFY2(path.startsWith(QLatin1String(":/builtin/")), qPrintable(path));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("builtin"));
        QImage read = reader.read();
        QCOMPARE(read.size(), picture.size);
        QCOMPARE(read.devicePixelRatio(), picture.ratio);
        read.setDevicePixelRatio(1.0);
        const QImage original = BuiltinImage(picture.name).convertToFormat(read.format());
        QVERIFY(!original.isNull());
        QCOMPARE(read, original);

        const QIcon icon(path);
        QCOMPARE(icon.availableSizes(), QList<QSize>{picture.size});
        QCOMPARE(icon.pixmap(picture.size, 1.0).toImage().convertToFormat(read.format()), original);
    }
    // The libraries mapped, where the system lists them by their file names
    // (under Wine the file opens too, but names the Linux side's files): no
    // image format plugin among them.
    QFile maps(QStringLiteral("/proc/self/maps"));
    const QByteArray mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    const bool listed = mapped.contains("libQt6Gui");
    if (listed)
        QVERIFY2(!mapped.contains("imageformats"), "an image format plugin was loaded");

    // A name without a picture reads as none (looked for by Qt's own means,
    // which load the plugins: after the look above).
    QCOMPARE(QImageReader(BuiltinSheetPath("no_such_picture.png")).read(), QImage());
    if (!listed)
        QSKIP("this system's list of libraries does not name Qt's: the plugins were not looked for");
}

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
