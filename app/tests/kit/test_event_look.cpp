// The event's own look: its pictures read bounded and refused naming the file
// (the look kept), its one-file form, and the three stages following it.
#include "app/look_page.h"
#include "kit/hall_show.h"
#include "grid/grid_draw_window.h"
#include "kit/event_look.h"
#include "kit/stage_look.h"
#include "kit/winner_card.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "wheel/wheel_draw_window.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <memory>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage Filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims `width` x `height` pixels: a decoder that
// believed it would allocate gigabytes.
QByteArray ClaimingPng(quint32 width, quint32 height)
{
    QByteArray ihdr("IHDR");
    char be[4];
    qToBigEndian(width, be);
    ihdr.append(be, 4);
    qToBigEndian(height, be);
    ihdr.append(be, 4);
    ihdr.append("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    qToBigEndian(quint32(13), be);
    png.append(be, 4);
    png.append(ihdr);
    qToBigEndian(Crc32(ihdr), be);
    png.append(be, 4);
    // The first data chunk, where a reader of the header stops.
    const QByteArray idat("IDAT\x78\x9c", 6);
    qToBigEndian(quint32(2), be);
    png.append(be, 4);
    png.append(idat);
    qToBigEndian(Crc32(idat), be);
    png.append(be, 4);
    return png;
}

QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

QStringList LookFolderFiles()
{
    return QDir(LookFolder()).entryList(QDir::Files, QDir::Name);
}

const char* const kSvgLogo =
    "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='60'>"
    "<rect width='120' height='60' rx='8' fill='#1e6fd9'/><circle cx='30' cy='30' r='18' fill='#fff'/></svg>";

// Every file of the run folder but the settings and the look's pictures, by
// name: the journal, the record, the results.
QMap<QString, QByteArray> DrawFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (name == QLatin1String("xinglan.ini"))
            continue;
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

// The entry `name` of the submenu "活动外观" of the window's right-click menu.
QAction* LookEntry(QWidget& window, QMenu& menu, const QString& name)
{
    window.findChild<HallShow*>()->AddMenuEntries(&menu);
    QMenu* looks = menu.findChild<QMenu*>(QStringLiteral("菜单_活动外观"));
    if (!looks)
        return nullptr;
    for (QAction* entry : looks->actions()) {
        if (entry->text() == name)
            return entry;
    }
    return nullptr;
}

} // namespace

class EventLookTest : public QObject {
    Q_OBJECT
private slots:
    // Each picture that cannot be used is refused before it costs memory, with
    // a sentence naming the file; nothing is written and the look stays.
    void badPicturesAreRefusedNamingTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("reason");
        const QByteArray good = Png(Filled(QSize(400, 300), Qt::blue));
        QTest::newRow("80 MB background")
            << "大背景.jpg" << QByteArray() << int(LookPictureRole::Background) << "太大（80 MB";
        QTest::newRow("20000 x 20000 PNG")
            << "巨图.png" << ClaimingPng(20000, 20000) << int(LookPictureRole::Background) << "20000×20000";
        QTest::newRow("truncated PNG") << "半截.png" << good.left(good.size() / 2) << int(LookPictureRole::Background)
                                       << "不完整";
        QTest::newRow("SVG with a script")
            << "脚本.svg" << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><script>alert(1)</script></svg>")
            << int(LookPictureRole::Logo) << "脚本";
        QTest::newRow("SVG with an outside picture")
            << "外链.svg"
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                          "<image xlink:href='http://example.invalid/a.png' width='9' height='9'/></svg>")
            << int(LookPictureRole::Logo) << "外部";
        QTest::newRow("SVG as a background")
            << "矢量.svg" << QByteArray(kSvgLogo) << int(LookPictureRole::Background) << "PNG 或 JPEG";
        QTest::newRow("not a picture") << "文字.png" << QByteArray("not a picture at all") << int(LookPictureRole::Logo)
                                       << "PNG";
    }
    void badPicturesAreRefusedNamingTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, role);
        QFETCH(QString, reason);
        TestEnvironment env;
        QString path = env.runDir() + QLatin1Char('/') + name;
        if (bytes.isEmpty()) {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(80LL * 1024 * 1024)); // sparse: no 80 MB written
        } else {
            path = WriteFile(env.runDir(), name, bytes);
        }
        QString error;
        // Refused by its size or its header: never read whole, never decoded.
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(TakeLookPicture(path, LookPictureRole(role), &error), QString());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(LookFolderFiles(), QStringList());
    }

    // A JPEG saved for print (CMYK, Adobe's inverted form) is a picture like
    // any other: taken, and shown in its own colours, not their negative.
    void aCmykJpegIsTakenInItsColours()
    {
        TestEnvironment env;
        // 64x48 of #1e6fd9, separated to CMYK.
        const QByteArray cmyk = QByteArray::fromBase64(
            "/9j/7gAOQWRvYmUAZAAAAAAC/9sAQwADAgIDAgIDAwMDBAMDBAUIBQUEBAUKBwcGCAwKDAwLCgsLDQ4SEA0OEQ4LCxAWEBETFBUVFQwP"
            "FxgWFBgSFBUU/9sAQwEDBAQFBAUJBQUJFA0LDRQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU"
            "/8AAFAgAMABABAERAAIRAQMRAQQRAP/EABYAAQEBAAAAAAAAAAAAAAAAAAAFCP/EABQQAQAAAAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAA"
            "AAAAAAAAAAAAAAAACP/EABQRAQAAAAAAAAAAAAAAAAAAAAD/2gAOBAEAAhEDEQQAAD8AuosU23aAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
            "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAD//2Q==");
        QString error;
        EventLook look;
        look.background = TakeLookPicture(WriteFile(env.runDir(), QStringLiteral("印刷.jpg"), cmyk),
                                          LookPictureRole::Background, &error);
        QVERIFY2(!look.background.isEmpty(), qPrintable(error));
        const QImage shown = LookBackground(look);
        QCOMPARE(shown.size(), QSize(64, 48));
        const QColor middle = shown.pixelColor(32, 24);
        QVERIFY2(middle.blue() > 150 && middle.red() < 90, qPrintable(middle.name()));
    }

    // A large background is checked and decoded while the window's thread
    // goes on: a stage open on the projector keeps moving. It is decoded
    // once, there: the stage asks for it and gets it at once.
    void aLargePictureLoadsWithoutStallingTheStage()
    {
        TestEnvironment env;
        QImage big(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(big.scanLine(y));
            for (int x = 0; x < big.width(); ++x)
                line[x] = qRgb((x * 7 + y * 3) & 0xFF, (x ^ y) & 0xFF, (x * y) & 0xFF);
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        big.save(&buffer, "JPEG", 95);
        env.fileDialogs.answers = {WriteFile(env.runDir(), QStringLiteral("会场.jpg"), jpeg)};
        LookPage page;
        int ticks = 0;
        QTimer stage;
        connect(&stage, &QTimer::timeout, [&ticks] { ++ticks; });
        stage.start(5);
        QElapsedTimer clock;
        clock.start();
        page.ChooseBackground();
        const qint64 took = clock.elapsed();
        QCOMPARE(SavedLook().background, QStringLiteral("背景.jpg"));
        // Ticks kept coming while it loaded (one every 5 ms, give or take).
        QVERIFY2(took < 40 || ticks >= took / 20, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(took)));
        clock.restart();
        QCOMPARE(LookBackground(SavedLook()).size(), QSize(6000, 4000));
        QVERIFY2(clock.elapsed() < 40, qPrintable(QString::number(clock.elapsed())));
    }

    // The page tells the refusal and keeps the look it had.
    void pageKeepsTheLookOnABadLogo()
    {
        TestEnvironment env;
        LookPage page;
        page.titleBox()->setText(QStringLiteral("星澜科技 2027 年会"));
        emit page.titleBox()->textEdited(page.titleBox()->text());
        QCOMPARE(SavedLook().title, QStringLiteral("星澜科技 2027 年会"));
        env.fileDialogs.answers = {WriteFile(env.runDir(), QStringLiteral("脚本.svg"),
                                             "<svg xmlns='http://www.w3.org/2000/svg' onload='x()'/>")};
        page.ChooseLogo();
        QVERIFY(env.messages.lastText().contains(QStringLiteral("脚本.svg")));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("外观没有改变")));
        QCOMPARE(SavedLook().logo, QString());
        QCOMPARE(SavedLook().title, QStringLiteral("星澜科技 2027 年会"));
        // The previews follow every change at once.
        QCOMPARE(page.widePreview()->look().title, QStringLiteral("星澜科技 2027 年会"));
        QCOMPARE(page.squarePreview()->size().width() * 3, page.squarePreview()->size().height() * 4);
    }

    // "名字球" is on until the organiser turns it off, and the choice is kept.
    void theNameSphereIsTheOrganisersChoice()
    {
        TestEnvironment env;
        {
            LookPage page;
            QVERIFY(page.sphereBox()->isChecked());
            QCOMPARE(page.sphereBox()->accessibleName(), page.sphereBox()->text());
            page.sphereBox()->click();
        }
        QCOMPARE(env.readRunFile("xinglan.ini"), gbk("[活动外观]\r\n名字球=0\r\n"));
        LookPage again;
        QVERIFY(!again.sphereBox()->isChecked());
    }

    // An SVG logo and a picture of the organiser's are taken into the look
    // folder; the backdrop covers any aspect without distortion.
    void picturesAreTakenAndFillWithoutDistortion()
    {
        TestEnvironment env;
        QString error;
        const QString svg = TakeLookPicture(WriteFile(env.runDir(), QStringLiteral("标志.svg"), kSvgLogo),
                                            LookPictureRole::Logo, &error);
        EventLook look;
        if (QImageReader::supportedImageFormats().contains("svg")) {
            QCOMPARE(svg, QStringLiteral("标志.svg"));
            look.logo = svg;
            const QImage logo = LookLogo(look, 100);
            QCOMPARE(logo.size(), QSize(200, 100));
        } else {
            // Where no SVG reader is at hand, the logo is refused naming it.
            QVERIFY(svg.isEmpty());
            QVERIFY2(error.contains(QStringLiteral("SVG")) && error.contains(QStringLiteral("标志.svg")),
                     qPrintable(error));
        }
        // 200 x 100: its left quarter red. Covering a square, the picture
        // keeps its shape and its sides are cut: the left edge is blue.
        QImage picture = Filled(QSize(200, 100), Qt::blue);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 50; ++x)
                picture.setPixelColor(x, y, Qt::red);
        const QString background = TakeLookPicture(
            WriteFile(env.runDir(), QStringLiteral("我的背景.png"), Png(picture)), LookPictureRole::Background, &error);
        QCOMPARE(background, QStringLiteral("背景.png"));
        look.background = background;
        const QImage square = LookBackdrop(look, DrawKind::Roster, QSize(400, 400));
        QCOMPARE(square.size(), QSize(400, 400));
        QCOMPARE(square.pixelColor(10, 200), QColor(Qt::blue));
        // Covering a wide stage, the red quarter shows a quarter of the width.
        const QImage wide = LookBackdrop(look, DrawKind::Roster, QSize(800, 400));
        QCOMPARE(wide.pixelColor(190, 200), QColor(Qt::red));
        QCOMPARE(wide.pixelColor(210, 200), QColor(Qt::blue));
        // The themes: the red one is the draws' own backdrop; the others the
        // built-in pictures of their own.
        EventLook themed;
        QVERIFY(LookBackdrop(themed, DrawKind::Wheel, QSize(160, 90)).isNull());
        themed.theme = LookTheme::Blue;
        const QImage blue = LookBackdrop(themed, DrawKind::Wheel, QSize(160, 90));
        themed.theme = LookTheme::Gold;
        const QImage gold = LookBackdrop(themed, DrawKind::Wheel, QSize(160, 90));
        QVERIFY(!blue.isNull() && !gold.isNull());
        QVERIFY(qBlue(blue.pixel(80, 40)) > qRed(blue.pixel(80, 40)));
        QVERIFY(qRed(gold.pixel(80, 40)) > qBlue(gold.pixel(80, 40)));
    }

    // A look goes out as one file and comes back whole, logo included; a file
    // of another version is refused naming it, the look as it was.
    void aLookTravelsAsOneFile()
    {
        TestEnvironment env;
        QString error;
        EventLook look;
        look.title = QStringLiteral("星澜科技 2027 年会");
        look.subtitle = QStringLiteral("感恩同行");
        look.theme = LookTheme::Gold;
        look.rolling = QColor(0xFF, 0xF1, 0x3C);
        look.logo =
            TakeLookPicture(WriteFile(env.runDir(), QStringLiteral("logo.png"), Png(Filled(QSize(80, 40), Qt::green))),
                            LookPictureRole::Logo, &error);
        QVERIFY2(!look.logo.isEmpty(), qPrintable(error));
        const QString file = env.runDir() + QStringLiteral("/年会.xllook");
        QVERIFY2(ExportLook(look, file, &error), qPrintable(error));
        QVERIFY(QFile::remove(LookFolder() + QStringLiteral("/") + look.logo));

        const std::optional<EventLook> back = ImportLook(file, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(*back, look);
        QCOMPARE(LookLogo(*back, 40).pixelColor(5, 5), QColor(Qt::green));

        QVERIFY(SaveLook(look, &error));
        QFile changed(file);
        QVERIFY(changed.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(changed.readAll()).object();
        changed.close();
        root.insert(QStringLiteral("version"), kLookFileVersion + 1);
        const QString other = WriteFile(env.runDir(), QStringLiteral("新版.xllook"), QJsonDocument(root).toJson());
        QVERIFY(!ImportLook(other, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(other)) && error.contains(QStringLiteral("另一个版本")),
                 qPrintable(error));
        QCOMPARE(SavedLook(), look);
    }

    // The three stages show the event's title in place of the banner, its logo
    // in the top right corner at 7 % of the height, and its colours; with
    // nothing set, the classic stage.
    void stagesFollowTheLook_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("wheel") << int(DrawKind::Wheel);
        QTest::newRow("roster") << int(DrawKind::Roster);
        QTest::newRow("grid") << int(DrawKind::Grid);
    }
    void stagesFollowTheLook()
    {
        QFETCH(int, kind);
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n"));
        const auto open = [&]() -> std::unique_ptr<QDialog> {
            std::unique_ptr<QDialog> window;
            switch (DrawKind(kind)) {
            case DrawKind::Wheel: window = std::make_unique<WheelDrawWindow>(env.state); break;
            case DrawKind::Roster: window = std::make_unique<RosterDrawWindow>(env.state); break;
            case DrawKind::Grid: window = std::make_unique<GridDrawWindow>(env.state); break;
            }
            window->resize(1366, 768);
            window->show();
            return window;
        };
        {
            std::unique_ptr<QDialog> classic = open();
            QCOMPARE(classic->findChild<EventTitle*>(), nullptr);
            QVERIFY(!classic->findChild<LogoCorner*>()->isVisible());
            classic->close();
        }
        QString error;
        EventLook look;
        look.title = QStringLiteral("星澜科技 2027 年会");
        look.theme = LookTheme::Blue;
        look.logo = TakeLookPicture(
            WriteFile(env.runDir(), QStringLiteral("logo.png"), Png(Filled(QSize(300, 100), Qt::white))),
            LookPictureRole::Logo, &error);
        QVERIFY(SaveLook(look, &error));
        std::unique_ptr<QDialog> window = open();
        auto* title = window->findChild<EventTitle*>();
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->accessibleName(), look.title);
        auto* logo = window->findChild<LogoCorner*>();
        QVERIFY(logo->isVisible());
        QCOMPARE(logo->height(), int(768 * LogoCorner::kHeightShare));
        QCOMPARE(logo->width(), logo->height() * 3);
        QVERIFY(logo->geometry().right() > 1366 - 20 && logo->geometry().top() < 20);
        if (DrawKind(kind) == DrawKind::Roster) {
            auto* rolling = xl::testing::FindControl<QLabel>(*window, "透明标签1");
            QCOMPARE(rolling->palette().color(QPalette::WindowText), ColoursOf(LookTheme::Blue).rolling);
        }
        // The backdrop painted is the theme's (blue), not the red one.
        const QImage shot = window->grab().toImage();
        const QColor corner = shot.pixelColor(5, shot.height() / 2);
        QVERIFY2(corner.blue() > corner.red(), qPrintable(corner.name()));
        env.messages.answers = {1};
        window->close();
    }
    // A look chosen in an open window's menu is saved and shows on the stage
    // at once, while a roll goes on: the draw keeps rolling, and its journal,
    // record and results stay as they were. Chosen twice, nothing more changes.
    void aLookChosenInAnOpenWindowShowsAtOnce_data() { stagesFollowTheLook_data(); }
    void aLookChosenInAnOpenWindowShowsAtOnce()
    {
        QFETCH(int, kind);
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
        QString error;
        EventLook look;
        look.title = QStringLiteral("星澜科技 2027 年会");
        look.theme = LookTheme::Red;
        QVERIFY(SaveLook(look, &error));
        std::unique_ptr<QDialog> window;
        std::function<bool()> rolling;
        std::function<void()> start;
        switch (DrawKind(kind)) {
        case DrawKind::Wheel: {
            auto* wheel = new WheelDrawWindow(env.state);
            window.reset(wheel);
            start = [wheel] { wheel->draw().StartSpin(); };
            rolling = [wheel] { return wheel->draw().busy(); };
            break;
        }
        case DrawKind::Roster: {
            auto* roster = new RosterDrawWindow(env.state);
            window.reset(roster);
            start = [roster] { roster->draw().Start(RosterMode::Name); };
            rolling = [roster] { return roster->draw().busy(); };
            break;
        }
        case DrawKind::Grid: {
            env.writeRunFile("宫格抽/gongge.ini", gbk("[横排]\r\n100=3\r\n[竖排]\r\n100=2\r\n"));
            for (int i = 1; i <= 10; ++i)
                env.state.gridPrizeList.append("p" + QByteArray::number(i));
            auto* grid = new GridDrawWindow(env.state);
            window.reset(grid);
            start = [grid] { grid->draw().Start(); };
            rolling = [grid] { return grid->draw().busy(); };
            break;
        }
        }
        window->resize(1366, 768);
        window->show();
        start();
        QVERIFY(rolling());
        const QImage before = window->grab().toImage();
        const QMap<QString, QByteArray> files = DrawFiles(env.runDir());

        QMenu menu;
        QAction* blue = LookEntry(*window, menu, QStringLiteral("科技蓝"));
        QVERIFY(blue && blue->isCheckable() && !blue->isChecked());
        QVERIFY(LookEntry(*window, menu, QStringLiteral("新春红"))->isChecked());
        blue->trigger();

        EventLook expected = look;
        expected.theme = LookTheme::Blue;
        QCOMPARE(SavedLook(), expected);
        const QImage after = window->grab().toImage();
        // The theme's blue backdrop in place of the red one.
        const QColor was = before.pixelColor(5, before.height() / 2);
        const QColor is = after.pixelColor(5, after.height() / 2);
        QVERIFY2(was.red() > was.blue() && is.blue() > is.red(), qPrintable(was.name() + QLatin1Char(' ') + is.name()));
        if (DrawKind(kind) == DrawKind::Roster) {
            auto* name = xl::testing::FindControl<QLabel>(*window, "透明标签1");
            QCOMPARE(name->palette().color(QPalette::WindowText), ColoursOf(LookTheme::Blue).rolling);
        }
        auto* title = window->findChild<EventTitle*>();
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->accessibleName(), look.title);
        QVERIFY(rolling());
        QCOMPARE(DrawFiles(env.runDir()), files);

        QMenu again;
        QAction* blueAgain = LookEntry(*window, again, QStringLiteral("科技蓝"));
        QVERIFY(blueAgain->isChecked());
        blueAgain->trigger();
        QCOMPARE(SavedLook(), expected);
        QCOMPARE(window->grab().toImage(), after);
        QCOMPARE(window->findChildren<EventTitle*>().size(), 1);

        // "经典": nothing of the event's, the title gone from the stage.
        QMenu classic;
        LookEntry(*window, classic, QStringLiteral("经典"))->trigger();
        QVERIFY(SavedLook().classic());
        QVERIFY(!window->findChild<EventTitle*>() || !window->findChild<EventTitle*>()->isVisible());
        QVERIFY(rolling());
        QCOMPARE(DrawFiles(env.runDir()), files);
        env.messages.answers = {1, 1, 1};
        window->close();
    }

    // The wheel's own side menu keeps the submenu as it is made again at
    // every showing (it must not go with the menu it was made in).
    void theWheelsMenuOffersTheLooks()
    {
        TestEnvironment env;
        WheelDrawWindow window(env.state);
        auto* menu = window.findChild<QMenu*>(QStringLiteral("转盘抽奖菜单"));
        QVERIFY(menu);
        for (int showing = 0; showing < 2; ++showing) {
            emit menu->aboutToShow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const QList<QMenu*> looks = menu->findChildren<QMenu*>(QStringLiteral("菜单_活动外观"));
        QCOMPARE(looks.size(), 1);
        QAction* gold = nullptr;
        for (QAction* entry : looks.front()->actions())
            gold = entry->text() == QStringLiteral("典雅金") ? entry : gold;
        QVERIFY(gold && menu->actions().contains(looks.front()->menuAction()));
        gold->trigger();
        QCOMPARE(SavedLook().theme, LookTheme::Gold);
        env.messages.answers = {1};
        window.close();
    }

    // The look page shows a look chosen in a draw window.
    void thePageFollowsALookChosenElsewhere()
    {
        TestEnvironment env;
        LookPage page;
        QCOMPARE(page.themeBox()->currentIndex(), int(LookTheme::Red));
        QString error;
        QVERIFY(ChooseLook(1 + int(LookTheme::Gold), &error));
        QCOMPARE(page.themeBox()->currentIndex(), int(LookTheme::Gold));
        QCOMPARE(page.look().theme, LookTheme::Gold);
        QCOMPARE(page.widePreview()->look().theme, LookTheme::Gold);
    }
};

QTEST_MAIN(EventLookTest)
#include "test_event_look.moc"
