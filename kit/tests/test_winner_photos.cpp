// The winners' photos: which file stands for whom, what a file must be to be
// shown, and the reading ahead with one notice per file left out.
#include "kit/winner_photos.h"
#include "support/fakes.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

QList<Person> People()
{
    return {{gbk("张三"), "1001", gbk("销售部")},
            {gbk("李四"), "1002", {}},
            {gbk("张伟"), "1003", gbk("研发部")},
            {gbk("张伟"), "1004", gbk("市场部")},
            {gbk("王五"), {}, {}}};
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A JPEG as a camera held upright writes it: the pixels as the sensor took
// them and an EXIF orientation of 6 (to be turned a quarter clockwise).
QByteArray CameraJpeg(const QImage& image)
{
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08" // TIFF header, big-endian, IFD at 8
                    "\0\x01" // one entry
                    "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" // Orientation, SHORT, 1, 6
                    "\0\0\0\0", // no next IFD
                    6 + 8 + 2 + 12 + 4);
    QByteArray segment("\xFF\xE1");
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xFF)).append(exif);
    QByteArray jpeg = Encoded(image, "jpeg");
    return jpeg.insert(2, segment);
}

// Top half red, bottom half blue, twice as wide as high.
QImage TwoBands()
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A small PNG whose header claims `width` x `height` pixels.
QByteArray ClaimingPng(quint32 width, quint32 height)
{
    QByteArray png = Encoded(QImage(1, 1, QImage::Format_RGB32), "png");
    // The IHDR chunk: length (4), "IHDR" (4), width, height, ..., CRC.
    const int ihdr = int(png.indexOf("IHDR"));
    auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(value >> (24 - 8 * i));
    };
    put(ihdr + 4, width);
    put(ihdr + 8, height);
    put(ihdr + 4 + 13, Crc32(png.mid(ihdr, 4 + 13)));
    return png;
}

} // namespace

class WinnerPhotosTest : public QObject {
    Q_OBJECT
private slots:
    // By 工号, or by a name only one person has; the first of .jpg, .jpeg,
    // .png; letter case aside.
    void whoseFileIsWhose_data()
    {
        QTest::addColumn<QByteArray>("winner");
        QTest::addColumn<QString>("file");
        QTest::newRow("by staff number, .jpg first") << gbk("张三") << QStringLiteral("1001.jpg");
        QTest::newRow("a number drawn is a staff number") << QByteArray("1001") << QStringLiteral("1001.jpg");
        QTest::newRow("by name, any letter case") << gbk("李四") << QStringLiteral("李四.PNG");
        QTest::newRow("a shared name names nobody") << gbk("张伟") << QString();
        QTest::newRow("as the stage names them") << gbk("张伟（市场部）") << QStringLiteral("1004.jpeg");
        QTest::newRow("no staff number's file, shared name") << QByteArray("1003") << QString();
        QTest::newRow("no staff number: by name") << gbk("王五") << QStringLiteral("王五.jpg");
        QTest::newRow("not in the list: by name") << gbk("赵六") << QStringLiteral("赵六.jpg");
        QTest::newRow("nobody's") << gbk("钱七") << QString();
    }

    void whoseFileIsWhose()
    {
        QFETCH(QByteArray, winner);
        QFETCH(QString, file);
        const QStringList listing{QStringLiteral("1001.png"), QStringLiteral("1001.jpg"),   QStringLiteral("李四.PNG"),
                                  QStringLiteral("张伟.jpg"), QStringLiteral("1004.jpeg"),  QStringLiteral("王五.jpg"),
                                  QStringLiteral("赵六.jpg"), QStringLiteral("readme.txt"), QStringLiteral(".jpg")};
        const PhotoBook book(People(), PhotoFilesByName(listing));
        QCOMPARE(book.FileOf(winner), file);
        // The shared name's file is never read; the others are, each once.
        QCOMPARE(book.AllFiles(),
                 (QStringList{QStringLiteral("1001.jpg"), QStringLiteral("1004.jpeg"), QStringLiteral("李四.PNG"),
                              QStringLiteral("王五.jpg"), QStringLiteral("赵六.jpg")}));
    }

    // A photo is turned as its camera says, cut to the centre square and
    // scaled to the card's size.
    void aPhotoIsTurnedCutAndScaled_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QColor>("upperLeft");
        QTest::addColumn<QColor>("lowerLeft");
        QTest::addColumn<QColor>("upperRight");
        // Turned a quarter clockwise, the red top becomes the right side.
        QTest::newRow("JPEG turned by its EXIF")
            << CameraJpeg(TwoBands()) << QColor(Qt::blue) << QColor(Qt::blue) << QColor(Qt::red);
        QTest::newRow("PNG as it is") << Encoded(TwoBands(), "png") << QColor(Qt::red) << QColor(Qt::blue)
                                      << QColor(Qt::red);
    }

    void aPhotoIsTurnedCutAndScaled()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QColor, upperLeft);
        QFETCH(QColor, lowerLeft);
        QFETCH(QColor, upperRight);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("1001.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const PhotoRead read = ReadPhoto(file.fileName(), 64);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.image.size(), QSize(64, 64));
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
        };
        QVERIFY(near(read.image.pixelColor(8, 8), upperLeft));
        QVERIFY(near(read.image.pixelColor(8, 56), lowerLeft));
        QVERIFY(near(read.image.pixelColor(56, 8), upperRight));
    }

    // What is not a photo the card can show is refused before it is
    // decoded, in bounded time: the card goes on without it.
    void aBadFileIsRefusedInTime_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("JPEG cut off") << "cut jpeg" << QStringLiteral("不完整");
        QTest::newRow("PNG cut off") << "cut png" << QStringLiteral("不完整");
        QTest::newRow("a folder named like a photo") << "folder" << QStringLiteral("不是普通文件");
#ifndef Q_OS_WIN
        QTest::newRow("a pipe named like a photo") << "fifo" << QStringLiteral("不是普通文件");
#endif
        QTest::newRow("a 60 MB file") << "large" << QStringLiteral("文件过大");
        QTest::newRow("a small file of 20000 x 20000 pixels") << "bomb" << QStringLiteral("像素过多");
        QTest::newRow("text named .jpg") << "text" << QStringLiteral("不是可读的照片");
        QTest::newRow("gone") << "missing" << QStringLiteral("找不到文件");
    }

    void aBadFileIsRefusedInTime()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("1001.jpg"));
        const QByteArray jpeg = Encoded(TwoBands().scaled(800, 400), "jpeg");
        const QByteArray png = Encoded(TwoBands().scaled(800, 400), "png");
        auto write = [&](const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        if (kind == QLatin1String("cut jpeg"))
            write(jpeg.left(jpeg.size() / 2));
        else if (kind == QLatin1String("cut png"))
            write(png.left(png.size() * 2 / 3));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("1001.jpg")));
#ifndef Q_OS_WIN
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        else if (kind == QLatin1String("large")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(jpeg);
            QVERIFY(file.resize(60 * 1024 * 1024));
        } else if (kind == QLatin1String("bomb"))
            write(ClaimingPng(20000, 20000));
        else if (kind == QLatin1String("text"))
            write("not a photo at all\r\n");
        QElapsedTimer clock;
        clock.start();
        const PhotoRead read = ReadPhoto(path, 256);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(read.image.isNull());
        QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
    }

    // Opening reads every photo on a thread of its own; each file left out
    // is said once on the console.
    void photosAreReadAheadAndABadOneSaidOnce()
    {
        TestEnvironment env;
        const QString folder = env.runDir() + QStringLiteral("/人员照片");
        QVERIFY(QDir().mkpath(folder));
        for (const char* name : {"1001.jpg", "李四.png"}) {
            QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Encoded(TwoBands(), QString::fromUtf8(name).endsWith(QLatin1String("png")) ? "png" : "jpeg"));
        }
        QFile cut(folder + QStringLiteral("/王五.jpg"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(Encoded(TwoBands(), "jpeg").left(300));
        cut.close();

        static QStringList notices;
        notices.clear();
        const QtMessageHandler before =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { notices << text; });
        WinnerPhotos photos;
        QStringList read;
        connect(&photos, &WinnerPhotos::photoRead, &photos, [&](const QString& file) { read << file; });
        photos.Open(People(), 200);
        photos.WaitUntilRead();
        qInstallMessageHandler(before);
        QCOMPARE(photos.side(), 200);
        QCOMPARE(photos.Photo(QStringLiteral("1001.jpg")).size(), QSize(200, 200));
        QCOMPARE(photos.Photo(QStringLiteral("李四.png")).size(), QSize(200, 200));
        QVERIFY(photos.Photo(QStringLiteral("王五.jpg")).isNull());
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.first().contains(QStringLiteral("王五.jpg"))
                && notices.first().contains(QStringLiteral("不完整")));
        // Told to the card's thread as each one is read.
        QTRY_COMPARE(read.size(), 2);
    }
};

QTEST_MAIN(WinnerPhotosTest)
#include "test_winner_photos.moc"
