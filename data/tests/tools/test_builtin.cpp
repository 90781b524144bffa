// The outputs of the build-time generators (tools/art.cmake): every built-in
// picture of pictures/builtin.h decodes at its listed size and format, the wheel
// pictures have the geometry the draw relies on, the starter data laid
// beside the build's program has its folders, GBK lists and INI files, and the
// icon for the icon theme is there at every size.
#include "data/starter_lists.h"
#include <QCryptographicHash>
#include "pictures/builtin.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

namespace {

// Png and PngAlpha share one signature check; PngAlpha also requires an alpha channel and a
// transparent top-left pixel. Bmp8 stands for a palette bitmap, checked both in the file's header
// and in the decoded image.
enum class Kind { Png, PngAlpha, Jpeg, Bmp8 };

struct Listed {
    const char* name;
    int width;
    int height;
    Kind kind;
};

// Every built-in picture with its size and format, as pictures/builtin.h lists them.
const Listed kPictures[] = {
    {"wheel_background.jpg", 1350, 955, Kind::Jpeg},
    {"wheel_face.png", 2375, 2375, Kind::PngAlpha},
    {"wheel_plate.bmp", 500, 500, Kind::Bmp8},
    {"canvas_initial.bmp", 500, 500, Kind::Bmp8},
    {"pointer_level1.png", 250, 252, Kind::PngAlpha},
    {"pointer_level5.png", 250, 250, Kind::PngAlpha},
    {"pointer_level2.png", 250, 247, Kind::PngAlpha},
    {"pointer_level6.png", 250, 250, Kind::PngAlpha},
    {"pointer_level3.png", 250, 252, Kind::PngAlpha},
    {"pointer_level7.png", 250, 250, Kind::PngAlpha},
    {"pointer_level4.png", 250, 248, Kind::PngAlpha},
    {"pointer_level8.png", 250, 250, Kind::PngAlpha},
    {"start_pointer.png", 250, 252, Kind::PngAlpha},
    {"idle.png", 200, 249, Kind::PngAlpha},
    {"wheel_banner.bmp", 450, 80, Kind::Bmp8},
    {"start_button_1.bmp", 80, 80, Kind::Bmp8},
    {"start_button_2.bmp", 80, 80, Kind::Bmp8},
    {"start_button_3.bmp", 80, 80, Kind::Bmp8},
    {"start_button_4.bmp", 80, 80, Kind::Bmp8},
    {"menu_side.bmp", 20, 200, Kind::Bmp8},
    {"grid_background.jpg", 1500, 930, Kind::Jpeg},
    {"frame_yellow.png", 120, 120, Kind::PngAlpha},
    {"frame_passed.png", 120, 120, Kind::PngAlpha},
    {"frame_highlight.png", 120, 120, Kind::PngAlpha},
    {"roster_background.jpg", 1350, 955, Kind::Jpeg},
    {"roster_banner.png", 450, 80, Kind::Png},
    {"roster_welcome.png", 200, 249, Kind::PngAlpha},
    {"theme_blue.jpg", 1920, 1080, Kind::Jpeg},
    {"theme_gold.jpg", 1920, 1080, Kind::Jpeg},
    {"toolbar_wheel.png", 48, 48, Kind::PngAlpha},
    {"toolbar_counter.png", 48, 48, Kind::PngAlpha},
    {"toolbar_grid.png", 48, 48, Kind::PngAlpha},
    {"toolbar_wheel_framed.png", 48, 48, Kind::PngAlpha},
    {"toolbar_badge.png", 48, 48, Kind::PngAlpha},
    {"app_icon.png", 256, 256, Kind::PngAlpha},
};

// Pointer pictures: level and direction in degrees clockwise from up.
struct PointerDirection {
    int level;
    double degrees;
};
// Listed clockwise in steps of 45 degrees, so the levels interleave: levels 1 to 4 sit at (level -
// 1) * 90, and levels 5 to 8 halfway between them, at (level - 5) * 90 + 45. Level 6, for example,
// is at 135.
const PointerDirection kPointers[] = {{1, 0}, {5, 45}, {2, 90}, {6, 135}, {3, 180}, {7, 225}, {4, 270}, {8, 315}};

// The direction (clockwise from up) of the opaque pixels of a picture that
// lie beyond `minRadius` from its centre: where the arrow points.
double InkDirection(const QImage& image, double minRadius)
{
    // Halves are kept as doubles because not all pictures have even sides: a height of 247 gives a
    // centre of 123.5.
    const double cx = image.width() / 2.0, cy = image.height() / 2.0;
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The 0.5 measures from the middle of a pixel. At width 250 the columns 124 and 125
            // lie at -0.5 and +0.5, so symmetric ink cancels out exactly and adds no sideways
            // pull.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Soft, half-transparent edge pixels (alpha below 200) are left out along with the
            // middle, so only solid ink counts.
            if (std::hypot(dx, dy) < minRadius || qAlpha(image.pixel(x, y)) < 200)
                continue;
            sx += dx;
            sy += dy;
        }
    // The summed offsets form a vector towards the bulk of the ink. Image y grows downwards, hence
    // -sy; with x as the first argument, ink straight up gives 0 and ink to the right gives 90.
    // Ink to the left comes out as -90, which the next step turns into 270.
    double degrees = std::atan2(sx, -sy) * 180.0 / 3.14159265358979;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

// The shorter way round between two directions. For 359 and 1 the plain difference is 358, and the
// result is 2; without this an upward arrow measured a hair left of 0 would seem almost a full
// turn off.
double AngleGap(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Fails the test when a starter list file is not a proper GBK list.
#define VERIFY_GBK(relative)                                                                                           \
    do {                                                                                                               \
        const QString problem_ = gbkProblem(Utf8(relative));                                                           \
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));                                                            \
    } while (false)

} // namespace

// The helpers below resolve their paths against starter_, which initTestCase must set first; the
// picture tests do not need it. Qt Test runs the private slots as tests, so the helpers are kept
// in the plain private section, where they are not taken for tests.
class BuiltinTest : public QObject {
    Q_OBJECT

private:
    QString starter_; // the folder the build laid the starter data in

    // A file that cannot be opened reads as empty bytes, the same as an empty file, so callers
    // check for content before they rely on it.
    QByteArray readStarter(const QString& relative)
    {
        QFile file(starter_ + QLatin1Char('/') + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An empty file counts as absent, so a generator that created a file but wrote nothing into it
    // does not pass.
    bool starterExists(const QString& relative) const
    {
        const QFileInfo info(starter_ + QLatin1Char('/') + relative);
        return info.isFile() && info.size() > 0;
    }

    // What is wrong with a GBK list file (empty when nothing): it must not be
    // empty, every line must end with "\r\n", and it must be GBK, not UTF-8.
    QString gbkProblem(const QString& relative)
    {
        const QByteArray bytes = readStarter(relative);
        if (bytes.isEmpty())
            return QStringLiteral("missing or empty: ") + relative;
        if (!bytes.endsWith("\r\n"))
            return QStringLiteral("no final line break: ") + relative;
        // Every "\r\n" contains one '\n', so the two counts differ exactly when some '\n' stands
        // alone: "a\nb\r\n" has two against one.
        if (bytes.count('\n') != bytes.count("\r\n"))
            return QStringLiteral("a line break without \\r: ") + relative;
        // GBK: every character reads, and each other than ASCII is two bytes
        // (a four-byte GB18030 character is beyond GBK).
        const QString decoded = xl::FromGbk(bytes);
        // Adds up the size the decoded text would have in GBK and compares it with the real size.
        // "一等" and a line break make 2 + 2 + 1 + 1 = 6. A four-byte character decoded to a single
        // unit would count as 2 and so be noticed.
        qsizetype gbkBytes = 0;
        for (const QChar c : decoded)
            gbkBytes += c.unicode() < 0x80 ? 1 : c.isSurrogate() ? 3 : 2; // a pair of 6 matches no 4 bytes
        if (decoded.contains(QChar::ReplacementCharacter) || gbkBytes != bytes.size())
            return QStringLiteral("not GBK: ") + relative;
        // Needed as well as the size check, since UTF-8 bytes can happen to pair up as GBK: two
        // Chinese characters take six bytes in UTF-8, which is also the length of three GBK
        // characters.
        if (xl::LooksLikeUtf8(bytes))
            return QStringLiteral("UTF-8 rather than GBK: ") + relative;
        return {};
    }

    // The lines of a list file as the program splits them.
    xl::TextList lines(const QString& relative) { return xl::SplitText(readStarter(relative), "\r\n"); }

private slots:
    // Qt Test runs this before the other tests and skips them when it fails. Without the check, an
    // unset variable would make QDir fall back to the working directory, and the later failures
    // would point at missing files instead of the cause.
    void initTestCase()
    {
        const QString build = qEnvironmentVariable("XINGLAN_TEST_BINARY_DIR");
        QVERIFY2(!build.isEmpty(), "XINGLAN_TEST_BINARY_DIR is not set (CTest sets it to the build folder)");
        starter_ = QDir(build).absolutePath();
    }

    // Qt Test pairs this with the test of the same name by the _data ending. Each picture becomes
    // its own row, so one bad picture is reported by name and the others are still tested. Only
    // the index is passed, which spares registering Listed as a meta type.
    void everyPictureHasItsSizeAndFormat_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(std::size(kPictures)); ++i)
            QTest::newRow(kPictures[i].name) << i;
    }

    void everyPictureHasItsSizeAndFormat()
    {
        QFETCH(int, index);
        const Listed& p = kPictures[index];
        const QByteArray bytes = xl::BuiltinPicture(p.name);
        QVERIFY2(!bytes.isEmpty(), p.name);
        // The signature is checked on the raw bytes, because a decoded image no longer tells which
        // file format it came from.
        switch (p.kind) {
        case Kind::Png:
        case Kind::PngAlpha: QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n")); break;
        case Kind::Jpeg: QVERIFY(bytes.startsWith("\xFF\xD8\xFF")); break;
        case Kind::Bmp8:
            QVERIFY(bytes.startsWith("BM"));
            // Guards the read of byte 28 below against a truncated file.
            QVERIFY(bytes.size() > 30);
            QCOMPARE(static_cast<int>(static_cast<unsigned char>(bytes[28])), 8); // bits per pixel
            break;
        }
        const QImage& image = xl::BuiltinImage(p.name);
        QVERIFY2(!image.isNull(), p.name);
        QCOMPARE(image.width(), p.width);
        QCOMPARE(image.height(), p.height);
        if (p.kind == Kind::PngAlpha) {
            QVERIFY(image.hasAlphaChannel());
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // transparent around the picture
        }
        // The header check above covers the file; this one makes sure the decoded image is still a
        // palette image and was not widened to full colour.
        if (p.kind == Kind::Bmp8)
            QCOMPARE(image.format(), QImage::Format_Indexed8);
    }

    // An unknown name has to give empty bytes and a null image, the same signs by which the
    // picture test recognises a missing picture.
    void unknownNamesGiveNothing()
    {
        QVERIFY(xl::BuiltinPicture("no_such_picture.png").isEmpty());
        QVERIFY(xl::BuiltinImage("no_such_picture.png").isNull());
    }

    void wheelFaceIsARoundWheelOfAlternatingSectors()
    {
        const QImage& face = xl::BuiltinImage("wheel_face.png");
        QCOMPARE(face.size(), QSize(2375, 2375));
        const int last = face.width() - 1;
        // The points 200 pixels in from two corners show that the outline is round and not merely
        // clear at its edges: they lie about 1396 pixels from the centre, while the wheel's radius
        // is at most 1187.5.
        for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last), QPoint(200, 200),
                              QPoint(last - 200, last - 200)})
            QCOMPARE(qAlpha(face.pixel(corner)), 0);
        QCOMPARE(qAlpha(face.pixel(face.width() / 2, face.height() / 2)), 255);
        QCOMPARE(qAlpha(face.pixel(face.width() / 2, 4)), 255); // the rim reaches the edge
        // Between the hub and the labels, each sector's colour: red from the top
        // (一等奖), then yellow, alternating clockwise.
        const double c = face.width() / 2.0;
        const double r = c * 0.42;
        for (int i = 0; i < 8; ++i) {
            // Taking off 90 degrees turns "clockwise from up" into the angle that cos and sin
            // expect with y growing downwards. For i = 0 the angle is -90, so the sample lies
            // straight above the centre, at y = 1187.5 - 498.75, cut to 688; i = 2 gives 0 and
            // lies to the right.
            const double a = (i * 45.0 - 90.0) * 3.14159265358979 / 180.0;
            const QColor color =
                face.pixelColor(static_cast<int>(c + r * std::cos(a)), static_cast<int>(c + r * std::sin(a)));
            // i counts from 0, so even values are the odd-numbered sectors of the messages. Green
            // tells the colours apart: red needs it below 130 and yellow above 180, so no colour
            // passes both. The limit on blue keeps white from passing as yellow.
            if (i % 2 == 0)
                QVERIFY2(color.red() > 200 && color.green() < 130 && color.blue() < 100,
                         qPrintable(QStringLiteral("sector %1 should be red: %2").arg(i + 1).arg(color.name())));
            else
                QVERIFY2(color.red() > 220 && color.green() > 180 && color.blue() < 220,
                         qPrintable(QStringLiteral("sector %1 should be yellow: %2").arg(i + 1).arg(color.name())));
        }
    }

    void pointersPointAtTheirSectors()
    {
        for (const PointerDirection& p : kPointers) {
            const QString name = QStringLiteral("pointer_level%1.png").arg(p.level);
            const QImage image = xl::BuiltinImage(name.toUtf8().constData()).convertToFormat(QImage::Format_ARGB32);
            // The pivot ball in the middle is opaque, the arrow reaches out of it.
            QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
            // Ink within 40 pixels of the centre is ignored, so that the ball in the middle does
            // not weigh on the arrow's direction.
            const double direction = InkDirection(image, 40);
            // Neighbouring pointers are 45 degrees apart, so a tolerance of 6 cannot accept a
            // picture that belongs to another level.
            QVERIFY2(AngleGap(direction, p.degrees) < 6,
                     qPrintable(QStringLiteral("%1 points at %2 degrees").arg(name).arg(direction)));
            // Long enough to reach the labels (beyond 95 px), short of the edge.
            const double a = (p.degrees - 90.0) * 3.14159265358979 / 180.0;
            // The sample point lies 100 pixels from the centre along the expected direction. For
            // level 2 (250 by 247, 90 degrees) the angle is 0 and the point is (225, 123), with
            // the right edge 25 pixels further on.
            const double cx = image.width() / 2.0, cy = image.height() / 2.0;
            QVERIFY2(
                qAlpha(image.pixel(static_cast<int>(cx + 100 * std::cos(a)), static_cast<int>(cy + 100 * std::sin(a))))
                    > 128,
                qPrintable(name));
        }
        // The start pointer shows two arrows, up and up-right: its ink lies between them.
        const QImage start = xl::BuiltinImage("start_pointer.png").convertToFormat(QImage::Format_ARGB32);
        // 22.5 is midway between 0 and 45. A picture with only one of the two arrows would be
        // about 22.5 off and fail the limit of 8.
        QVERIFY(AngleGap(InkDirection(start, 40), 22.5) < 8);
    }

    void plateAndCanvasAreRed()
    {
        const QImage& canvas = xl::BuiltinImage("canvas_initial.bmp");
        // The exact colour can be demanded because a bitmap is stored without loss; (499, 499) is
        // the last pixel of a 500 by 500 picture.
        for (QPoint p : {QPoint(0, 0), QPoint(250, 250), QPoint(499, 499)})
            QCOMPARE(canvas.pixel(p), qRgb(232, 29, 15));
        const QImage& plate = xl::BuiltinImage("wheel_plate.bmp");
        const QColor corner = plate.pixelColor(2, 2);
        QVERIFY(corner.red() > 200 && corner.green() < 60 && corner.blue() < 60);
    }

    void iconIsMadeAtEveryThemeSizeAndAsSvg()
    {
        // The generators' icon folder: this build's, or for a cross build the
        // native build's that made it.
        const QString icons = qEnvironmentVariable("XINGLAN_TEST_ICON_DIR") + QLatin1Char('/');
        for (int size : {48, 128, 256}) {
            const QImage icon(icons + QStringLiteral("xinglan-draw-%1.png").arg(size));
            QVERIFY2(!icon.isNull(), qPrintable(QString::number(size)));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
            QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // rounded corners
            QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255); // the wheel's hub
        }
        QFile svg(icons + QStringLiteral("xinglan-draw.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        // Moves to the root element, whose name and viewBox are checked before the loop below
        // reads on past it.
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QStringLiteral("svg"));
        QCOMPARE(xml.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 256 256"));
        int shapes = 0;
        // atEnd() also becomes true on a parse error, so a broken or cut-off file ends the loop
        // normally and only the hasError() check after it tells the two apart.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                QVERIFY2(xml.name() != QStringLiteral("image"), "the SVG icon holds a raster picture");
                shapes += xml.name() == QStringLiteral("path") ? 1 : 0;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(shapes > 10);
    }

    void starterFoldersAndSoundsAreLaid()
    {
        for (const char* folder : {"奖品", "奖品名单", "宫格抽", "宫格抽/奖品", "Music"})
            QVERIFY2(QFileInfo(starter_ + QLatin1Char('/') + Utf8(folder)).isDir(), folder);
        for (const char* sound : {"Music/dong.wav", "Music/音效3.mp3", "Music/音效13.mp3", "Music/音效9.mp3",
                                  "Music/哦呵.mp3", "Music/音效10.mp3"}) {
            const QByteArray bytes = readStarter(Utf8(sound));
            // The lower limit also catches a missing file, which reads as empty, and makes the
            // indexing of bytes[0] and bytes[1] below valid.
            QVERIFY2(bytes.size() > 1000, sound);
            QVERIFY2(bytes.size() < 200 * 1024, sound); // kept small
            // A WAV file has "RIFF" at the start and "WAVE" at byte 8. An MP3 begins either with
            // an ID3 tag or directly with a frame, whose first eleven bits are set: 0xFF, then a
            // byte such as 0xFB, where 0xFB & 0xE0 is 0xE0. The casts matter where char is signed,
            // as 0xFF would otherwise compare as -1.
            if (QByteArray(sound).endsWith(".wav"))
                QVERIFY(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE");
            else
                QVERIFY2(bytes.startsWith("ID3")
                             || (static_cast<unsigned char>(bytes[0]) == 0xFF
                                 && (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0),
                         sound);
        }
    }

    // The draw window tells a sample list by these digests.
    void starterSampleListsAreKnownByTheirDigests()
    {
        // Hashes the file's bytes as they are, without decoding, so even a changed line break or
        // encoding alters the digest. toHex() writes lower case, which the constants have to
        // match.
        const auto digest = [this](const char* file) {
            return QString::fromLatin1(
                QCryptographicHash::hash(readStarter(Utf8(file)), QCryptographicHash::Sha256).toHex());
        };
        // Whoever edits one of these two sample lists has to update its constant in
        // data/starter_lists.h as well.
        QCOMPARE(digest("奖品名单/姓名抽奖名单.txt"), QString::fromLatin1(xl::kStarterNameListSha256));
        QCOMPARE(digest("奖品名单/号码抽奖名单.txt"), QString::fromLatin1(xl::kStarterNumberListSha256));
    }

    void wheelPrizesHaveTheirPictures()
    {
        VERIFY_GBK("奖品名单/抽奖奖品.txt");
        const xl::TextList prizes = lines(Utf8("奖品名单/抽奖奖品.txt"));
        QCOMPARE(prizes.size(), 8);
        const QByteArray ini = readStarter(Utf8("奖品/jiangpi.ini"));
        QVERIFY(ini.endsWith("\r\n"));
        QVERIFY(!xl::LooksLikeUtf8(ini));
        // The INI file keys the prizes by level times 100, so level 1 is read from "100" and level
        // 8 from "800". Each name found there must also be a line of the prize list; both sides
        // are compared as GBK bytes.
        for (int level = 1; level <= 8; ++level) {
            const xl::Text name = xl::IniValueIn(ini, xl::G("奖品"), xl::IntegerToText(level * 100));
            QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("key %1").arg(level * 100)));
            QVERIFY(prizes.contains(name));
        }
        for (const xl::Text& name : prizes) {
            // The list holds GBK bytes while file names are QStrings, so the name is decoded
            // before the path is put together.
            const QString file = Utf8("奖品/") + xl::FromGbk(name) + QStringLiteral(".png");
            QVERIFY2(starterExists(file), qPrintable(file));
            QImage picture(starter_ + QLatin1Char('/') + file);
            QVERIFY2(!picture.isNull() && picture.width() >= 200 && picture.height() >= 200, qPrintable(file));
        }
        // The fixed prizes are wheel prizes, so their pictures show.
        VERIFY_GBK("奖品名单/固定抽奖名单.txt");
        const xl::TextList fixed = lines(Utf8("奖品名单/固定抽奖名单.txt"));
        QVERIFY(fixed.size() >= 3 && fixed.size() <= 4);
        for (const xl::Text& name : fixed)
            QVERIFY(prizes.contains(name));
    }

    void gridPrizesFillTheRing()
    {
        const QByteArray ini = readStarter(Utf8("宫格抽/gongge.ini"));
        QVERIFY(!ini.isEmpty());
        // Both counts sit under the key "100", each in its own section, and are read as text
        // before being turned into numbers.
        const int across = xl::TextToInteger(xl::IniValueIn(ini, xl::G("横排"), "100"));
        const int down = xl::TextToInteger(xl::IniValueIn(ini, xl::G("竖排"), "100"));
        QCOMPARE(across, 3);
        QCOMPARE(down, 2);
        QVERIFY(xl::IniValueIn(ini, xl::G("背景图片"), "100").isEmpty()); // the built-in background
        VERIFY_GBK("奖品名单/宫格抽奖奖品.txt");
        const xl::TextList grid = lines(Utf8("奖品名单/宫格抽奖奖品.txt"));
        // Each count serves two opposite sides of the ring, so 3 across and 2 down need 2 * (3 +
        // 2) = 10 prizes. Changing either number in the INI file means changing the length of the
        // list too.
        QCOMPARE(grid.size(), 2 * (across + down));
        for (const xl::Text& name : grid) {
            const QString file = Utf8("宫格抽/奖品/") + xl::FromGbk(name) + QStringLiteral(".jpg");
            QVERIFY2(starterExists(file), qPrintable(file));
            QImage picture(starter_ + QLatin1Char('/') + file);
            QVERIFY2(!picture.isNull() && picture.width() >= 84 && picture.width() == picture.height(),
                     qPrintable(file));
        }
    }

    void rosterListsAreReady()
    {
        VERIFY_GBK("奖品名单/号码抽奖名单.txt");
        const xl::TextList numbers = lines(Utf8("奖品名单/号码抽奖名单.txt"));
        // The numbers are compared as text, so the leading zeros are part of what is checked: "1"
        // would not do for "001".
        QCOMPARE(numbers.size(), 30);
        QCOMPARE(numbers.first(), QByteArray("001"));
        QCOMPARE(numbers.last(), QByteArray("030"));
        VERIFY_GBK("奖品名单/姓名抽奖名单.txt");
        const xl::TextList names = lines(Utf8("奖品名单/姓名抽奖名单.txt"));
        QVERIFY(names.size() >= 25 && names.size() <= 40);
        for (const xl::Text& name : names) {
            QVERIFY(!name.trimmed().isEmpty());
            // The length is taken after decoding, because a name of three Chinese characters is
            // six bytes in GBK. VERIFY_GBK has already turned away surrogate pairs, so each QChar
            // here is one character.
            const int chars = static_cast<int>(xl::FromGbk(name).size());
            QVERIFY(chars >= 2 && chars <= 3);
        }
        // A set drops repeats, so equal sizes mean that no name is listed twice.
        QCOMPARE(QSet<xl::Text>(names.begin(), names.end()).size(), names.size());
    }
};

// The test class is defined in this source file and uses Q_OBJECT, so moc's output has to be
// included here, after the class.
QTEST_MAIN(BuiltinTest)
#include "test_builtin.moc"
