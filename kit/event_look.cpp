/*
 * Turns the event's appearance settings into an EventLook, checks and stores the pictures that go
 * with it, and paints titles, signs and backdrops from it. SavedLook reads the settings, ShownLook
 * keeps that result until a look setting or the run directory changes, and SaveLook writes the
 * values back and signals LookChanges. A picture given by the organiser, directly or inside a look
 * file, is decoded by DecodeLookPicture before StoreLookPicture puts it in the look folder. The
 * painting functions fetch pictures from that folder through a cache shared between threads.
 * LookBackdrop also keeps a few finished, scaled stages.
 */
#include "kit/event_look.h"

#include "data/paths.h"
#include "data/program_settings.h"
#include "kit/fonts.h"
#include "pictures/builtin.h"
#include "runtime/files.h"
#include "runtime/gbk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace xl {

namespace {

// ExportLook writes this mark and ImportLook compares it exactly, so changing it makes files
// exported earlier unreadable.
constexpr const char* kLookFileFormat = "xinglan-look";

// An unset colour becomes empty text, which ColourFrom turns back into "unset", so "use the
// theme's colour" survives both the settings and a look file.
QString Colour(const std::optional<QColor>& colour)
{
    return colour ? colour->name(QColor::HexRgb) : QString();
}

// Takes exactly six hex digits after the "#", as Colour writes them. Colour names, short forms
// such as #fff and empty text give nullopt, and the look then falls back to the theme's colour.
std::optional<QColor> ColourFrom(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (!hex.match(text.trimmed()).hasMatch())
        return std::nullopt;
    return QColor(text.trimmed());
}

QString SettingText(Setting which)
{
    return FromGbk(ProgramSettings::Current().TextOf(which));
}

// A file name of the look folder: a plain name, no way out of it.
bool PlainName(const QString& name)
{
    // SavedLook drops a name that fails here, because LookLogo and LookBackground append the name
    // to the folder path as it stands. The check runs on the GBK form of the name.
    return !name.isEmpty() && IsSafeFileName(ToGbk(name));
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// An SVG without scripts, event handlers, embedded documents or references to
// anything outside itself: a logo is a picture, never a program or a fetch.
bool SafeSvg(const QByteArray& bytes, QString* why)
{
    // The patterns below are written in lower case, so the text is lowered once and <SCRIPT or
    // OnLoad= match as well.
    const QString text = QString::fromUtf8(bytes).toLower();
    static const QRegularExpression handler(QStringLiteral("\\son[a-z]+\\s*="));
    static const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*[\"']\\s*([^\"'\\s]*)"));
    static const QRegularExpression external(QStringLiteral("url\\(\\s*['\"]?\\s*(?!#)"));
    if (text.contains(QLatin1String("<script")) || handler.match(text).hasMatch()) {
        *why = QStringLiteral("含有脚本");
        return false;
    }
    if (text.contains(QLatin1String("<foreignobject")) || text.contains(QLatin1String("<!entity"))
        || text.contains(QLatin1String("<iframe"))) {
        *why = QStringLiteral("含有嵌入的文档");
        return false;
    }
    // Looks at each quoted href or src, xlink:href included. "#g1" and "data:image/png;..." pass,
    // while "logo.png", a web address or an empty target is refused.
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (!target.startsWith(QLatin1Char('#')) && !target.startsWith(QLatin1String("data:image/"))) {
            *why = QStringLiteral("引用了外部文件");
            return false;
        }
    }
    if (external.match(text).hasMatch()) {
        *why = QStringLiteral("引用了外部文件");
        return false;
    }
    return true;
}

// A long XML prologue or comment can push the svg element past the first 1024 bytes. The whole
// content is therefore searched, but only when the head shows an XML declaration, which spares
// large PNG and JPEG files the lowered copy.
bool LooksLikeSvg(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(1024).toLower();
    return head.contains("<svg") || (head.contains("<?xml") && bytes.toLower().contains("<svg"));
}

// Decoded pictures of the look folder, by path, size and time of change.
struct CachedPicture {
    qint64 size = -1;
    QDateTime changed;
    int height = 0;
    QImage image;
};

// Returns the decoded picture as long as the file's size and time of change match the stored
// entry, otherwise decodes it again and replaces the entry. A failed decode is stored too, as a
// null image, so a bad file is not tried again at each repaint until it changes. The error text is
// dropped here, and callers see just the null image.
QImage Cached(const QString& path, LookPictureRole role, int height)
{
    // A picture may be decoded ahead on another thread (the look page takes
    // a new one aside): the cache is shared, the decoding is not under lock.
    static QMutex guard;
    static QHash<QString, CachedPicture> cache;
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // Only an SVG is drawn for a height: a PNG or JPEG is decoded once
    // whatever size each stage shows it at.
    if (!path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        height = 0;
    // The height is part of the key, so an SVG logo shown at 60 and at 200 pixels has two entries,
    // each drawn sharp for its size. Other pictures have height 0 and share one entry.
    const QString key =
        path + QLatin1Char('|') + QString::number(int(role)) + QLatin1Char('|') + QString::number(height);
    {
        const QMutexLocker locked(&guard);
        const auto it = cache.constFind(key);
        if (it != cache.constEnd() && it->size == info.size() && it->changed == info.lastModified())
            return it->image;
    }
    // The lock is released during decoding, so two threads missing the same key may both decode
    // it. The later insert replaces the earlier one with an equal picture.
    QString error;
    const CachedPicture made{info.size(), info.lastModified(), height, ReadLookPicture(path, role, &error, height)};
    const QMutexLocker locked(&guard);
    cache.insert(key, made);
    return made.image;
}

} // namespace

// These names are also the stored form of the theme in the settings and in look files. After a
// rename, SavedLook would read an old name as Red and ImportLook would refuse the file.
QString ThemeName(LookTheme theme)
{
    switch (theme) {
    case LookTheme::Red: return QStringLiteral("新春红");
    case LookTheme::Blue: return QStringLiteral("科技蓝");
    case LookTheme::Gold: return QStringLiteral("典雅金");
    }
    return {};
}

std::optional<LookTheme> ThemeNamed(const QString& name)
{
    // Walks the enum by number, so the themes must stay numbered from 0 without gaps and
    // kLookThemeCount must grow with them.
    for (int i = 0; i < kLookThemeCount; ++i) {
        if (ThemeName(LookTheme(i)) == name.trimmed())
            return LookTheme(i);
    }
    return std::nullopt;
}

ThemeColours ColoursOf(LookTheme theme)
{
    // The five colours are given by position in the order of ThemeColours: rolling, result, card,
    // cardText, accent. Reordering that struct would swap colours here without a compile error.
    switch (theme) {
    case LookTheme::Red:
        return {QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF), QColor(0xD6, 0x1C, 0x12), QColor(0xFF, 0xD6, 0x5A),
                QColor(0xFF, 0xD6, 0x5A)};
    case LookTheme::Blue:
        return {QColor(0x8C, 0xF0, 0xFF), QColor(0xFF, 0xFF, 0xFF), QColor(0x0B, 0x2E, 0x6E), QColor(0x9E, 0xEB, 0xFF),
                QColor(0x4F, 0xC3, 0xFF)};
    case LookTheme::Gold:
        return {QColor(0xF6, 0xD2, 0x7A), QColor(0xFF, 0xF4, 0xD6), QColor(0x24, 0x1A, 0x10), QColor(0xE8, 0xC3, 0x6A),
                QColor(0xD9, 0xB0, 0x52)};
    }
    return {};
}

// Compares with a default EventLook, so the Red theme with no text, pictures or own colours is the
// classic look, while Blue or Gold alone is not.
bool EventLook::classic() const
{
    return *this == EventLook{};
}

// The organiser's three colours replace the theme's one by one. With a Blue look and just a
// rolling colour set, result and card stay Blue's. The card's text and the accent come from the
// theme in either case.
ThemeColours EventLook::colours() const
{
    ThemeColours c = ColoursOf(theme);
    if (rolling)
        c.rolling = *rolling;
    if (result)
        c.result = *result;
    if (card)
        c.card = *card;
    return c;
}

QString LookFolder()
{
    return RunPathU8("\\活动外观");
}

// Does not fail: an unknown theme becomes Red, a refused picture name becomes no picture and an
// unreadable colour becomes unset, so a damaged settings file still gives a usable look.
EventLook SavedLook()
{
    EventLook look;
    look.title = SettingText(Setting::LookTitle).trimmed();
    look.subtitle = SettingText(Setting::LookSubtitle).trimmed();
    look.theme = ThemeNamed(SettingText(Setting::LookTheme)).value_or(LookTheme::Red);
    const QString logo = SettingText(Setting::LookLogo).trimmed();
    look.logo = PlainName(logo) ? logo : QString();
    const QString background = SettingText(Setting::LookBackground).trimmed();
    look.background = PlainName(background) ? background : QString();
    look.rolling = ColourFrom(SettingText(Setting::LookRolling));
    look.result = ColourFrom(SettingText(Setting::LookResult));
    look.card = ColourFrom(SettingText(Setting::LookCard));
    return look;
}

// The reference points at one static object that is overwritten on the next reload. A caller that
// must compare an old look with a new one has to keep a copy.
const EventLook& ShownLook()
{
    static EventLook shown;
    static QString folder;
    static bool stale = true;
    // A static initialised by a lambda runs once, so the settings signal is connected a single
    // time however often this function is called.
    static const bool following = [] {
        QObject::connect(&ProgramSettings::Current(), &ProgramSettings::changed, [](Setting which) {
            // Relies on the look's settings standing together in the Setting enum, from LookTitle
            // to LookCard. A look setting declared outside that range would not refresh the shown
            // look.
            if (int(which) >= int(Setting::LookTitle) && int(which) <= int(Setting::LookCard))
                stale = true;
        });
        return true;
    }();
    Q_UNUSED(following);
    // The run directory is compared as well, since both the settings and the look folder belong to
    // it.
    if (stale || folder != RunDirectory()) {
        shown = SavedLook();
        folder = RunDirectory();
        stale = false;
    }
    return shown;
}

bool SaveLook(const EventLook& look, QString* error)
{
    const struct {
        Setting setting;
        QString value;
    } values[] = {
        {Setting::LookTitle, look.title},
        {Setting::LookSubtitle, look.subtitle},
        {Setting::LookTheme, ThemeName(look.theme)},
        {Setting::LookLogo, look.logo},
        {Setting::LookBackground, look.background},
        {Setting::LookRolling, Colour(look.rolling)},
        {Setting::LookResult, Colour(look.result)},
        {Setting::LookCard, Colour(look.card)},
    };
    // Stops at the first value that fails. The values before it stay written, so a failed save can
    // leave a mixture of the old and the new look.
    bool saved = true;
    for (const auto& v : values) {
        if (!ProgramSettings::Current().SaveText(v.setting, ToGbk(v.value))) {
            *error = QStringLiteral("活动外观没能保存到 %1。").arg(Shown(ProgramSettingsPath()));
            saved = false;
            break;
        }
    }
    // Some values may be saved before one failed: the stages show what is saved.
    emit LookChanges::Current().saved();
    return saved;
}

LookChanges& LookChanges::Current()
{
    static LookChanges changes;
    return changes;
}

QStringList LookChoiceNames()
{
    QStringList names{QStringLiteral("经典")};
    for (int i = 0; i < kLookThemeCount; ++i)
        names << ThemeName(LookTheme(i));
    return names;
}

// Choice 0 is the classic look and a theme is its enum value plus one, so Blue gives 2. Red with
// nothing else set equals the classic look and gives 0, not 1.
int LookChoiceOf(const EventLook& look)
{
    return look.classic() ? 0 : 1 + int(look.theme);
}

// The reverse of the numbering in LookChoiceOf: choice 3 gives LookTheme(2), Gold. A number
// outside the menu falls back to the classic look, which also clears title, pictures and colours.
EventLook LookChosen(const EventLook& look, int choice)
{
    if (choice <= 0 || choice >= kLookChoiceCount)
        return EventLook{};
    EventLook chosen = look;
    chosen.theme = LookTheme(choice - 1);
    return chosen;
}

bool CelebrationOn()
{
    // A saved choice wins, on or off. Without one the answer follows the shown look, so it can
    // change when the organiser picks another theme.
    return SavedSwitch(Setting::LookCelebrate).value_or(!ShownLook().classic());
}

bool SaveCelebration(bool on, QString* error)
{
    if (!SaveSwitch(Setting::LookCelebrate, on)) {
        *error = QStringLiteral("庆祝效果的选择没能保存到 %1。").arg(Shown(ProgramSettingsPath()));
        return false;
    }
    return true;
}

// Checks from cheap to costly: SVG content first, then the format, then the size from the header,
// and the pixels last. Each refusal sets `error` and returns a null image, so callers need test
// just the image.
QImage DecodeLookPicture(const QByteArray& bytes, const QString& shownName, LookPictureRole role, QString* error,
                         int svgHeight)
{
    const bool logo = role == LookPictureRole::Logo;
    const qint64 maxPixels = logo ? kMaxLogoPixels : kMaxBackgroundPixels;
    const QString what = logo ? QStringLiteral("标志") : QStringLiteral("背景图片");
    if (LooksLikeSvg(bytes)) {
        QString why;
        if (!logo) {
            *error = QStringLiteral("背景图片请用 PNG 或 JPEG：%1").arg(shownName);
            return {};
        }
        if (!SafeSvg(bytes, &why)) {
            *error = QStringLiteral("这个 SVG 标志%1，不能使用：%2").arg(why, shownName);
            return {};
        }
        // Qt reads SVG through a plugin, which may not be installed beside the program. Asking
        // first gives the organiser a sentence that says what to do instead.
        if (!QImageReader::supportedImageFormats().contains("svg")) {
            *error = QStringLiteral("这台电脑上的程序读不了 SVG 标志，请改用 PNG 或 JPEG：%1").arg(shownName);
            return {};
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is a static setting of QImageReader, so from here on it applies to the program's
    // other readers too. A background of 50 million pixels at 4 bytes each needs about 191 MB and
    // fits under 256.
    reader.setAllocationLimit(kLookAllocationLimitMb);
    // The reader works on a buffer without a file name, so the format comes from the content. A
    // PNG named .jpg is accepted, and a GIF named .png is refused.
    const QByteArray format = reader.format();
    const bool svg = format == "svg" || format == "svgz";
    if (format != "png" && format != "jpeg" && !(svg && logo)) {
        *error = QStringLiteral("%1不是能用的 PNG%2 图片：%3")
                     .arg(what, logo ? QStringLiteral("、JPEG 或 SVG") : QStringLiteral(" 或 JPEG"), shownName);
        return {};
    }
    // An SVG is measured at the size it will be drawn, not at its own. One of 200×100 at height
    // 512 counts as 1024×512, and one of 1000×10 becomes 51200×512, over 26 million pixels, and is
    // refused as a logo. The minimum of 1 keeps a very narrow drawing from rounding to no width.
    QSize size = reader.size();
    if (svg && size.isValid() && size.height() > 0)
        size = QSize(std::max(1, int(std::lround(double(size.width()) * svgHeight / size.height()))), svgHeight);
    if (!size.isValid() || size.isEmpty()) {
        *error = QStringLiteral("%1读不出来（文件可能不完整）：%2").arg(what, shownName);
        return {};
    }
    // Refused by its size before a pixel is decoded.
    if (qint64(size.width()) * size.height() > maxPixels) {
        *error = QStringLiteral("%1太大（%2×%3 像素，最多 %4 百万像素）：%5")
                     .arg(what)
                     .arg(size.width())
                     .arg(size.height())
                     .arg(maxPixels / 1000000)
                     .arg(shownName);
        return {};
    }
    // Must come before read(), so that the vector drawing is rendered at the target size rather
    // than enlarged afterwards.
    if (svg)
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("%1读不出来（文件可能不完整）：%2").arg(what, shownName);
        return {};
    }
    return image;
}

bool LookPictureIsSvg(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && LooksLikeSvg(file.read(1024));
}

QImage ReadLookPicture(const QString& path, LookPictureRole role, QString* error, int svgHeight)
{
    const qint64 maxBytes = role == LookPictureRole::Logo ? kMaxLogoBytes : kMaxBackgroundBytes;
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("找不到图片：%1").arg(Shown(path));
        return {};
    }
    if (info.size() > maxBytes) {
        *error = QStringLiteral("图片文件太大（%1 MB，最多 %2 MB）：%3")
                     .arg(info.size() / (1024 * 1024))
                     .arg(maxBytes / (1024 * 1024))
                     .arg(Shown(path));
        return {};
    }
    return DecodeLookPicture(ReadFileBytes(path), Shown(path), role, error, svgHeight);
}

namespace {

// Writes checked bytes into the look folder as "标志" / "背景" with the
// picture's extension; the name, or empty with `error` set.
QString StoreLookPicture(const QByteArray& bytes, const QString& extension, LookPictureRole role, QString* error)
{
    // The name is fixed by role and extension, so a new PNG logo overwrites the previous PNG logo.
    // Cached notices this by the file's size and time of change, not by its name.
    const QString folder = LookFolder();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("没能建立文件夹：%1").arg(Shown(folder));
        return {};
    }
    const QString name =
        (role == LookPictureRole::Logo ? QStringLiteral("标志.") : QStringLiteral("背景.")) + extension.toLower();
    const QString path = folder + QLatin1Char('/') + name;
    const WriteResult written = WriteFileBytes(path, bytes);
    if (!written) {
        *error = QStringLiteral("图片没能保存到 %1：%2").arg(Shown(path), written.reason);
        return {};
    }
    return name;
}

// Names the picture by its content, whatever the source file was called. The svg ending matters
// later, because Cached gives a drawing height just to names ending in .svg.
QString ExtensionOf(const QByteArray& bytes)
{
    if (LooksLikeSvg(bytes))
        return QStringLiteral("svg");
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    return QStringLiteral("jpg");
}

} // namespace

QString TakeLookPicture(const QString& path, LookPictureRole role, QString* error)
{
    // Decoded purely as a check: the image is thrown away and the original bytes are stored, so
    // nothing is lost by encoding again.
    if (ReadLookPicture(path, role, error).isNull())
        return {};
    const QByteArray bytes = ReadFileBytes(path);
    return StoreLookPicture(bytes, ExtensionOf(bytes), role, error);
}

QImage LookLogo(const EventLook& look, int height)
{
    if (look.logo.isEmpty())
        return {};
    // The floor of 16 keeps a tiny or zero height from asking for an SVG with no pixels, which
    // would be refused.
    return Cached(LookFolder() + QLatin1Char('/') + look.logo, LookPictureRole::Logo, std::max(16, height));
}

QImage LookBackground(const EventLook& look)
{
    if (look.background.isEmpty())
        return {};
    // The height has no effect here: backgrounds are PNG or JPEG, which are decoded at their own
    // size.
    return Cached(LookFolder() + QLatin1Char('/') + look.background, LookPictureRole::Background, 512);
}

// ---- one file ---------------------------------------------------------------

bool ExportLook(const EventLook& look, const QString& path, QString* error)
{
    QJsonObject root{{QStringLiteral("format"), QString::fromUtf8(kLookFileFormat)},
                     {QStringLiteral("version"), kLookFileVersion},
                     {QStringLiteral("title"), look.title},
                     {QStringLiteral("subtitle"), look.subtitle},
                     {QStringLiteral("theme"), ThemeName(look.theme)},
                     {QStringLiteral("rolling"), Colour(look.rolling)},
                     {QStringLiteral("result"), Colour(look.result)},
                     {QStringLiteral("card"), Colour(look.card)}};
    // A picture that is unset, missing or empty on disk is left out and the export still succeeds.
    // The imported look then has no such picture. File names are not written, since ImportLook
    // stores the pictures under names of its own.
    const auto picture = [&](const char* key, const QString& name) {
        if (name.isEmpty())
            return;
        const QByteArray bytes = ReadFileBytes(LookFolder() + QLatin1Char('/') + name);
        // Base64 turns three bytes into four characters, so a 30 MB background adds 40 MB to a
        // file that ImportLook holds to 64 MB.
        if (!bytes.isEmpty())
            root.insert(QString::fromUtf8(key), QString::fromLatin1(bytes.toBase64()));
    };
    picture("logo", look.logo);
    picture("background", look.background);
    const WriteResult written = WriteFileBytes(path, QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!written) {
        *error = QStringLiteral("外观文件没能保存到 %1：%2").arg(Shown(path), written.reason);
        return false;
    }
    return true;
}

// Refuses as a whole on an unknown theme or a picture that cannot be used, but reads an unusable
// colour as unset. Nothing is written to the look folder until the checks are done, and the
// settings are left to the caller, who passes the result to SaveLook.
std::optional<EventLook> ImportLook(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const QString shown = Shown(path);
    if (!info.isFile()) {
        *error = QStringLiteral("找不到外观文件：%1").arg(shown);
        return std::nullopt;
    }
    if (info.size() > kMaxLookFileBytes) {
        *error = QStringLiteral("外观文件太大（最多 %1 MB）：%2").arg(kMaxLookFileBytes / (1024 * 1024)).arg(shown);
        return std::nullopt;
    }
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(ReadFileBytes(path), &parsed);
    const QJsonObject root = document.object();
    if (parsed.error != QJsonParseError::NoError || !document.isObject()
        || root.value(QStringLiteral("format")).toString() != QString::fromUtf8(kLookFileFormat)) {
        *error = QStringLiteral("这不是星澜抽奖的外观文件：%1").arg(shown);
        return std::nullopt;
    }
    // A missing or non-numeric version reads as -1, which never equals the supported one, so such
    // a file is refused too.
    const int version = root.value(QStringLiteral("version")).toInt(-1);
    if (version != kLookFileVersion) {
        *error = QStringLiteral("外观文件来自另一个版本（格式 %1，本程序读格式 %2），没有导入：%3")
                     .arg(version)
                     .arg(kLookFileVersion)
                     .arg(shown);
        return std::nullopt;
    }
    EventLook look;
    // Trimmed before cutting, so leading blanks do not use up the length. The limits of 60 and 80
    // count QChars, which are UTF-16 units.
    look.title = root.value(QStringLiteral("title")).toString().trimmed().left(60);
    look.subtitle = root.value(QStringLiteral("subtitle")).toString().trimmed().left(80);
    const std::optional<LookTheme> theme = ThemeNamed(root.value(QStringLiteral("theme")).toString());
    if (!theme) {
        *error = QStringLiteral("外观文件的主题不认识，没有导入：%1").arg(shown);
        return std::nullopt;
    }
    look.theme = *theme;
    look.rolling = ColourFrom(root.value(QStringLiteral("rolling")).toString());
    look.result = ColourFrom(root.value(QStringLiteral("result")).toString());
    look.card = ColourFrom(root.value(QStringLiteral("card")).toString());
    // Every picture checked before any is taken.
    struct Taken {
        QByteArray bytes;
        LookPictureRole role;
        // Points into the local `look`, so the second loop can set logo or background without
        // knowing which it handles. The pointer is valid only while `look` lives in this function.
        QString* name;
    };
    std::vector<Taken> pictures;
    for (const auto& [key, role, name] : {std::tuple{"logo", LookPictureRole::Logo, &look.logo},
                                          std::tuple{"background", LookPictureRole::Background, &look.background}}) {
        const QString encoded = root.value(QString::fromUtf8(key)).toString();
        if (encoded.isEmpty())
            continue;
        const QByteArray bytes = QByteArray::fromBase64(encoded.toLatin1());
        const qint64 maxBytes = role == LookPictureRole::Logo ? kMaxLogoBytes : kMaxBackgroundBytes;
        QString why;
        // The size of the decoded bytes is checked here because DecodeLookPicture bounds the
        // pixels but not the bytes. For pictures read from disk ReadLookPicture does this.
        if (bytes.size() > maxBytes) {
            *error = QStringLiteral("外观文件里的图片太大，没有导入：%1").arg(shown);
            return std::nullopt;
        }
        if (DecodeLookPicture(bytes, shown, role, &why).isNull()) {
            *error = QStringLiteral("外观文件里的图片不能用，没有导入。%1").arg(why);
            return std::nullopt;
        }
        pictures.push_back({bytes, role, name});
    }
    for (const Taken& t : pictures) {
        *t.name = StoreLookPicture(t.bytes, ExtensionOf(t.bytes), t.role, error);
        if (t.name->isEmpty())
            return std::nullopt;
    }
    return look;
}

// ---- painting ---------------------------------------------------------------

QImage LookBackdrop(const EventLook& look, DrawKind kind, QSize pixels)
{
    Q_UNUSED(kind);
    if (pixels.isEmpty())
        return {};
    QImage source = LookBackground(look);
    if (source.isNull()) {
        // A null image tells the caller to paint the classic backdrop. An own picture that cannot
        // be read also ends here, falling back to the theme's backdrop.
        if (look.theme == LookTheme::Red)
            return {};
        source = BuiltinImage(look.theme == LookTheme::Blue ? "theme_blue.jpg" : "theme_gold.jpg");
    }
    if (source.isNull())
        return {};
    // Scaled once per picture and size: the three stages, the wall, the
    // console's miniature and the page's previews ask for a few sizes each.
    struct Scaled {
        qint64 source;
        QSize pixels;
        QImage image;
    };
    static std::vector<Scaled> made;
    constexpr std::size_t kKept = 6;
    // Copies of a QImage share one cacheKey, so pictures served from Cached hit this list until
    // the file is decoded anew. A hit moves to the front, and a seventh entry pushes out the one
    // unused for longest.
    for (auto it = made.begin(); it != made.end(); ++it) {
        if (it->source == source.cacheKey() && it->pixels == pixels) {
            std::rotate(made.begin(), it, it + 1); // the latest first
            return made.front().image;
        }
    }
    // Covers the stage keeping the picture's proportions, centred.
    const QImage scaled = ScaledPixels(source, pixels, Qt::KeepAspectRatioByExpanding);
    // The result is opaque, and the black fill shows through wherever the organiser's PNG is
    // transparent.
    QImage out(pixels, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    // The offsets are zero or negative because the scaled picture covers the stage. A square
    // picture on 1920×1080 is scaled to 1920×1920 and drawn at y = -420, losing 420 pixels at the
    // top and at the bottom.
    painter.drawImage(QPoint((pixels.width() - scaled.width()) / 2, (pixels.height() - scaled.height()) / 2), scaled);
    painter.end();
    made.insert(made.begin(), {source.cacheKey(), pixels, out});
    if (made.size() > kKept)
        made.pop_back();
    return out;
}

namespace {

// Shrinks by about 8 percent a step until the text fits the width: 100, 92, 84, 77 and so on.
// Truncation takes off at least one pixel each time, so the loop ends. At 6 pixels it stops even
// if the text is still too wide.
QFont FittedFont(const QString& text, double maxPixels, double width)
{
    int pixels = std::max(6, int(maxPixels));
    QFont font = UiFont(pixels, QFont::Bold);
    while (pixels > 6 && QFontMetricsF(font).horizontalAdvance(text) > width) {
        pixels = std::max(6, int(pixels * 0.92));
        font.setPixelSize(pixels);
    }
    return font;
}

void DrawGlowText(QPainter& painter, const QRectF& room, const QString& text, const QFont& font, const QColor& colour)
{
    QPainterPath path;
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    // Centres the line box, not the baseline. With ascent 40 and descent 10 the baseline lies 15
    // below the centre, so the text reaches 25 above and 25 below it.
    const QPointF base(room.center().x() - width / 2, room.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    path.addText(base, font, text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shadow and outline grow with the letters: a 50 pixel font has a 4 pixel outline and a shadow
    // shifted by 2.4 and 3.2. The font must have a pixel size, as those from FittedFont do.
    const double outline = std::max(1.5, font.pixelSize() * 0.08);
    painter.translate(outline * 0.6, outline * 0.8);
    painter.fillPath(path, QColor(0, 0, 0, 120));
    painter.translate(-outline * 0.6, -outline * 0.8);
    painter.strokePath(path, QPen(QColor(0, 0, 0, 150), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient fill(room.topLeft(), room.bottomLeft());
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour);
    // Painted last so that it covers the inner half of the outline. Filling before stroking would
    // make the letters look thinner.
    painter.fillPath(path, fill);
    painter.restore();
}

} // namespace

// A subtitle without a title is not painted. With both, a room 100 high gives the title 64 and the
// subtitle 36, with fonts of at most 51 and 28 pixels before they are fitted to the width.
void PaintLookTitle(QPainter& painter, const QRectF& room, const EventLook& look)
{
    if (look.title.isEmpty())
        return;
    const QColor accent = look.colours().accent;
    const bool sub = !look.subtitle.isEmpty();
    const QRectF titleRoom(room.left(), room.top(), room.width(), room.height() * (sub ? 0.64 : 1.0));
    DrawGlowText(painter, titleRoom, look.title, FittedFont(look.title, titleRoom.height() * 0.8, room.width()),
                 accent);
    if (sub) {
        const QRectF subRoom(room.left(), titleRoom.bottom(), room.width(), room.height() - titleRoom.height());
        DrawGlowText(painter, subRoom, look.subtitle, FittedFont(look.subtitle, subRoom.height() * 0.78, room.width()),
                     look.colours().result);
    }
}

QImage LookSign(const EventLook& look, QSize pixels)
{
    QImage sign(pixels, QImage::Format_ARGB32_Premultiplied);
    sign.fill(Qt::transparent);
    // An empty size makes a null image that cannot be painted on, so it is returned before a
    // painter is opened.
    if (pixels.isEmpty())
        return sign;
    QPainter painter(&sign);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColours c = look.colours();
    // A pen is centred on the edge it draws, so half of the frame lies outside the rectangle. The
    // inset of 3 pixels leaves room for it.
    const QRectF card = QRectF(QPointF(0, 0), QSizeF(pixels)).adjusted(3, 3, -3, -3);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, c.card.lighter(125));
    fill.setColorAt(1, c.card.darker(130));
    painter.setPen(QPen(c.accent, std::max(2.0, pixels.height() * 0.02)));
    painter.setBrush(fill);
    const double radius = pixels.height() * 0.08;
    painter.drawRoundedRect(card, radius, radius);
    QRectF room = card.adjusted(card.width() * 0.07, card.height() * 0.08, -card.width() * 0.07, -card.height() * 0.08);
    const QImage logo = LookLogo(look, int(room.height() * 0.38));
    if (!logo.isNull()) {
        // The logo is fitted into 40 percent of the room in both directions with its proportions
        // kept, so a wide logo is limited by width and ends up lower than the height asked for.
        const QImage shown = ScaledPixels(logo, logo.size().scaled(room.size().toSize() * 0.4, Qt::KeepAspectRatio));
        painter.drawImage(QPointF(room.center().x() - shown.width() / 2.0, room.top()), shown);
        // Moves the top down by what the logo really took plus a small gap, so the title gets the
        // remaining space. Without a logo it gets the whole room.
        room.setTop(room.top() + shown.height() + room.height() * 0.04);
    }
    PaintLookTitle(painter, room, look);
    return sign;
}

} // namespace xl
