// xl_artgen OUTDIR [NAME...]
//
// Paints Xinglan Draw's built-in pictures into OUTDIR/builtin/ (the names,
// sizes and formats of pictures/builtin.h), writes OUTDIR/builtin.qrc and the
// marker header OUTDIR/builtin_resources.h, lays the starter data tree
// (prize pictures, grid prize pictures, list and INI files in GBK with "\r\n"
// line ends) in OUTDIR/starter/, and paints the program's icon for the icon
// theme into OUTDIR/icons/ (xinglan-draw-48.png, -128.png, -256.png and
// xinglan-draw.svg). The sounds of OUTDIR/starter/Music/ come
// from tools/make_sounds.sh. With NAMEs, only those built-in pictures are
// painted (for working on the artwork); nothing else is written.
//
// Run with QT_QPA_PLATFORM=offscreen: the Chinese texts need the
// "WenQuanYi Micro Hei" font (Debian package fonts-wqy-microhei).
#include "artgen/art.h"
#include "artgen/paint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringEncoder>
#include <QSvgGenerator>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Lists pictures together with their paint functions, paints them on two threads and writes the
// files that go with them. BuiltinPictures() and StarterPictures() only describe the work; main()
// puts the target folder before each name and hands the joined list to PaintAll(), which paints,
// checks and saves. Each entry states its size apart from its painter, and a mismatch ends the
// run. The resource list comes from the same entries, and the starter texts from the same name
// tables as the prize pictures, so names agree everywhere. Any failure goes through Fail() and
// ends the whole process.
struct Picture {
    QString name; // file name under builtin/ (or a starter path)
    const char* format; // "PNG", "JPG" or "BMP"
    int quality; // JPEG quality; -1 otherwise
    std::function<QImage()> paint;
    int width;
    int height;
};

// The literals are UTF-8 bytes in plain char strings, so the decoding is spelled out here once for
// all of them.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The eight wheel prizes (jiangpi.ini keys 100..800 in this order) and the
// ten grid prizes in ring order (2 x (3 + 2) cells).
const char* const kWheelPrizes[8] = {"笔记本电脑", "智能手机", "平板电脑", "蓝牙耳机",
                                     "智能手表",   "电饭煲",   "购物卡",   "保温杯"};
// The position matters: index i picks the drawing in GridPrizePicture(), while the text becomes
// both the picture's file name and a line of the grid list.
const char* const kGridPrizes[10] = {"现金红包", "蓝牙音箱", "空气炸锅", "电动牙刷", "充电宝",
                                     "谢谢参与", "加湿器",   "护眼台灯", "晴雨伞",   "毛绒公仔"};
// Sample entries for the name draw, written one to a line by WriteStarterTexts().
const char* const kNames[30] = {"王建国", "李晓梅", "张伟", "刘芳", "陈志强", "杨丽娟", "赵明", "黄静",
                                "周海涛", "吴婷婷", "徐磊", "孙悦", "胡俊杰", "朱晓燕", "高峰", "林佳怡",
                                "何振宇", "郭雪",   "马骏", "罗敏", "梁浩然", "宋佳",   "郑凯", "谢雨桐",
                                "韩冬",   "唐诗琪", "冯毅", "许婧", "邓子豪", "曹欣然"};

// Works in two passes: first the 39 pictures at normal size, then a threefold copy of 23 of them,
// 62 entries in all. Nothing is painted yet; each entry holds a function that a worker calls
// later.
std::vector<Picture> BuiltinPictures()
{
    using namespace art;
    std::vector<Picture> list;
    // The width and height given here are what PaintAll() expects of the finished image, so they
    // must change together with the painter.
    auto add = [&](const char* name, const char* format, int quality, int w, int h, std::function<QImage()> paint) {
        list.push_back({U(name), format, quality, std::move(paint), w, h});
    };
    // Largest first, so the two workers finish together.
    add("wheel_face.png", "PNG", -1, 2375, 2375, [] { return WheelFace(2375); });
    add("grid_background.jpg", "JPG", 88, 1500, 930, [] { return GridBackground(); });
    add("wheel_background.jpg", "JPG", 88, 1350, 955, [] { return WheelBackground(); });
    add("roster_background.jpg", "JPG", 88, 1350, 955, [] { return RosterBackground(); });
    add("theme_blue.jpg", "JPG", 90, 1920, 1080, [] { return ThemeBlue(); });
    add("theme_gold.jpg", "JPG", 90, 1920, 1080, [] { return ThemeGold(); });
    add("wheel_plate.bmp", "BMP", -1, 500, 500, [] { return WheelPlate(); });
    add("canvas_initial.bmp", "BMP", -1, 500, 500, [] { return CanvasInitial(); });
    // Pointer pictures: level, direction (degrees clockwise from up), size.
    struct P {
        int level;
        double direction;
        int w, h;
    };
    // Clockwise in steps of 45 degrees the levels alternate between the lower and upper four: 1 at
    // 0, 5 at 45, 2 at 90, 6 at 135. Level and direction must stay paired, as the file is named by
    // level only.
    static const P pointers[8] = {{1, 0, 250, 252},   {5, 45, 250, 250},  {2, 90, 250, 247},  {6, 135, 250, 250},
                                  {3, 180, 250, 252}, {7, 225, 250, 250}, {4, 270, 250, 248}, {8, 315, 250, 250}};
    for (const P& p : pointers) {
        const QString name = QStringLiteral("pointer_level%1.png").arg(p.level);
        // The lambda takes a copy of the entry, and the braces around the direction make a list of
        // one; start_pointer.png below passes two directions and so shows two pointers.
        list.push_back({name, "PNG", -1, [p] { return PointerPicture(p.w, p.h, {p.direction}); }, p.w, p.h});
    }
    add("start_pointer.png", "PNG", -1, 250, 252, [] { return PointerPicture(250, 252, {0.0, 45.0}); });
    add("idle.png", "PNG", -1, 200, 249, [] { return IdleSign(); });
    add("wheel_banner.bmp", "BMP", -1, 450, 80, [] { return WheelBanner(); });
    // States count from 1, and the number in the file name is the one passed to StartButton().
    for (int state = 1; state <= 4; ++state)
        list.push_back({QStringLiteral("start_button_%1.bmp").arg(state), "BMP", -1,
                        [state] { return StartButton(state); }, 80, 80});
    add("menu_side.bmp", "BMP", -1, 20, 200, [] { return MenuSide(); });
    add("frame_yellow.png", "PNG", -1, 120, 120, [] { return GridFrame(0); });
    add("frame_passed.png", "PNG", -1, 120, 120, [] { return GridFrame(1); });
    add("frame_highlight.png", "PNG", -1, 120, 120, [] { return GridFrame(2); });
    add("roster_banner.png", "PNG", -1, 450, 80, [] { return RosterBanner(); });
    add("roster_welcome.png", "PNG", -1, 200, 249, [] { return RosterWelcome(); });
    // The order must follow the index that ToolbarIcon() takes: 0 is the wheel, 4 the badge.
    const char* toolbar[5] = {"toolbar_wheel.png", "toolbar_counter.png", "toolbar_grid.png",
                              "toolbar_wheel_framed.png", "toolbar_badge.png"};
    for (int i = 0; i < 5; ++i)
        list.push_back({U(toolbar[i]), "PNG", -1, [i] { return ToolbarIcon(i); }, 48, 48});
    add("app_icon.png", "PNG", -1, 256, 256, [] { return AppIcon(256); });
    // The arguments are up, then enabled, so (false, true) is the active arrow pointing down.
    add("arrow_down.png", "PNG", -1, 9, 5, [] { return ControlArrow(false, true); });
    add("arrow_up.png", "PNG", -1, 9, 5, [] { return ControlArrow(true, true); });
    add("arrow_down_off.png", "PNG", -1, 9, 5, [] { return ControlArrow(false, false); });
    add("arrow_up_off.png", "PNG", -1, 9, 5, [] { return ControlArrow(true, false); });

    // The large sources for big screens: the pictures of the draw windows
    // painted three times as large ("name@3x"); BMPs become PNGs.
    const QStringList large{U("wheel_background.jpg"),
                            U("grid_background.jpg"),
                            U("roster_background.jpg"),
                            U("start_pointer.png"),
                            U("idle.png"),
                            U("wheel_banner.bmp"),
                            U("frame_yellow.png"),
                            U("frame_passed.png"),
                            U("frame_highlight.png"),
                            U("roster_banner.png"),
                            U("roster_welcome.png"),
                            U("arrow_down.png"),
                            U("arrow_up.png"),
                            U("arrow_down_off.png"),
                            U("arrow_up_off.png")};
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference: push_back() may move the list's storage and leave a reference
        // dangling.
        const Picture p = list[i];
        // The eight pointers are picked by prefix, the other large pictures by their full name.
        if (!large.contains(p.name) && !p.name.startsWith(QStringLiteral("pointer_level")))
            continue;
        const bool jpeg = qstrcmp(p.format, "JPG") == 0;
        const QString name = p.name.section(QLatin1Char('.'), 0, 0) + (jpeg ? U("@3x.jpg") : U("@3x.png"));
        auto paint = p.paint;
        list.push_back({name, jpeg ? "JPG" : "PNG", p.quality,
                        [paint] {
                            // The painter is the one for the normal size; only the scale around it
                            // differs. It must go back to 1, since the same thread goes on to
                            // paint pictures at normal size.
                            SetPictureScale(3);
                            QImage image = paint();
                            SetPictureScale(1);
                            return image;
                        },
                        p.width * 3, p.height * 3});
    }
    return list;
}

// Describes 8 wheel prizes as PNG and 10 grid prizes as JPEG. The names hold their folder below
// starter/, and main() adds that first part.
std::vector<Picture> StarterPictures()
{
    std::vector<Picture> list;
    for (int i = 0; i < 8; ++i) {
        const QString name = U(kWheelPrizes[i]);
        // Index and name are captured by value because the painting happens after this loop has
        // ended.
        list.push_back({U("奖品/") + name + U(".png"), "PNG", -1, [i, name] { return art::WheelPrizePicture(i, name); },
                        300, 300});
    }
    for (int i = 0; i < 10; ++i) {
        const QString name = U(kGridPrizes[i]);
        list.push_back({U("宫格抽/奖品/") + name + U(".jpg"), "JPG", 92,
                        [i, name] { return art::GridPrizePicture(i, name); }, 84, 84});
    }
    return list;
}

// Used from both painting threads as well as from main(). As it does not return, callers need no
// error path of their own.
[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "xl_artgen: %s\n", qPrintable(message));
    std::exit(1);
}

// Makes missing parent folders first and replaces an existing file. A short write counts as a
// failure, just like a file that cannot be opened.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Fail(QStringLiteral("cannot write ") + path);
}

// A GBK text file: every line ended by "\r\n".
void WriteGbkLines(const QString& path, const QStringList& lines)
{
    // The encoder is looked up by name, and whether GBK is known depends on how Qt was built,
    // hence the check.
    QStringEncoder gbk("GBK");
    if (!gbk.isValid())
        Fail(QStringLiteral("no GBK encoder"));
    QByteArray bytes;
    for (const QString& line : lines) {
        const QByteArray encoded = gbk.encode(line);
        // Checked after each line so that the message can name the text at fault, and before
        // anything is written, so no partly encoded file is left.
        if (gbk.hasError())
            Fail(QStringLiteral("not encodable in GBK: ") + line);
        bytes += encoded;
        bytes += "\r\n";
    }
    WriteBytes(path, bytes);
}

// Paints and saves the pictures on two worker threads.
void PaintAll(const std::vector<Picture>& pictures, const QString& folder)
{
    // The one thing the workers share for dividing the work: each index is handed out once, to
    // whichever thread asks next.
    std::atomic<size_t> next{0};
    std::mutex report;
    auto work = [&] {
        for (;;) {
            // With three pictures one thread may take 0 and 2 and the other 1; the next two
            // requests get 3 and 4, which are past the end, and both threads finish.
            const size_t i = next++;
            if (i >= pictures.size())
                return;
            const Picture& p = pictures[i];
            QElapsedTimer timer;
            timer.start();
            const QImage image = p.paint();
            // Catches a painter and a list entry that have drifted apart, for example a threefold
            // picture that comes out at its normal size.
            if (image.width() != p.width || image.height() != p.height)
                Fail(QStringLiteral("%1 painted at %2x%3, listed as %4x%5")
                         .arg(p.name)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(p.width)
                         .arg(p.height));
            art::Save(image, folder + QLatin1Char('/') + p.name, p.format, p.quality);
            if (qEnvironmentVariableIsSet("XL_ARTGEN_VERBOSE")) {
                // Keeps the report lines of the two threads apart; painting and saving run outside
                // this lock.
                std::lock_guard<std::mutex> lock(report);
                std::printf("  %-28s %6lld ms\n", qPrintable(p.name), static_cast<long long>(timer.elapsed()));
            }
        }
    };
    // The calling thread is the second worker, so one extra thread is enough. The join must come
    // before the return, because the lambda refers to locals of this function.
    std::thread helper(work);
    work();
    helper.join();
}

// Writes the text side of the starter tree from the same tables as the starter pictures, so a
// prize renamed in its table changes in lists, INI file and picture name together.
void WriteStarterTexts(const QString& starter)
{
    QStringList wheel;
    QStringList ini{U("[奖品]")};
    for (int i = 0; i < 8; ++i) {
        wheel << U(kWheelPrizes[i]);
        // The key is the level times 100: i = 0 gives "100=" and i = 7 gives "800=", each followed
        // by the prize name.
        ini << QStringLiteral("%1=").arg((i + 1) * 100) + U(kWheelPrizes[i]);
    }
    WriteGbkLines(starter + U("/奖品/jiangpi.ini"), ini);
    WriteGbkLines(starter + U("/奖品名单/抽奖奖品.txt"), wheel);

    QStringList grid;
    for (const char* name : kGridPrizes)
        grid << U(name);
    WriteGbkLines(starter + U("/奖品名单/宫格抽奖奖品.txt"), grid);
    // Three cells across and two down make a ring of 2 x (3 + 2) = 10 cells, one for each entry of
    // kGridPrizes. A change here needs a table of matching length.
    WriteGbkLines(starter + U("/宫格抽/gongge.ini"), {U("[横排]"), U("100=3"), U("[竖排]"), U("100=2")});

    QStringList numbers;
    // Three digits wide, base 10, filled with zeros: 1 becomes "001" and 30 becomes "030".
    for (int i = 1; i <= 30; ++i)
        numbers << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    WriteGbkLines(starter + U("/奖品名单/号码抽奖名单.txt"), numbers);
    QStringList names;
    for (const char* name : kNames)
        names << U(name);
    WriteGbkLines(starter + U("/奖品名单/姓名抽奖名单.txt"), names);
    // The fixed list takes the first three wheel prizes, so it follows any change to that table.
    WriteGbkLines(starter + U("/奖品名单/固定抽奖名单.txt"),
                  {U(kWheelPrizes[0]), U(kWheelPrizes[1]), U(kWheelPrizes[2])});
}

// The icon for the icon theme: PNG at the sizes of the theme's folders, and
// the same drawing as SVG.
void WriteIcons(const QString& folder)
{
    for (int size : {48, 128, 256})
        art::Save(art::AppIcon(size), folder + QStringLiteral("/xinglan-draw-%1.png").arg(size), "PNG");
    const QString svgPath = folder + QStringLiteral("/xinglan-draw.svg");
    QSvgGenerator svg;
    svg.setFileName(svgPath);
    svg.setSize(QSize(256, 256));
    // The view box equals the size, so one unit of the drawing is one unit of the picture, and the
    // 256 passed to PaintAppIcon() fills it.
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Xinglan Draw"));
    svg.setDescription(QStringLiteral("The icon of Xinglan Draw: a prize wheel on a red tile"));
    QPainter painter;
    if (!painter.begin(&svg))
        Fail(QStringLiteral("cannot write ") + svgPath);
    art::Prepare(painter);
    art::PaintAppIcon(painter, 256);
    // The generator puts out its document as painting ends, so the result of end() matters as much
    // as that of begin().
    if (!painter.end())
        Fail(QStringLiteral("cannot write ") + svgPath);
}

// Passes Qt's messages on, except the offscreen platform's note that a build
// machine has no XDG_RUNTIME_DIR (it needs none).
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s%s\n", type >= QtWarningMsg ? "xl_artgen: " : "", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QGuiApplication, whose constructor loads the platform plugin. A value
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application object so that messages from its start pass through the
    // filter too.
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    // Qt has taken its own options out by now, so entry 0 is the program, 1 is OUTDIR and the rest
    // are NAMEs.
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: xl_artgen OUTDIR [NAME...]\n");
        return 2;
    }
    // Can only be asked once the application exists. Without this check Qt would quietly draw the
    // Chinese texts in some other font.
    if (!QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        Fail(QStringLiteral(
            "the font \"WenQuanYi Micro Hei\" is missing: install the Debian package fonts-wqy-microhei"));

    QElapsedTimer total;
    total.start();
    const QString out = QDir(args[1]).absolutePath();
    const QString builtin = out + QStringLiteral("/builtin");
    std::vector<Picture> pictures = BuiltinPictures();

    if (args.size() > 2) {
        // Only the named pictures (built-in or starter), for working on the artwork.
        std::vector<Picture> chosen;
        std::vector<Picture> starter = StarterPictures();
        for (Picture& p : pictures)
            if (args.contains(p.name))
                chosen.push_back(
                    {QStringLiteral("builtin/") + p.name, p.format, p.quality, p.paint, p.width, p.height});
        // Starter names include their subfolder, and the single word "starter" selects all 18 of
        // them.
        for (Picture& p : starter)
            if (args.contains(p.name) || args.contains(QStringLiteral("starter")))
                chosen.push_back(
                    {QStringLiteral("starter/") + p.name, p.format, p.quality, p.paint, p.width, p.height});
        PaintAll(chosen, out);
        return 0;
    }

    // A copy, because the resource list further down needs the bare names in `pictures` while this
    // one gets folder prefixes.
    std::vector<Picture> all = pictures;
    for (Picture& p : StarterPictures())
        all.push_back({QStringLiteral("starter/") + p.name, p.format, p.quality, p.paint, p.width, p.height});
    // The starter entries already have their prefix, so whatever lacks it is a built-in picture.
    // With 62 built-in and 18 starter entries the list holds 80.
    for (Picture& p : all)
        if (!p.name.startsWith(QStringLiteral("starter/")))
            p.name = QStringLiteral("builtin/") + p.name;
    PaintAll(all, out);

    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/builtin\">\n";
    for (const Picture& p : pictures) {
        // The alias leaves out the folder, since the resource prefix already supplies it:
        // "idle.png" is reached as :/builtin/idle.png. The path between the tags is relative to
        // the .qrc file.
        qrc += "  <file alias=\"" + p.name.toUtf8() + "\">builtin/" + p.name.toUtf8() + "</file>\n";
        // The arrows once more for the control look's style sheet, under the
        // suffix its reader reads without plugins (BuiltinSheetPath).
        if (p.name.startsWith(QStringLiteral("arrow_")))
            qrc += "  <file alias=\"" + p.name.section(QLatin1Char('.'), 0, 0).toUtf8() + ".builtin\">builtin/"
                + p.name.toUtf8() + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    WriteBytes(out + QStringLiteral("/builtin.qrc"), qrc);
    WriteBytes(out + QStringLiteral("/builtin_resources.h"),
               "// Present when the built-in pictures are compiled in (tools/art.cmake).\n#pragma once\n");

    WriteStarterTexts(out + QStringLiteral("/starter"));
    // WriteIcons() has the SVG opened by its path, and opening a file does not create its folder.
    QDir().mkpath(out + QStringLiteral("/icons"));
    WriteIcons(out + QStringLiteral("/icons"));
    // Written after all other files: a failure earlier ends the process, so a fresh stamp means
    // that the run got through. The NAME branch returns before this point and leaves the stamp
    // alone.
    WriteBytes(out + QStringLiteral("/artgen.stamp"), QByteArray::number(total.elapsed()) + " ms\n");
    std::printf("xl_artgen: %zu pictures in %lld ms\n", all.size(), static_cast<long long>(total.elapsed()));
    return 0;
}
