// The image box's placements and decoding, the window skin and the control look.
#include "kit/control_look.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/png_control.h"
#include "kit/presenter_keys.h"
#include "kit/smart_skin.h"
#include "kit/stage_command.h"
#include "kit/winner_card.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QPainter>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <numeric>

using namespace xl;

namespace {

// Differs from the picture's red by 255 in two channels, far beyond the tolerance of Near, so a
// sampled pixel cannot pass for both.
const QColor kBehind(0, 0, 255); // the parent's background
const QColor kPicture(255, 0, 0);

// Saves through a buffer that writes straight into the byte array, so the bytes can be returned
// without closing it first. The array is declared before the buffer because the buffer keeps a
// pointer to it and must be destroyed first.
QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The format carries alpha, so filling with a transparent colour gives a picture that is clear
// throughout. The fill is needed because a new QImage starts with undefined pixels.
QImage Solid(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A parent painted blue with an 8x8 box at 0,0 bound to a PngControl.
struct BoxFixture {
    // The order of the members matters: the box needs its parent built first, and on destruction
    // the control goes before the parent, which then deletes the box as its child. The box is
    // therefore never deleted by hand.
    QWidget parent;
    QWidget* box = new QWidget(&parent);
    PngControl control;
    BoxFixture()
    {
        parent.resize(8, 8);
        QPalette palette;
        palette.setColor(QPalette::Window, kBehind);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        box->setGeometry(0, 0, 8, 8);
        control.Attach(box);
    }
    // Grabs the parent, not the box, so that places the box leaves unpainted come out in the
    // parent's blue. A grab renders without the window being shown, so no wait for exposure is
    // needed.
    QImage Shot() { return parent.grab().toImage(); }
};

// A 1x1 GIF (Qt reads GIF but does not write it).
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                              0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
                              0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// Compares channel by channel, with the limit included: at the default tolerance 247 passes
// against 255 and 246 does not. Alpha is ignored.
bool Near(const QColor& a, const QColor& b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and one with a _data twin once for
// each row the twin adds. Static state such as the theme colour and the arrow scale outlives a
// slot, which is why the tests that change those two put them back.
class KitTest : public QObject {
    Q_OBJECT
private slots:
    void checkBoxesKeepTheirBorderWhenLarge_data();
    void checkBoxesKeepTheirBorderWhenLarge();
    void backTypes_data();
    void backTypes();
    void transparentPartsShowTheParent();
    void decodesEveryFormatAndEmptiesOnBadBytes_data();
    void decodesEveryFormatAndEmptiesOnBadBytes();
    void skinFrame();
    void skinBannerDragsTheWindow();
    void textArtLineDrawsAsOneFont_data();
    void textArtLineDrawsAsOneFont();
    void controlLookBordersEveryStandardControl_data();
    void controlLookBordersEveryStandardControl();
    void controlLookArrowsAreBuiltIn();
    void controlLookArrowsGrowWithTheWindow();
    void designStageScalesUniformly_data();
    void designStageScalesUniformly();
    void scaledBoxDrawsNaturalPicturesLarger();
    void aSwitchTurnedOnAnyViewIsTurnedOnAll_data();
    void aSwitchTurnedOnAnyViewIsTurnedOnAll();
};

// The expected places follow from the 8x8 box. Centred, a 4x2 picture starts at (8-4)/2 = 2 and
// (8-2)/2 = 3, so it covers columns 2 to 5 and rows 3 to 4. A 16x8 picture is halved to 8x4 and
// covers rows 2 to 5. The sampled points sit on these edges, so a placement one pixel off fails.
void KitTest::backTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("inside"); // a pixel that shows the picture
    QTest::addColumn<QPoint>("outside"); // a pixel that shows what lies behind
    QTest::newRow("0 natural size, top-left") << 0 << QSize(4, 2) << QPoint(3, 1) << QPoint(5, 5);
    QTest::newRow("0 larger picture clipped") << 0 << QSize(16, 3) << QPoint(7, 2) << QPoint(7, 4);
    // A stretched picture leaves nothing of the parent to sample, so the negative point marks that
    // there is no outside; the test then checks the top-left corner for the picture instead.
    QTest::newRow("1 small picture stretched") << 1 << QSize(4, 2) << QPoint(7, 7) << QPoint(-1, -1);
    QTest::newRow("2 small picture centred, not enlarged") << 2 << QSize(4, 2) << QPoint(2, 3) << QPoint(1, 3);
    QTest::newRow("2 small picture centred, lower edge") << 2 << QSize(4, 2) << QPoint(5, 4) << QPoint(5, 5);
    QTest::newRow("2 wide picture scaled down, centred") << 2 << QSize(16, 8) << QPoint(0, 2) << QPoint(0, 1);
    QTest::newRow("2 wide picture scaled down, lower edge") << 2 << QSize(16, 8) << QPoint(7, 5) << QPoint(7, 6);
}

void KitTest::backTypes()
{
    QFETCH(int, type);
    QFETCH(QSize, picture);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    BoxFixture f;
    // The picture is handed over before the placement is chosen, so a change of type has to act on
    // a picture the control already holds.
    f.control.SetImage(Encode(Solid(picture.width(), picture.height(), kPicture), "PNG"));
    f.control.SetBackType(type);
    QCOMPARE(f.control.backType(), type);
    const QImage shot = f.Shot();
    QVERIFY2(Near(shot.pixelColor(inside), kPicture), qPrintable(shot.pixelColor(inside).name()));
    if (outside.x() >= 0)
        QVERIFY2(Near(shot.pixelColor(outside), kBehind), qPrintable(shot.pixelColor(outside).name()));
    else
        QVERIFY(Near(shot.pixelColor(0, 0), kPicture));
}

void KitTest::transparentPartsShowTheParent()
{
    BoxFixture f;
    // The picture is as large as the box, so stretching maps it pixel for pixel: row 0 stays red
    // and the rows below stay clear. Sampling (4, 0) and (4, 5) therefore tests one opaque and one
    // transparent place.
    QImage image = Solid(8, 8, Qt::transparent);
    for (int x = 0; x < 8; ++x)
        image.setPixelColor(x, 0, kPicture);
    f.control.SetImage(Encode(image, "PNG"));
    f.control.SetBackType(1);
    const QImage shot = f.Shot();
    QVERIFY(Near(shot.pixelColor(4, 0), kPicture));
    QVERIFY(Near(shot.pixelColor(4, 5), kBehind));
}

void KitTest::decodesEveryFormatAndEmptiesOnBadBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shows");
    const QImage red = Solid(4, 4, kPicture);
    QTest::newRow("png") << Encode(red, "PNG") << true;
    QTest::newRow("jpeg") << Encode(red.convertToFormat(QImage::Format_RGB32), "JPG") << true;
    QTest::newRow("bmp") << Encode(red.convertToFormat(QImage::Format_RGB32), "BMP") << true;
    // The length is passed explicitly because the array holds zero bytes, at which a constructor
    // given only the pointer would stop.
    QTest::newRow("gif") << QByteArray(reinterpret_cast<const char*>(kGif), sizeof kGif) << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("garbage") << QByteArray("not a picture at all") << false;
    // Twenty bytes keep the PNG signature and the start of its header chunk, so the format can
    // still be recognised although the picture cannot be decoded.
    QTest::newRow("cut png") << Encode(red, "PNG").left(20) << false;
}

void KitTest::decodesEveryFormatAndEmptiesOnBadBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shows);
    BoxFixture f;
    // The green picture makes a leftover visible: if bad bytes merely left the old picture in
    // place, the box would show green instead of the parent's blue, and image() would not be null.
    f.control.SetImage(Encode(Solid(8, 8, QColor(0, 255, 0)), "PNG")); // an earlier picture
    f.control.SetImage(bytes);
    f.control.SetBackType(1);
    QCOMPARE(!f.control.image().isNull(), shows);
    const QImage shot = f.Shot();
    // Only asks that the pixel is neither the background nor the earlier picture, so one check
    // serves formats that reproduce the colour exactly and those that do not.
    if (shows)
        QVERIFY(!Near(shot.pixelColor(4, 4), kBehind) && !Near(shot.pixelColor(4, 4), QColor(0, 255, 0)));
    else
        QVERIFY(Near(shot.pixelColor(4, 4), kBehind));
}

void KitTest::skinFrame()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("标题"));
    window.resize(400, 300);
    // Two instances are used on purpose: the second sets the status text of a window skinned by
    // the first, and the static StatusText reads it back. The text thus belongs to the window and
    // not to the instance that set it.
    SmartSkin skin;
    SmartSkin other;
    skin.SetThemeColour(255);
    QCOMPARE(SmartSkin::ThemeColour(), QColor(255, 0, 0));
    skin.SkinWindow(&window);
    skin.SkinWindow(&window); // a second time changes nothing
    other.SetStatusText(&window, G("欢迎使用！"));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.minimumSize(), QSize(150, 100));
    QCOMPARE(SmartSkin::StatusText(&window), G("欢迎使用！"));
    // For the 400x300 window the strip is inset 5 on both sides, giving a width of 400 - 10 = 390,
    // and its top is 300 - 3 - 26 = 271.
    QCOMPARE(SmartSkin::StatusTextRect(window.size()), QRect(5, 300 - 3 - 26, 390, 26));
    QCOMPARE(SmartSkin::ClientRect(QSize(734, 495)).top(), 80);

    // Searches for a list and not a single child, so that a second set of buttons added by the
    // repeated SkinWindow call would show up as a count of two.
    const auto minimise = window.findChildren<QAbstractButton*>(QStringLiteral("xl_skin_minimise"));
    const auto close = window.findChildren<QAbstractButton*>(QStringLiteral("xl_skin_close"));
    QCOMPARE(minimise.size(), 1);
    QCOMPARE(close.size(), 1);
    QCOMPARE(minimise[0]->size(), QSize(27, 19));
    QCOMPARE(close[0]->size(), QSize(40, 19));
    // QRect::right() is the last column inside the rectangle, so the button has to end within the
    // window's last ten columns and touch its top edge.
    QVERIFY(close[0]->geometry().right() >= 400 - 10 && close[0]->y() == 0);
    QVERIFY(minimise[0]->geometry().right() < close[0]->x());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage shot = window.grab().toImage();
    const QColor banner = shot.pixelColor(200, 40);
    // Row 295 lies in the status strip, which covers rows 271 to 296 at this height.
    const QColor strip = shot.pixelColor(200, 300 - 5);
    QVERIFY2(banner.red() > 150 && banner.green() < 60 && banner.blue() < 60, qPrintable(banner.name()));
    QVERIFY2(strip.red() > 120 && strip.green() < 60 && strip.blue() < 60, qPrintable(strip.name()));

    skin.SetThemeColour(0xFF0000); // blue: red is the low byte
    QCOMPARE(SmartSkin::ThemeColour(), QColor(0, 0, 255));
    // The window is grabbed again without being skinned again, so a new theme colour has to reach
    // windows that already wear the skin.
    shot = window.grab().toImage();
    QVERIFY(shot.pixelColor(200, 40).blue() > 150 && shot.pixelColor(200, 40).red() < 60);
    // The theme colour is static, so without this the blue would carry over into whatever runs
    // next.
    skin.SetThemeColour(255);

    // The unskinned are untouched by the status text.
    QWidget plain;
    other.SetStatusText(&plain, G("x"));
    QVERIFY(!SmartSkin::IsSkinned(&plain));
    QCOMPARE(SmartSkin::StatusText(&plain), Text());

    // click() acts before it returns, so the result can be checked at once. The window lives on
    // the stack, so closing it must hide it and not delete it.
    close[0]->click();
    QVERIFY(!window.isVisible());
}

void KitTest::textArtLineDrawsAsOneFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("factor");
    const QString welcome = QStringLiteral(" o︻$▅▆▇◤   【星澜抽奖·年会助手】  欢迎使用！");
    QTest::newRow("welcome") << welcome << 1.0;
    QTest::newRow("welcome on a large screen") << welcome << 1.40625;
    QTest::newRow("welcome on a 4K screen") << welcome << 2.8125;
    QTest::newRow("kerned Latin, digits and CJK") << QStringLiteral("AVA Wave fi 12:30 …—“彩排”gjpqy") << 1.0;
    QTest::newRow("one face only") << QStringLiteral("欢迎使用") << 1.0;
    // Three copies run past the 300 pixel place, so the text that does not fit has to be treated
    // alike in both ways of drawing.
    QTest::newRow("wider than its place") << welcome + welcome + welcome << 1.0;
    QTest::newRow("tab and line break") << QStringLiteral("甲\t乙\n丙 ▅▆") << 1.0;
}

// The status strip's line of text art, drawn run by run in the faces that
// draw its characters, is pixel for pixel the line drawText draws in the
// text-art font, whatever it holds and at any scale.
void KitTest::textArtLineDrawsAsOneFont()
{
    QFETCH(QString, text);
    QFETCH(double, factor);
    const QRect place(5, 4, 300, 26);
    const QColor background(160, 0, 0);
    // The frame grows with the factor, from 320x40 to 450x56 at 1.40625, so the scaled line is not
    // cut by the picture's edge. The second image is a copy only to get the same size and format,
    // which the comparison at the end needs; the fill below gives both defined pixels.
    QImage once(QSize(320, 40) * factor, QImage::Format_ARGB32_Premultiplied);
    QImage runs = once;
    for (QImage* image : {&once, &runs}) {
        image->fill(background);
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(factor, factor);
        painter.setPen(QColor(255, 236, 176));
        // Both passes share pen, hint, scale and place, so any difference comes from the drawing
        // of the text. The reference sets the font on the painter, while DrawTextArtLine is given
        // only the pixel size 13.
        if (image == &once) {
            painter.setFont(TextArtFont(13));
            painter.drawText(place, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        } else {
            DrawTextArtLine(painter, place, text, 13);
        }
    }
    // Counts the pixels that differ from the background, since two blank images would compare
    // equal and let the test pass without any text drawn.
    int drawn = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x)
            drawn += once.pixelColor(x, y) != background;
    QVERIFY(drawn > 100);
    QCOMPARE(runs, once);
}

void KitTest::skinBannerDragsTheWindow()
{
    QWidget window;
    window.resize(300, 200);
    SmartSkin skin;
    skin.SkinWindow(&window);
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read back after the window is exposed and not taken as (100, 100), since the window system
    // may place it elsewhere.
    const QPoint start = window.pos();
    const QPoint grab(150, 30);
    // Delivers the event directly and at once, without the system's pointer. The global position
    // is worked out from where the window stands at the time of the call, so once a drag has moved
    // the window, the same local point gives a different global one.
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), QPointF(window.mapToGlobal(local)), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(40, 25), Qt::LeftButton);
    // The release repeats the local point of the move. If the window has moved by then, the global
    // point lies a further (40, 25) away, and the check below demands that the release adds
    // nothing to the distance dragged.
    send(QEvent::MouseButtonRelease, grab + QPoint(40, 25), Qt::NoButton);
    QCOMPARE(window.pos(), start + QPoint(40, 25));

    // Below the banner nothing moves.
    const QPoint moved = window.pos();
    send(QEvent::MouseButtonPress, QPoint(150, 120), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(190, 160), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(190, 160), Qt::NoButton);
    QCOMPARE(window.pos(), moved);
}

void KitTest::controlLookBordersEveryStandardControl_data()
{
    QTest::addColumn<QString>("kind");
    // The names serve both as row titles and as the key the test builds its control from; a name
    // it does not know would end up as a group box.
    for (const char* kind : {"button", "edit", "combo", "spin", "group"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void KitTest::controlLookBordersEveryStandardControl()
{
    QFETCH(QString, kind);
    // One made before the look is switched on, one after: both get it.
    auto make = [&]() -> QWidget* {
        if (kind == "button")
            return new QPushButton(QStringLiteral("确定"));
        if (kind == "edit")
            return new QLineEdit(QStringLiteral("文字"));
        if (kind == "combo") {
            auto* c = new QComboBox;
            c->addItem(QStringLiteral("甲"));
            return c;
        }
        if (kind == "spin")
            return new QSpinBox;
        return new QGroupBox(QStringLiteral("分组"));
    };
    std::unique_ptr<QWidget> before(make());
    ControlLook::Enable();
    // The repeated call checks that enabling twice does no harm.
    ControlLook::Enable();
    QVERIFY(ControlLook::IsEnabled());
    std::unique_ptr<QWidget> after(make());
    for (QWidget* w : {before.get(), after.get()}) {
        w->resize(90, 40);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage shot = w->grab().toImage();
        // Row 26 of 40 keeps clear of the corners and of the group box's title, so the outermost
        // pixels on the left and right should be plain border.
        const int y = shot.height() * 2 / 3;
        QCOMPARE(shot.pixelColor(0, y), ControlLook::BorderColour());
        QCOMPARE(shot.pixelColor(shot.width() - 1, y), ControlLook::BorderColour());
    }
}

// The arrows of combo and spin boxes come from pictures inside the program:
// nothing is written to disk for them (nothing is left behind when the
// program is killed), and they show, olive on a box in use, grey on one that
// is not.
void KitTest::controlLookArrowsAreBuiltIn()
{
    ControlLook::Enable();
    const QString sheet = ControlLook::StyleSheet();
    // Takes the path out of url(...) with or without quotes, so the check does not depend on how
    // the sheet writes it.
    const QRegularExpression url(QStringLiteral("url\\(\"?([^\")]*)\"?\\)"));
    int pictures = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext(); ++pictures) {
        const QString path = it.next().captured(1);
        QVERIFY2(path.startsWith(QLatin1String(":/")), qPrintable(path));
        // A path that cannot be loaded gives a null image of size 0x0, so this also proves that
        // the picture exists in the program's resources.
        QCOMPARE(QImage(path).size(), QSize(9, 5));
    }
    QCOMPARE(pictures, 4);

    const QColor olive(96, 118, 58);
    const QColor grey(185, 185, 185);
    for (const bool enabled : {true, false}) {
        QComboBox combo;
        combo.addItem(QStringLiteral("甲"));
        QSpinBox spin;
        for (QWidget* box : {static_cast<QWidget*>(&combo), static_cast<QWidget*>(&spin)}) {
            box->setEnabled(enabled);
            box->resize(90, 30);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box));
            const QImage shot = box->grab().toImage();
            // Counts exact matches in the last 20 columns only, where the arrows sit. A few pixels
            // are enough, so the test does not depend on the arrow's exact shape.
            int arrowPixels = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = shot.width() - 20; x < shot.width(); ++x)
                    arrowPixels += shot.pixelColor(x, y) == (enabled ? olive : grey);
            }
            QVERIFY2(arrowPixels >= 3, qPrintable(box->metaObject()->className()));
        }
    }
}

// On a 4K screen the arrows of combo and spin boxes and of the tool buttons'
// drop-downs grow with the window (they stayed at their 1x size).
void KitTest::controlLookArrowsGrowWithTheWindow()
{
    ControlLook::Enable();
    const QColor olive(96, 118, 58);
    // The widest run of arrow pixels on a line of the box's right end.
    const auto arrowWidth = [&olive](QWidget* box) {
        box->show();
        const QImage shot = box->grab().toImage();
        int widest = 0;
        for (int y = 0; y < shot.height(); ++y) {
            int run = 0;
            // Scans only the right half, to keep the box's text out of the count. A pixel that is
            // not arrow resets the run, so separate marks on one line do not add up.
            for (int x = shot.width() / 2; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                const bool arrow = qAbs(c.red() - olive.red()) < 30 && qAbs(c.green() - olive.green()) < 30
                    && qAbs(c.blue() - olive.blue()) < 30;
                run = arrow ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        }
        return widest;
    };
    for (const double factor : {1.0, 2.8125}) {
        // Set before the boxes are made, so they are created under the scale being tested. At
        // 2.8125 a box is 253x75 with a 33 pixel font, the products being cut to whole numbers.
        ControlLook::SetArrowScale(factor);
        QComboBox combo;
        combo.addItem(QStringLiteral("甲"));
        combo.setFont(UiFont(int(12 * factor)));
        combo.resize(int(90 * factor), int(27 * factor));
        QSpinBox spin;
        spin.setFont(UiFont(int(12 * factor)));
        spin.resize(int(90 * factor), int(27 * factor));
        for (QWidget* box : {static_cast<QWidget*>(&combo), static_cast<QWidget*>(&spin)}) {
            // Nine pixels times 2.8125 would be about 25, so the limit of 18 leaves room for soft
            // edges that miss the colour test.
            const int width = arrowWidth(box);
            // 9 pixels at 1x; at least twice as many at 4K (its edges soft).
            QVERIFY2(factor == 1.0 ? width >= 7 && width <= 11 : width >= 18,
                     qPrintable(
                         QStringLiteral("%1 at %2: %3 px").arg(box->metaObject()->className()).arg(factor).arg(width)));
        }
    }
    // The scale is static, so it is put back before the tool button is drawn and before later
    // tests run.
    ControlLook::SetArrowScale(1.0);
    // The tool button's arrow fills the place its rule gives it.
    QToolButton button;
    QStyleOption option;
    // initFrom fills in the button's own state, palette and rectangle, so the 25x25 place and the
    // black arrow colour have to be set after it.
    option.initFrom(&button);
    option.rect = QRect(0, 0, 25, 25);
    option.palette.setColor(QPalette::ButtonText, Qt::black);
    QImage image(25, 25, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    button.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &button);
    painter.end();
    // Starting values that no pixel can hold: if nothing dark is drawn, the width comes out as -1
    // - 25 + 1 = -25 and the check fails.
    int left = 25, right = -1;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY2(right - left + 1 >= 15, qPrintable(QStringLiteral("%1 px").arg(right - left + 1)));
}

void KitTest::checkBoxesKeepTheirBorderWhenLarge_data()
{
    // A check box beside a 4K-sized face, plain and with the indicator
    // sized by its own style sheet (as a draw window sizes it).
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("12 px") << 12 << QString();
    QTest::newRow("34 px") << 34 << QString();
    QTest::newRow("34 px, sized by a sheet")
        << 34 << QStringLiteral("QCheckBox::indicator { width: 36px; height: 36px; }");
}

void KitTest::checkBoxesKeepTheirBorderWhenLarge()
{
    QFETCH(int, pixels);
    QFETCH(QString, sheet);
    ControlLook::Enable();
    QCheckBox box(QStringLiteral("排除已中奖"));
    box.setFont(UiFont(pixels));
    box.setStyleSheet(sheet);
    // Left unchecked so that the centre of the indicator stays white, which the last check relies
    // on.
    box.setChecked(false);
    // Comes after the font and the sheet, because both affect the size the box asks for.
    box.adjustSize();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    // The box grows with the face ...
    QVERIFY2(indicator.height() >= pixels, qPrintable(QString::number(indicator.height())));
    // ... and a line through its middle crosses the border on both sides.
    const QImage shot = box.grab().toImage();
    const int y = indicator.center().y();
    // White fails both conditions, and a grey fails the second because its green and blue are
    // equal; what passes is a darker tone with clearly more green than blue.
    auto isBorder = [](QColor c) { return c.green() < 230 && c.green() - c.blue() > 25; };
    int left = -1;
    int right = -1;
    for (int x = indicator.left(); x <= indicator.right(); ++x) {
        // The first hit fixes the left end and later hits move the right one. With a border on one
        // side only, both ends fall on that side of the centre and the check below fails.
        if (isBorder(shot.pixelColor(x, y))) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    QVERIFY2(left >= 0 && left < indicator.center().x() && right > indicator.center().x(),
             qPrintable(QStringLiteral("%1..%2 in %3 px").arg(left).arg(right).arg(indicator.width())));
    QCOMPARE(shot.pixelColor(indicator.center()), QColor(Qt::white));
}

// The factor is the smaller of width / 1366 and height / 768, but at least 1. Edges are rounded,
// not sizes: at 1920x1080 the label runs from 344 x 1.4056 = 484 to 496 x 1.4056 = 697, which
// makes it 213 high, while rounding 152 x 1.4056 would give 214.
void KitTest::designStageScalesUniformly_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRect>("label"); // design 24,344 456x152
    QTest::addColumn<int>("fontPixels"); // design 19
    QTest::addColumn<int>("designWidth");
    QTest::newRow("1366x768: as designed") << QSize(1366, 768) << 1.0 << QRect(24, 344, 456, 152) << 19 << 1366;
    QTest::newRow("smaller: never shrunk") << QSize(1133, 679) << 1.0 << QRect(24, 344, 456, 152) << 19 << 1133;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 1920.0 / 1366 << QRect(34, 484, 641, 213) << 27 << 1366;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 3840.0 / 1366 << QRect(67, 967, 1282, 427) << 53 << 1366;
    // 1017 / 768 = 1.324 is less than 1920 / 1366 = 1.406, so width is left over. The design width
    // becomes 1920 / 1.324 = 1449.9, cut to 1449.
    QTest::newRow("1920x1017: height decides")
        << QSize(1920, 1017) << 1017.0 / 768 << QRect(32, 456, 604, 201) << 25 << 1449;
}

void KitTest::designStageScalesUniformly()
{
    QFETCH(QSize, window);
    QFETCH(double, factor);
    QFETCH(QRect, label);
    QFETCH(int, fontPixels);
    QFETCH(int, designWidth);
    QWidget host;
    host.resize(window);
    DesignStage stage(&host);
    auto* child = new QWidget(&host);
    auto* inner = new QWidget(child);
    stage.Place(child, QRect(24, 344, 456, 152));
    // The inner place counts from the child's corner and fills its lower half, 76 + 76 = 152. At
    // 1920x1080 it ends at 214 while the child is 213 high, which is the one pixel the check below
    // allows.
    stage.Place(inner, QRect(0, 76, 456, 76));
    QFont font;
    font.setPixelSize(19);
    stage.SetFont(child, font);
    // Place and SetFont are given design units; geometry and fonts are compared with the scaled
    // values only after this call.
    stage.Fit();
    QVERIFY(qAbs(stage.factor() - factor) < 1e-9);
    QCOMPARE(child->geometry(), label);
    QCOMPARE(child->font().pixelSize(), fontPixels);
    QCOMPARE(stage.designWidth(), designWidth);
    // A child of a placed control is scaled within it; the two halves meet
    // (to the pixel: edges are rounded from their own origins).
    QVERIFY(qAbs(inner->geometry().bottom() + 1 - child->height()) <= 1);
    // The design rectangle comes back exactly, which dividing the rounded geometry by the factor
    // could not promise: 34 / 1.4056 is 24.19, not 24.
    QCOMPARE(stage.Design(child), QRect(24, 344, 456, 152));
    // Moving in design units lands on the scaled place.
    stage.Move(child, QPoint(100, 10));
    QCOMPARE(child->pos(), QPoint(qRound(100 * factor), qRound(10 * factor)));
}

void KitTest::scaledBoxDrawsNaturalPicturesLarger()
{
    // A box scaled twice: a picture drawn at its natural size covers twice
    // as much, and "never enlarged" means never beyond its scaled size.
    QWidget parent;
    parent.resize(16, 16);
    QPalette palette;
    palette.setColor(QPalette::Window, kBehind);
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    auto* box = new QWidget(&parent);
    box->setGeometry(0, 0, 16, 16);
    PngControl control;
    control.Attach(box);
    control.SetScale(2.0);
    control.SetImage(Solid(4, 2, kPicture));
    QImage shot = parent.grab().toImage();
    // The 4x2 picture doubled covers columns 0 to 7 and rows 0 to 3, so this is its last pixel and
    // (9, 5) lies beyond it.
    QVERIFY(Near(shot.pixelColor(7, 3), kPicture));
    QVERIFY(Near(shot.pixelColor(9, 5), kBehind));
    control.SetBackType(2);
    shot = parent.grab().toImage();
    QVERIFY(Near(shot.pixelColor(4, 6), kPicture)); // 8x4 centred: 4..11, 6..9
    QVERIFY(Near(shot.pixelColor(3, 6), kBehind));
    QVERIFY(Near(shot.pixelColor(4, 10), kBehind));
    // A large source with a device pixel ratio keeps its natural size.
    QImage large = Solid(12, 6, kPicture);
    // 12x6 pixels at a ratio of 3 count as 4x2, which the scale doubles to 8x4 again; the same two
    // points therefore apply as for the small picture.
    large.setDevicePixelRatio(3.0);
    control.SetBackType(0);
    control.SetImage(large);
    shot = parent.grab().toImage();
    QVERIFY(Near(shot.pixelColor(7, 3), kPicture));
    QVERIFY(Near(shot.pixelColor(9, 5), kBehind));
}

QTEST_MAIN(KitTest)
// A switch of the stage and its twin are views of one command: a turn on
// either turns both and the command, and a turn the window refuses (setting
// its box back with the box's signals blocked) leaves all three off,
// whether the command was made before the window took up the box or after.
void KitTest::aSwitchTurnedOnAnyViewIsTurnedOnAll_data()
{
    QTest::addColumn<bool>("commandFirst");
    QTest::newRow("command made first") << true;
    QTest::newRow("window's handler first") << false;
}

void KitTest::aSwitchTurnedOnAnyViewIsTurnedOnAll()
{
    QFETCH(bool, commandFirst);
    QWidget stage;
    auto* box = new QCheckBox(QStringLiteral("按计划抽奖"), &stage);
    // Qt calls slots in the order they were connected, so making the command before or after the
    // handler below decides which of them would hear the box's signal first.
    QAction* command = commandFirst ? CommandOf(box) : nullptr;
    bool refuse = true;
    int acted = 0;
    connect(box, &QCheckBox::toggled, box, [&](bool on) {
        if (on && refuse) {
            // With the signals blocked, setting the box back emits no toggled(false), so the
            // command and the twin cannot learn of the refusal from that signal.
            const QSignalBlocker quiet(box);
            box->setChecked(false);
            return;
        }
        ++acted;
    });
    if (!command)
        command = CommandOf(box);
    // Asking again for the same box must return the command it already has, not a second one.
    QCOMPARE(CommandOf(box), command);
    QCheckBox twin(QStringLiteral("按计划抽奖"));
    ShowCommand(&twin, command);
    // The twin is clicked first and then the box, so a refusal is tried from both views, starting
    // with all three off.
    for (QAbstractButton* clicked : {static_cast<QAbstractButton*>(&twin), static_cast<QAbstractButton*>(box)}) {
        clicked->click();
        QVERIFY(!box->isChecked() && !twin.isChecked() && !command->isChecked());
    }
    // The handler counts whatever it does not refuse, turns to off included, so zero also shows
    // that no stray toggled(false) reached it while the views were being set back.
    QCOMPARE(acted, 0);
    refuse = false;
    twin.click();
    QVERIFY(box->isChecked() && twin.isChecked() && command->isChecked());
    box->click();
    QVERIFY(!box->isChecked() && !twin.isChecked() && !command->isChecked());
    // One turn on and one turn off make two: with three things kept in step, a change must still
    // reach the handler once and not be echoed back to it.
    QCOMPARE(acted, 2);
    // Disabled on the command: neither view takes a click.
    command->setEnabled(false);
    QVERIFY(!box->isEnabled() && !twin.isEnabled());
    twin.click();
    QVERIFY(!command->isChecked());
}

#include "test_kit.moc"
