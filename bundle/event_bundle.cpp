/*
 * Packs an event's files into one zip with a manifest, and brings such a zip back onto another
 * computer. Export lists the data folder and the results on the desktop, writes each file with its
 * size and SHA-256, and adds the manifest last. Import runs in steps: StageBundle checks the
 * bundle and unpacks it into a staging folder, ImportChanges compares it with what is there,
 * ImportPreviewModel words the outcome, and ApplyStaged moves the files or undoes its moves. Both
 * directions share IsEventDataPath and IsResultsFileName, so a change to either alters what may be
 * exported and what may be imported.
 */
#include "bundle/event_bundle.h"

#include "data/data_folder.h"
#include "data/paths.h"
#include "data/winners.h"
#include "roster/earlier_winners.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "runtime/platform_system.h"
#include "runtime/services.h"
#include "runtime/zip_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <nettle/sha2.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <memory>

namespace xl {

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Counts in units of 1024 * 1024 bytes and keeps one decimal below ten of them: 1572864 bytes read
// "1.5 MB", 10485760 read "10 MB".
QString Megabytes(qint64 bytes)
{
    // Numbers never depend on the locale.
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', bytes < 10 * 1024 * 1024 ? 1 : 0)
        + QStringLiteral(" MB");
}

// A running digest, fed piece by piece so that a large file is never held whole in memory. Digest
// also resets the nettle context, so ask for it once per content; a second call would give the
// digest of nothing.
class Sha256 {
public:
    Sha256() { sha256_init(&ctx_); }
    void Add(const char* data, qint64 size)
    {
        sha256_update(&ctx_, size_t(size), reinterpret_cast<const uint8_t*>(data));
    }
    QByteArray Digest()
    {
        QByteArray out(SHA256_DIGEST_SIZE, Qt::Uninitialized);
        sha256_digest(&ctx_, SHA256_DIGEST_SIZE, reinterpret_cast<uint8_t*>(out.data()));
        return out;
    }

private:
    sha256_ctx ctx_;
};

// ---- What belongs to the event ------------------------------------------

const QString& StagingPrefix()
{
    // StageBundle builds the staging folder's name from this and finds old ones by it, and
    // IsScratchName uses it to keep them out of the event. The three must agree, or a
    // half-unpacked import would be listed as event data.
    static const QString prefix = QStringLiteral(".导入暂存-");
    return prefix;
}

// The bracket is left open here and closed by ApplyStaged after the time. IsEventDataPath refuses
// names that begin this way at the top of the data folder, so earlier backups are neither exported
// nor moved aside by a later import.
const QString& BackupPrefix()
{
    static const QString prefix = QStringLiteral("导入前备份（");
    return prefix;
}

// Goes by the ending alone, versioned libraries included: "libz.so.1.3" matches. Programs under
// other names are caught by their first bytes in LooksLikeProgram.
bool IsProgramFileName(const QString& name)
{
    static const QRegularExpression program(QStringLiteral("\\.(exe|dll|so(\\.\\d+)*|dylib|pdb|o|a|lib)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return program.match(name).hasMatch();
}

// A build's own files at the top of a build folder that the program runs from.
bool IsBuildFileName(const QString& name)
{
    static const QSet<QString> names{QStringLiteral("CMakeCache.txt"),      QStringLiteral("Makefile"),
                                     QStringLiteral("build.ninja"),         QStringLiteral("compile_commands.json"),
                                     QStringLiteral("CMakeFiles"),          QStringLiteral("Testing"),
                                     QStringLiteral("install_manifest.txt")};
    return names.contains(name) || name.endsWith(QLatin1String(".cmake")) || name.startsWith(QLatin1String(".ninja_"));
}

// Names of locks, temporary files, write probes and staging folders, which exist just while
// something is at work. ExportEvent's own temporary file, a dot in front and ".tmp" behind, fits
// the second test, so a leftover one in the data folder is not exported.
bool IsScratchName(const QString& name)
{
    static const QRegularExpression starterCopy(QStringLiteral("\\.\\d+\\.new$"));
    return name.endsWith(QLatin1String(".lock")) || (name.startsWith(QLatin1Char('.')) && name.endsWith(".tmp"))
        || name.startsWith(QLatin1String(".write-check-")) || name.startsWith(QLatin1String(".xinglan-probe-"))
        || name == QLatin1String(kStarterLaidMarker) || name.startsWith(StagingPrefix())
        || starterCopy.match(name).hasMatch();
}

} // namespace

// Decides on a path relative to the data folder, with '/' between its parts. ListEventFiles asks
// it for folders as well as files, so a refused folder is not entered, and NameProblem asks it
// again for names read from a bundle. An empty path or one with an empty part, as in "a//b", is
// refused.
bool IsEventDataPath(const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.isEmpty() || parts.contains(QString()))
        return false;
    const QString& top = parts.first();
    if (top == QStringLiteral("彩排") || top.startsWith(BackupPrefix()))
        return false;
    // These two count as program folders just when something lies beneath them, hence the test for
    // more than one part. The folder itself passes, and its contents are then refused one by one.
    if (parts.size() > 1 && (top == QLatin1String("plugins") || top == QLatin1String("translations")))
        return false;
    if (parts.size() == 1 && top.compare(QLatin1String("qt.conf"), Qt::CaseInsensitive) == 0)
        return false;
    if (IsBuildFileName(top))
        return false;
    for (const QString& part : parts) {
        // An event file exported into the data folder is no part of the next.
        if (IsScratchName(part) || part.endsWith(QLatin1String(kBundleSuffix), Qt::CaseInsensitive))
            return false;
    }
    return !IsProgramFileName(parts.last());
}

// Accepts the whole name or nothing, and writes `day` on success alone; pass null when the date
// does not matter. "2027年1月5日18时30分5秒宫格抽奖中奖名单-2.xlsx" gives 2027-01-05. The time and the "-2" are
// optional for each of the three kinds.
bool IsResultsFileName(const QString& name, QDate* day)
{
    // As the draws name them (journal.h, WinnersFileName): the day, for the
    // grid also the time, then the kind; the workbook and the record beside.
    static const QRegularExpression named(
        QStringLiteral("^(\\d{4})年(\\d{1,2})月(\\d{1,2})日(?:\\d{1,2}时\\d{1,2}分\\d{1,2}秒)?"
                       "(转盘抽奖中奖人员名单|姓名号码抽奖中奖人员名单|宫格抽奖中奖名单)(?:-\\d+)?"
                       "\\.(txt|xlsx|record\\.json)$"));
    const QRegularExpressionMatch m = named.match(name);
    if (!m.hasMatch())
        return false;
    // The pattern bounds the digits but not their values: a name with 2月30日 matches it, and is
    // refused here because no such date exists.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return false;
    if (day)
        *day = date;
    return true;
}

bool LooksLikeProgram(const QByteArray& head)
{
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the E of ELF would become part of the escape.
    if (head.startsWith("\x7f"
                        "ELF"))
        return true;
    // A Windows image: "MZ", and at the offset its header names, "PE\0\0".
    if (!head.startsWith("MZ") || head.size() < 0x40)
        return false;
    // Goes through quint8 because char may be signed: a byte of 0x80 or more would otherwise
    // spread its sign over the upper bits and spoil the offset put together below.
    const auto at = [&head](int i) { return quint32(quint8(head.at(i))); };
    // Four bytes, lowest first: 80 00 00 00 gives 0x80, and the signature is then looked for in
    // bytes 0x80 to 0x83. It has to lie wholly within the head that was passed in.
    const quint32 pe = at(0x3c) | at(0x3d) << 8 | at(0x3e) << 16 | at(0x3f) << 24;
    return pe + 4 <= quint32(head.size()) && head.mid(qsizetype(pe), 4) == QByteArray("PE\0\0", 4);
}

namespace {

// A file that cannot be opened gives an empty head, which LooksLikeProgram does not take for a
// program. The file therefore stays in the list, and an export stops at it with a message instead
// of leaving it out unnoticed.
QByteArray HeadOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

} // namespace

// Works out the folders and the span of days whose results on the desktop count as this event's.
// The clock service must be set; without a desktop service the desktop folder stays empty and
// ListEventFiles skips that part.
EventPlaces CurrentEventPlaces()
{
    EventPlaces places;
    places.dataFolder = RunDirectory();
    places.desktopFolder = CurrentServices().desktop ? CurrentServices().desktop->DesktopFolder() : QString();
    const QDateTime now = CurrentServices().clock->Now();
    places.firstDay = CurrentEvent().start.date();
    places.lastDay = now.date();
    // A saved draw may be dated later than the clock shows now; the last day then follows the
    // draw, so that its results are still included.
    if (const QDateTime latest = LatestSavedDraw(); latest.isValid() && latest.date() > places.lastDay)
        places.lastDay = latest.date();
    // Keeps firstDay <= lastDay. With no start date, or one still ahead (start on the 10th, last
    // day the 5th), the span shrinks to the last day alone.
    if (!places.firstDay.isValid() || places.firstDay > places.lastDay)
        places.firstDay = places.lastDay;
    return places;
}

// Walks the data folder level by level with a queue of folders, then adds the desktop's results
// from firstDay to lastDay, both included. Names carry the bundle's prefixes, so the same name
// serves in the zip, in the manifest and in PlaceOf. ImportChanges relies on this list too, to
// find what an import must move aside.
EventFiles ListEventFiles(const EventPlaces& places)
{
    EventFiles listed;
    const QDir data(places.dataFolder);
    // Links are not followed: a link to a folder elsewhere is not the event's.
    QStringList pending{places.dataFolder};
    while (!pending.isEmpty()) {
        const QString folder = pending.takeFirst();
        // A build's sub-folder (the program run from its build folder).
        if (folder != places.dataFolder && QFileInfo::exists(folder + QStringLiteral("/cmake_install.cmake")))
            continue;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink())
                continue;
            const QString relative = data.relativeFilePath(entry.absoluteFilePath());
            if (!IsEventDataPath(relative))
                continue;
            if (entry.isDir()) {
                pending.append(entry.absoluteFilePath());
                continue;
            }
            // The first bytes are read here because the ending proves nothing: a program without
            // an ending or with a renamed one passes the name tests.
            if (!entry.isFile() || LooksLikeProgram(HeadOf(entry.absoluteFilePath())))
                continue;
            listed.files.append({U(kBundleDataPrefix) + relative, entry.absoluteFilePath(), entry.size()});
        }
    }
    if (!places.desktopFolder.isEmpty()) {
        const QFileInfoList entries = QDir(places.desktopFolder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& entry : entries) {
            QDate day;
            // The order matters: `day` is set just when the name matched, so the comparisons must
            // come after that test.
            if (entry.isSymLink() || !IsResultsFileName(entry.fileName(), &day) || day < places.firstDay
                || day > places.lastDay)
                continue;
            listed.files.append({U(kBundleDesktopPrefix) + entry.fileName(), entry.absoluteFilePath(), entry.size()});
        }
    }
    // The walk yields files folder by folder; sorting by the full name makes the order, and so the
    // order within the zip, independent of it.
    std::sort(listed.files.begin(), listed.files.end(),
              [](const EventFile& a, const EventFile& b) { return a.name < b.name; });
    for (const EventFile& file : listed.files)
        listed.bytes += file.size;
    return listed;
}

QString SuggestedBundleName(const QDateTime& now)
{
    // The time is written with a hyphen because Windows allows no colon in a file name: half past
    // six in the evening becomes "18-30".
    return QStringLiteral("活动 ") + now.toString(QStringLiteral("yyyy-MM-dd HH-mm")) + QLatin1String(kBundleSuffix);
}

namespace {

// Pictures, sounds and workbooks are packed already: stored as they are.
bool IsPacked(const QString& name)
{
    static const QRegularExpression packed(QStringLiteral("\\.(jpe?g|png|gif|webp|mp3|ogg|m4a|xlsx|zip|xllook)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return packed.match(name).hasMatch();
}

// The general-purpose flag bit that says the entry's name is UTF-8.
constexpr uLong kUtf8NameFlag = 1u << 11;
// The size of one read. It bounds the memory used for hashing, packing and unpacking whatever the
// size of the file, and BundleReader::Read never asks for more at once.
constexpr qint64 kPieceBytes = 1024 * 1024;

// What AddEntry really read from its source, before compression. The manifest records these
// figures and not the listed size, so they agree with the entry even when the file changed after
// it was listed.
struct Packed {
    qint64 size = 0;
    QByteArray sha256;
};

// Adds one entry; the bytes come from `next` (as ContentSource does).
bool AddEntry(zipFile zip, const QString& name, const QDateTime& modified, bool store,
              const std::function<qint64(char*, qint64)>& next, Packed* packed, bool* sourceFailed)
{
    zip_fileinfo info{};
    // Zip entries hold dates from 1980 on; an older or missing date is replaced by the current
    // time.
    const QDateTime when =
        modified.isValid() && modified.date().year() >= 1980 ? modified : QDateTime::currentDateTime();
    info.tmz_date.tm_sec = uInt(when.time().second());
    info.tmz_date.tm_min = uInt(when.time().minute());
    info.tmz_date.tm_hour = uInt(when.time().hour());
    info.tmz_date.tm_mday = uInt(when.date().day());
    // minizip counts months from 0 while QDate counts from 1: January is passed as 0. The year is
    // passed in full.
    info.tmz_date.tm_mon = uInt(when.date().month() - 1);
    info.tmz_date.tm_year = uInt(when.date().year());
    const QByteArray utf8 = name.toUtf8();
    if (zipOpenNewFileInZip4_64(zip, utf8.constData(), &info, nullptr, 0, nullptr, 0, nullptr, store ? 0 : Z_DEFLATED,
                                store ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                kUtf8NameFlag, 0)
        != ZIP_OK)
        return false;
    Sha256 digest;
    QByteArray buffer(kPieceBytes, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        // A negative count means the source failed and 0 means its end. `sourceFailed` is set for
        // the first alone, which lets the caller tell an unreadable file from a bundle that could
        // not be written.
        const qint64 got = next(buffer.data(), kPieceBytes);
        if (got < 0) {
            *sourceFailed = true;
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // The digest covers the unpacked bytes, as BundleReader::Read hashes them after inflating,
        // so it does not depend on how an entry was compressed.
        digest.Add(buffer.constData(), got);
        packed->size += got;
        if (zipWriteInFileInZip(zip, buffer.constData(), unsigned(got)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    // Once opened, the entry is closed after a failure too, so that the caller can still close the
    // zip. A failed close counts as a failed entry, since the last compressed bytes may be written
    // here.
    if (zipCloseFileInZip(zip) != ZIP_OK)
        ok = false;
    packed->sha256 = digest.Digest();
    return ok;
}

} // namespace

// Sorts the files into three lots: those too large for one entry are left out with a notice,
// photos fill whatever room remains, and the rest must fit as a whole or nothing is exported. The
// zip grows under a temporary name and takes the target's name at the very end, so a failure
// before that leaves an earlier file of that name as it was.
ExportResult ExportEvent(const EventPlaces& places, const QString& bundlePath, const QDateTime& now, qint64 maxBytes)
{
    ExportResult result;
    EventFiles listed = ListEventFiles(places);
    // Files the program would not read are of no use on the other laptop.
    QList<EventFile> taken;
    QList<EventFile> photos;
    QStringList leftOut;
    qint64 tooLargeBytes = 0;
    int tooLarge = 0;
    for (const EventFile& file : listed.files) {
        if (file.size > kMaxBundleFileBytes) {
            leftOut << file.name;
            tooLargeBytes += file.size;
            ++tooLarge;
        } else if (file.name.startsWith(U(kBundleDataPrefix) + U(kPhotoFolder) + QLatin1Char('/'))) {
            photos << file;
        } else {
            taken << file;
        }
    }
    qint64 bytes = 0;
    for (const EventFile& file : taken)
        bytes += file.size;
    // Checked without the photos, since these can be dropped. The manifest is not counted, which
    // is why BundleReader::Open allows one entry more than kMaxBundleFiles.
    if (bytes > maxBytes || taken.size() > kMaxBundleFiles) {
        result.problem =
            QStringLiteral("活动的文件太多或太大（%1 个文件，共 %2），超过了一个活动文件的上限（%3 个文件，%4）。"
                           "请先把数据文件夹里用不到的大文件移走。")
                .arg(taken.size())
                .arg(Megabytes(bytes))
                .arg(kMaxBundleFiles)
                .arg(Megabytes(maxBytes));
        return result;
    }
    // The photos fill what is left, in name order; the rest stay out.
    int photosOut = 0;
    qint64 photosOutBytes = 0;
    for (const EventFile& photo : photos) {
        // A photo that does not fit does not end the loop, so a smaller one later may still go in.
        // With a limit of 100 and 70 taken, photos of 20, 15 and 8 bring it to 90, leave the 15
        // out, and end at 98.
        if (bytes + photo.size <= maxBytes && taken.size() < kMaxBundleFiles) {
            taken << photo;
            bytes += photo.size;
        } else {
            leftOut << photo.name;
            photosOutBytes += photo.size;
            ++photosOut;
        }
    }
    // The photos were appended behind the others; sorting again puts the entries and the manifest
    // back in name order.
    std::sort(taken.begin(), taken.end(), [](const EventFile& a, const EventFile& b) { return a.name < b.name; });
    if (photosOut > 0)
        result.notices << QStringLiteral("有 %1 张人员照片（共 %2）超出了活动文件的大小上限 %3，没有放进去；"
                                         "请把数据文件夹里的“%4”文件夹另行复制到备用电脑。")
                              .arg(photosOut)
                              .arg(Megabytes(photosOutBytes))
                              .arg(Megabytes(maxBytes))
                              .arg(U(kPhotoFolder));
    // The grid's background is kept by its full path, which may lie outside
    // the data folder: then it does not travel, and the spare laptop shows
    // the built-in background until one is chosen there.
    const Text background =
        ReadIniValue(places.dataFolder + QStringLiteral("/宫格抽/gongge.ini"), G("背景图片"), "100");
    // The '/' added to the folder matters: without it a picture in "/data2" would pass as lying
    // inside "/data". A background that is unset or no longer exists gives no notice.
    if (const QString picture = QDir::cleanPath(QDir::fromNativeSeparators(FromGbk(background))); !background.isEmpty()
        && QFileInfo(picture).isFile()
        && !QFileInfo(picture).absoluteFilePath().startsWith(QDir::cleanPath(places.dataFolder) + QLatin1Char('/')))
        result.notices << QStringLiteral("宫格抽奖的背景图片在数据文件夹以外（%1），没有放进去；"
                                         "在备用电脑上请到“宫格奖设置”页重新选择背景图片。")
                              .arg(Shown(picture));
    if (tooLarge > 0)
        result.notices << QStringLiteral("有 %1 个文件（共 %2）每个都超过 %3，程序读不了，没有放进去。")
                              .arg(tooLarge)
                              .arg(Megabytes(tooLargeBytes))
                              .arg(Megabytes(kMaxBundleFileBytes));

    // Into a file of its own beside the target, synced, then renamed over.
    const QFileInfo target(bundlePath);
    if (!QFileInfo(target.absolutePath()).isDir()) {
        result.problem = QStringLiteral("无法保存活动文件：文件夹不存在：") + Shown(target.absolutePath());
        return result;
    }
    // Beside the target, so the final rename stays on one disk. The process id keeps two running
    // copies of the program from writing to the same temporary file.
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName()
        + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile out(temporary);
    ClearSystemError();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.problem = QStringLiteral("无法保存活动文件 %1：%2")
                             .arg(Shown(bundlePath), SystemErrorReason(LastSystemError(), out.errorString()));
        return result;
    }
    // Closes and removes the temporary file and returns the result with the problem set. An open
    // zip writes through `out`, so it must be closed before this is called.
    const auto fail = [&](const QString& problem) {
        out.close();
        QFile::remove(temporary);
        result.problem = problem;
        return result;
    };
    zlib_filefunc64_def functions = QFileZipFunctions();
    zipFile zip = zipOpen2_64(&out, APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return fail(QStringLiteral("无法保存活动文件 %1").arg(Shown(bundlePath)));
    QJsonArray files;
    for (const EventFile& file : taken) {
        QFile in(file.path);
        if (!in.open(QIODevice::ReadOnly)) {
            zipClose(zip, nullptr);
            return fail(QStringLiteral("无法读取 %1：%2").arg(Shown(file.path), in.errorString()));
        }
        Packed packed;
        bool sourceFailed = false;
        // Caps what is read at the limit for one file even if the file grows after it was listed.
        // When nothing is left the read asks for 0 bytes, gets 0, and AddEntry takes that as the
        // end.
        qint64 left = kMaxBundleFileBytes;
        ClearSystemError();
        const bool added = AddEntry(
            zip, file.name, QFileInfo(file.path).lastModified(), IsPacked(file.name),
            [&in, &left](char* buffer, qint64 capacity) -> qint64 {
                const qint64 got = in.read(buffer, std::min(capacity, left));
                if (got > 0)
                    left -= got;
                return got;
            },
            &packed, &sourceFailed);
        if (!added) {
            // Taken before zipClose, which does file work of its own and could replace the error
            // that stopped the entry.
            const int error = LastSystemError();
            zipClose(zip, nullptr);
            if (sourceFailed)
                return fail(QStringLiteral("无法读取 %1：%2").arg(Shown(file.path), in.errorString()));
            return fail(QStringLiteral("无法保存活动文件 %1：%2")
                            .arg(Shown(bundlePath), SystemErrorReason(error, out.errorString())));
        }
        files.append(QJsonObject{
            {"path", file.name}, {"size", packed.size}, {"sha256", QString::fromLatin1(packed.sha256.toHex())}});
        result.bytes += packed.size;
        ++result.files;
    }
    QJsonArray leftOutNames;
    for (const QString& name : leftOut)
        leftOutNames.append(name);
    const QJsonObject manifest{{"format", U(kBundleFormat)},
                               {"formatVersion", kBundleFormatVersion},
                               {"program", QStringLiteral("xinglan-draw")},
                               {"programVersion", QStringLiteral(XL_PROGRAM_VERSION)},
                               {"created", now.toString(Qt::ISODateWithMs)},
                               {"createdOffset", now.offsetFromUtc()},
                               {"firstDay", places.firstDay.toString(Qt::ISODate)},
                               {"lastDay", places.lastDay.toString(Qt::ISODate)},
                               {"files", files},
                               {"leftOut", leftOutNames}};
    const QByteArray manifestBytes = QJsonDocument(manifest).toJson(QJsonDocument::Indented);
    // How much of the manifest has been handed over. Once it reaches the manifest's size the
    // source gives 0 bytes, which ends the entry.
    qsizetype given = 0;
    Packed packed;
    bool sourceFailed = false;
    ClearSystemError();
    // The manifest comes last because it holds sizes and digests that are known only after the
    // other entries were read. It is compressed, and has no digest of its own.
    const bool added = AddEntry(
        zip, U(kBundleManifest), now, false,
        [&](char* buffer, qint64 capacity) -> qint64 {
            const qint64 n = std::min<qint64>(capacity, manifestBytes.size() - given);
            std::copy_n(manifestBytes.constData() + given, n, buffer);
            given += n;
            return n;
        },
        &packed, &sourceFailed);
    const int error = LastSystemError();
    // zipClose stands first in the condition so that it runs even when the entry failed; the other
    // way round the zip would stay open on the way to `fail`.
    if (zipClose(zip, nullptr) != ZIP_OK || !added)
        return fail(QStringLiteral("无法保存活动文件 %1：%2")
                        .arg(Shown(bundlePath), SystemErrorReason(error, out.errorString())));
    ClearSystemError();
    // The contents go to disk before the rename. Otherwise a power cut could leave the target's
    // name on a file whose bytes were never written.
    if (!SyncFileToDisk(out))
        return fail(QStringLiteral("无法保存活动文件 %1：%2")
                        .arg(Shown(bundlePath), SystemErrorReason(LastSystemError(), out.errorString())));
    out.close();
    if (const int moved = MoveOver(temporary, target.absoluteFilePath()); moved != 0) {
        QFile::remove(temporary);
        result.problem = QStringLiteral("无法保存活动文件 %1：%2").arg(Shown(bundlePath), SystemErrorReason(moved));
        return result;
    }
    result.ok = true;
    return result;
}

qint64 FreeSpaceOf(const QString& folder)
{
    return FreeDiskBytes(folder);
}

namespace {

// ---- Reading a bundle -------------------------------------------------------

QString NotABundle(const QString& why)
{
    return QStringLiteral("这个文件不是完整的活动文件：") + why;
}

// Whether an entry's name, as the bundle gives it, may be unpacked; empty
// when it may, else why not.
QString NameProblem(const QString& name)
{
    // Checked before the split at '/': Windows takes a backslash as a separator too, so "a\..\b"
    // would otherwise count as one harmless-looking part.
    if (name.contains(QLatin1Char('\\')))
        return QStringLiteral("文件名里有反斜杠");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("是绝对路径");
    // Catches "C:x" as well as "C:/x": on Windows the first is relative to the current folder of
    // that drive, so a missing slash does not make it an ordinary name.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return QStringLiteral("带盘符");
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.size() > 32)
        return QStringLiteral("路径太深");
    for (const QString& part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return QStringLiteral("路径里有“..”");
        if (part.isEmpty())
            return QStringLiteral("路径里有空的部分");
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c == QLatin1Char(':') || c == QLatin1Char('*') || c == QLatin1Char('?')
                || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|'))
                return QStringLiteral("文件名里有系统不允许的字符");
        // Windows drops a final dot or blank: two names would meet.
        if (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')) || part.toUtf8().size() > 255)
            return QStringLiteral("文件名在 Windows 上不可用");
    }
    // The same rule as for export, so a bundle can place in the data folder just what this program
    // would have taken from there.
    if (name.startsWith(U(kBundleDataPrefix))) {
        const QString relative = name.mid(U(kBundleDataPrefix).size());
        if (!IsEventDataPath(relative))
            return QStringLiteral("不属于活动的数据（程序文件、临时文件或彩排文件）");
        return {};
    }
    // The desktop receives files directly, never in sub-folders, and none but those named as
    // results. The date is not looked at here.
    if (name.startsWith(U(kBundleDesktopPrefix))) {
        const QString file = name.mid(U(kBundleDesktopPrefix).size());
        if (file.contains(QLatin1Char('/')) || !IsResultsFileName(file))
            return QStringLiteral("不是中奖名单、中奖表格或抽奖记录，不能放到桌面");
        return {};
    }
    return QStringLiteral("不在“数据”或“桌面”之下");
}

// An entry's name: UTF-8 when the bundle says so or it reads as such, else
// GB18030 as a zip made on a Chinese Windows names it.
QString EntryName(const QByteArray& raw, uLong flag)
{
    // Names made of ASCII alone read the same in both encodings, so the flag and the guess matter
    // just for names with a byte of 0x80 or more.
    if ((flag & kUtf8NameFlag) || LooksLikeUtf8(raw)
        || !std::any_of(raw.begin(), raw.end(), [](char c) { return c & 0x80; }))
        return QString::fromUtf8(raw);
    return FromGbk(raw);
}

// What the zip's directory says about one entry. These sizes are claims until the entry has been
// unpacked; Begin and Read hold the real bytes against their own bounds.
struct Entry {
    QString name;
    quint64 packed = 0;
    quint64 unpacked = 0;
    unz_file_pos position{};
};

// Reads a bundle through one open file. Open must succeed before anything else is called, and
// entries are unpacked one at a time, each Begin followed by End before the next Begin, because
// the zip handle has a single current entry. A problem is returned as a sentence for the user; an
// empty string means there is none.
class BundleReader {
public:
    explicit BundleReader(const QString& path) : file_(path) {}
    ~BundleReader()
    {
        // Runs before the members are destroyed, so file_ still exists while the handle that reads
        // through it is closed. A copy of the reader would close the same handle twice, hence the
        // deleted copies.
        if (zip_)
            unzClose(zip_);
    }
    BundleReader(const BundleReader&) = delete;
    BundleReader& operator=(const BundleReader&) = delete;

    // Opens the file and reads the names of its entries; empty when all is
    // well, else the problem.
    QString Open()
    {
        if (!file_.open(QIODevice::ReadOnly))
            return QStringLiteral("无法打开活动文件：") + file_.errorString();
        size_ = file_.size();
        zlib_filefunc64_def functions = QFileZipFunctions();
        zip_ = unzOpen2_64(&file_, &functions);
        if (!zip_)
            return NotABundle(QStringLiteral("读不到它的目录，文件可能没有复制完（被截断了）或已损坏。"));
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(zip_, &global) != UNZ_OK)
            return NotABundle(QStringLiteral("目录已损坏。"));
        if (global.number_entry > ZPOS64_T(kMaxBundleFiles) + 1)
            return QStringLiteral("活动文件里的文件太多（%1 个），超过了上限 %2 个。")
                .arg(global.number_entry)
                .arg(kMaxBundleFiles);
        QSet<QString> seen;
        quint64 packedTotal = 0;
        for (int step = unzGoToFirstFile(zip_); step == UNZ_OK; step = unzGoToNextFile(zip_)) {
            unz_file_info64 info{};
            QByteArray raw(1024, '\0');
            if (unzGetCurrentFileInfo64(zip_, &info, raw.data(), uLong(raw.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
                return NotABundle(QStringLiteral("目录已损坏。"));
            // size_filename is the full length even when the name did not fit the buffer. Names of
            // 1024 bytes or more stop here, before the truncate below could rely on bytes that
            // were never filled in.
            if (info.size_filename >= uLong(raw.size()))
                return QStringLiteral("活动文件里有一个名字过长的文件，不能导入。");
            raw.truncate(qsizetype(info.size_filename));
            Entry entry;
            entry.name = EntryName(raw, info.flag);
            entry.packed = info.compressed_size;
            entry.unpacked = info.uncompressed_size;
            const QString shown = QStringLiteral("“") + entry.name + QStringLiteral("”");
            // Bit 0 of the flags marks an encrypted entry.
            if (info.flag & 1)
                return QStringLiteral("活动文件里的 %1 加了密码，不能导入。").arg(shown);
            // A link made on Linux or a Mac: the upper half of the attributes
            // holds the file's mode.
            const uLong madeOn = info.version >> 8;
            // 3 and 19 stand for Unix and macOS as the system that made the entry; for other
            // systems these upper bits are not read as a mode. A link's mode such as 0120777,
            // masked with 0170000, leaves 0120000, the link type.
            const uLong mode = info.external_fa >> 16;
            if ((madeOn == 3 || madeOn == 19) && (mode & 0170000) == 0120000)
                return QStringLiteral("活动文件里的 %1 是一个链接，不能导入。").arg(shown);
            // A folder shows by the final slash or by the directory bit of the DOS attributes.
            // AddEntry writes files alone; folders are made on unpacking from the names of the
            // files in them.
            if (entry.name.endsWith(QLatin1Char('/')) || (info.external_fa & 0x10))
                return QStringLiteral("活动文件里有一个文件夹条目 %1，这不是本程序导出的活动文件。").arg(shown);
            if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
                return QStringLiteral("活动文件里的 %1 用了本程序不认识的压缩方法。").arg(shown);
            if (entry.name != QLatin1String(kBundleManifest)) {
                if (const QString why = NameProblem(entry.name); !why.isEmpty())
                    return QStringLiteral("活动文件里的 %1 不能导入：%2。").arg(shown, why);
            }
            // Two names one file on Windows or a Mac are the same entry.
            const QString key = entry.name.normalized(QString::NormalizationForm_C).toCaseFolded();
            // `seen` holds folded names while entries_ keeps the exact ones: "数据/A.txt" and
            // "数据/a.txt" would be two entries there, but fold to one key and are refused.
            if (seen.contains(key))
                return QStringLiteral("活动文件里 %1 出现了两次，不能确定用哪一个。").arg(shown);
            seen.insert(key);
            packedTotal += entry.packed;
            if (unzGetFilePos(zip_, &entry.position) != UNZ_OK)
                return NotABundle(QStringLiteral("目录已损坏。"));
            entries_.insert(entry.name, entry);
        }
        // The packed entries lie one after another inside the file, so their sum cannot exceed its
        // size in an intact bundle.
        if (packedTotal > quint64(size_))
            return NotABundle(QStringLiteral("目录说的大小比文件本身还大，文件可能没有复制完。"));
        return {};
    }

    bool Has(const QString& name) const { return entries_.contains(name); }
    const QHash<QString, Entry>& entries() const { return entries_; }
    qint64 size() const { return size_; }

    // Unpacks one entry in pieces: Begin, then Read until it gives 0 (or
    // < 0 when it failed), then End, which tells what was wrong. What the
    // entry gives is counted while it inflates: never more than `expected`
    // bytes, nor more than its packed size allows (kMaxPackRatio); the size
    // and the digest must match at the end.
    QString Begin(const QString& name, qint64 expected, const QByteArray& sha256)
    {
        shown_ = QStringLiteral("“") + name + QStringLiteral("”");
        problem_.clear();
        done_ = 0;
        expected_ = expected;
        sha256_ = sha256;
        // A fresh digest is needed because an entry that failed earlier ends without Digest, which
        // would leave its bytes in the old context.
        digest_ = Sha256();
        const auto found = entries_.constFind(name);
        if (found == entries_.constEnd())
            return NotABundle(QStringLiteral("清单里的 %1 不在文件里。").arg(shown_));
        // A copy, since the map is searched as const while unzGoToFilePos takes a pointer it could
        // write through.
        Entry entry = *found;
        if (unzGoToFilePos(zip_, &entry.position) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK)
            return NotABundle(QStringLiteral("%1 读不出来，文件可能没有复制完。").arg(shown_));
        open_ = true;
        // The smaller of two bounds: the size the manifest gives, and what the packed size may
        // inflate to. The packed size is itself capped by the size of the whole file, so a
        // directory that overstates it does not raise the bound.
        bound_ = std::min<qint64>(
            expected, qint64(std::min<quint64>(entry.packed, quint64(size_))) * kMaxPackRatio + kPackRatioSlack);
        return {};
    }
    qint64 Read(char* buffer, qint64 capacity)
    {
        // A failure sticks: after one, each further call fails until Begin clears it, and End
        // reports the first reason.
        if (!problem_.isEmpty())
            return -1;
        const int got = unzReadCurrentFile(zip_, buffer, unsigned(std::min<qint64>(capacity, kPieceBytes)));
        if (got < 0) {
            problem_ = NotABundle(QStringLiteral("%1 解压时出错，文件可能没有复制完或已损坏。").arg(shown_));
            return -1;
        }
        // Tested before the piece is counted, hashed or returned, so the caller never writes a
        // byte beyond the bound. The two messages tell apart an entry larger than the manifest
        // says and one that inflates too far for its packed size.
        if (done_ + got > bound_) {
            problem_ = done_ + got > expected_
                ? QStringLiteral("活动文件里的 %1 解压后比清单说的 %2 字节大，已停止导入。").arg(shown_).arg(expected_)
                : QStringLiteral("活动文件里的 %1 解压后超过压缩大小的 %2 倍，像是“压缩炸弹”，已停止导入。")
                      .arg(shown_)
                      .arg(kMaxPackRatio);
            return -1;
        }
        // done_ is still 0 for the first piece alone, which is where a program's header would be;
        // later pieces are not searched.
        if (done_ == 0 && got > 0 && checkProgram_ && LooksLikeProgram(QByteArray(buffer, got))) {
            problem_ = QStringLiteral("活动文件里的 %1 是一个程序，不能导入。").arg(shown_);
            return -1;
        }
        done_ += got;
        digest_.Add(buffer, got);
        return got;
    }
    QString End()
    {
        // The entry is closed even after a failed read, so the next Begin can open another.
        // minizip compares the checksum on closing, and just when the entry was read to its end,
        // so the result must be looked at here.
        const int closed = open_ ? unzCloseCurrentFile(zip_) : UNZ_OK;
        open_ = false;
        if (!problem_.isEmpty())
            return problem_;
        if (closed == UNZ_CRCERROR)
            return NotABundle(QStringLiteral("%1 的校验和不对，文件已损坏。").arg(shown_));
        // Too many bytes were stopped in Read; this finds too few.
        if (done_ != expected_)
            return NotABundle(
                QStringLiteral("%1 只有 %2 字节，清单说它有 %3 字节。").arg(shown_).arg(done_).arg(expected_));
        // An empty digest means that none is known, as for the manifest, which cannot list its
        // own.
        if (!sha256_.isEmpty() && digest_.Digest() != sha256_)
            return QStringLiteral("活动文件里的 %1 与清单记下的 SHA-256 不符：文件在导出后被改过或已损坏，不能导入。")
                .arg(shown_);
        return {};
    }
    // Whether a piece that begins as a program stops the entry.
    void CheckPrograms(bool check) { checkProgram_ = check; }

private:
    QFile file_;
    unzFile zip_ = nullptr;
    qint64 size_ = 0;
    QHash<QString, Entry> entries_;
    // The entry being unpacked.
    bool open_ = false;
    bool checkProgram_ = true;
    QString shown_, problem_;
    // Unpacked bytes given so far, the size the entry must end at, and the most that Read lets
    // through, which may be lower than the expected size.
    qint64 done_ = 0, expected_ = 0, bound_ = 0;
    QByteArray sha256_;
    Sha256 digest_;
};

// Reads the manifest and checks it against the zip's directory in both directions. What it puts
// into `info` counts just when the returned problem is empty, since a failure part way leaves it
// half filled.
QString ReadManifest(BundleReader& reader, BundleInfo* info)
{
    if (!reader.Has(U(kBundleManifest)))
        return NotABundle(QStringLiteral("里面没有清单 manifest.json。"));
    // value() returns a temporary; binding it to a const reference keeps it alive to the end of
    // the function.
    const Entry& entry = reader.entries().value(U(kBundleManifest));
    if (entry.unpacked > quint64(kMaxManifestBytes))
        return QStringLiteral("活动文件的清单太大（超过 %1），不能导入。").arg(Megabytes(kMaxManifestBytes));
    QByteArray bytes(qsizetype(entry.unpacked), Qt::Uninitialized);
    QString problem = reader.Begin(U(kBundleManifest), qint64(entry.unpacked), {});
    qint64 got = 0;
    // n starts at 1 to let the first round run. A failed read gives a negative n, which is added
    // as 0 and ends the loop; a read of 0 bytes ends it as well, and End then reports the missing
    // bytes.
    for (qint64 n = 1; problem.isEmpty() && n > 0 && got < bytes.size(); got += std::max<qint64>(n, 0))
        n = reader.Read(bytes.data() + got, bytes.size() - got);
    // End is called whatever happened, to close the entry, but its message counts just when there
    // was none before: a failed Begin has the better reason.
    if (const QString ended = reader.End(); problem.isEmpty())
        problem = ended;
    if (!problem.isEmpty())
        return problem;
    QJsonParseError error{};
    const QJsonObject manifest = QJsonDocument::fromJson(bytes, &error).object();
    if (error.error != QJsonParseError::NoError || manifest.value("format").toString() != U(kBundleFormat))
        return NotABundle(QStringLiteral("清单读不懂，这不是星澜抽奖导出的活动文件。"));
    // A missing or non-numeric version reads as 0 and is refused below. A newer format is refused
    // before its file list is read, because that list may follow rules this program does not know.
    info->formatVersion = manifest.value("formatVersion").toInt();
    info->programVersion = manifest.value("programVersion").toString();
    if (info->formatVersion > kBundleFormatVersion)
        return QStringLiteral("这个活动文件是较新版本的星澜抽奖（%1）导出的，格式版本 %2；本程序只认得格式版本 %3。"
                              "请先把这台电脑上的程序升级到同样的版本再导入。")
            .arg(info->programVersion.isEmpty() ? QStringLiteral("未知版本") : info->programVersion)
            .arg(info->formatVersion)
            .arg(kBundleFormatVersion);
    if (info->formatVersion < 1)
        return NotABundle(QStringLiteral("清单没有格式版本。"));
    info->created = QDateTime::fromString(manifest.value("created").toString(), Qt::ISODateWithMs);
    info->firstDay = QDate::fromString(manifest.value("firstDay").toString(), Qt::ISODate);
    info->lastDay = QDate::fromString(manifest.value("lastDay").toString(), Qt::ISODate);
    const QJsonArray files = manifest.value("files").toArray();
    if (files.size() > kMaxBundleFiles)
        return QStringLiteral("活动文件里的文件太多（%1 个），超过了上限 %2 个。")
            .arg(files.size())
            .arg(kMaxBundleFiles);
    QSet<QString> listed;
    for (const QJsonValue& value : files) {
        const QJsonObject item = value.toObject();
        BundleFile file;
        file.name = item.value("path").toString();
        // JSON numbers arrive as doubles, so a size must prove to be a whole number: 12.5 becomes
        // 12 and no longer matches. A missing size gives -1 and is refused as well.
        const double size = item.value("size").toDouble(-1);
        file.sha256 = QByteArray::fromHex(item.value("sha256").toString().toLatin1());
        const QString shown = QStringLiteral("“") + file.name + QStringLiteral("”");
        if (size < 0 || size != double(qint64(size)) || file.sha256.size() != SHA256_DIGEST_SIZE)
            return NotABundle(QStringLiteral("清单里 %1 的大小或摘要不对。").arg(shown));
        file.size = qint64(size);
        // Repeated from Open because the manifest is a list of its own, and Open exempts the
        // manifest's name from this test.
        if (const QString why = NameProblem(file.name); !why.isEmpty())
            return QStringLiteral("活动文件里的 %1 不能导入：%2。").arg(shown, why);
        if (!reader.Has(file.name))
            return NotABundle(QStringLiteral("清单里的 %1 不在文件里，文件可能没有复制完。").arg(shown));
        if (listed.contains(file.name))
            return QStringLiteral("活动文件的清单里 %1 出现了两次，不能导入。").arg(shown);
        listed.insert(file.name);
        if (file.size > kMaxBundleFileBytes)
            return QStringLiteral("活动文件里的 %1 有 %2，超过了单个文件的上限 %3。")
                .arg(shown, Megabytes(file.size), Megabytes(kMaxBundleFileBytes));
        // Added up and tested file by file, after the limit for a single file, so the sum passes
        // the total limit by less than one more file and cannot overflow on the way.
        info->bytes += file.size;
        if (info->bytes > kMaxBundleBytes)
            return QStringLiteral("活动文件解压后超过 %1，超过了上限，不能导入。").arg(Megabytes(kMaxBundleBytes));
        info->files.append(file);
    }
    // The reverse of the Has test above. With duplicates refused too, the list and the entries
    // match one to one, so nothing in the zip goes unchecked by size and digest.
    for (const QString& name : reader.entries().keys())
        if (name != U(kBundleManifest) && !listed.contains(name))
            return QStringLiteral("活动文件里的“%1”不在清单里，文件可能被改过，不能导入。").arg(name);
    if (info->bytes > qint64(reader.size()) * kMaxPackRatio + kPackRatioSlack)
        return QStringLiteral("活动文件解压后是它本身的 %1 倍以上，像是“压缩炸弹”，不能导入。").arg(kMaxPackRatio);
    for (const QJsonValue& value : manifest.value("leftOut").toArray())
        info->leftOut << value.toString();
    return {};
}

// Where a bundle's file lies in `places`.
QString PlaceOf(const QString& name, const EventPlaces& places)
{
    // A name that does not begin with the data prefix is taken for a desktop one without further
    // test, so names must have passed NameProblem or come from ListEventFiles. The desktop folder
    // must be known for the latter kind.
    if (name.startsWith(U(kBundleDataPrefix)))
        return places.dataFolder + QLatin1Char('/') + name.mid(U(kBundleDataPrefix).size());
    return places.desktopFolder + QLatin1Char('/') + name.mid(U(kBundleDesktopPrefix).size());
}

} // namespace

// Checks first and writes afterwards: the directory, the manifest, the folders and the free space
// are settled before anything is unpacked. The unpacked files go to the staging folder alone, so
// this laptop's event files stay as they are until ApplyStaged. On success the caller owns that
// folder and must pass it to ApplyStaged or DiscardStaged.
StagedBundle StageBundle(const QString& bundlePath, const EventPlaces& places, const FreeSpaceQuery& freeSpace)
{
    StagedBundle staged;
    if (places.dataFolder.isEmpty() || !QFileInfo(places.dataFolder).isDir()) {
        staged.problem = QStringLiteral("找不到数据文件夹：") + Shown(places.dataFolder);
        return staged;
    }
    BundleReader reader(bundlePath);
    if (QString problem = reader.Open(); !problem.isEmpty()) {
        staged.problem = problem;
        return staged;
    }
    if (QString problem = ReadManifest(reader, &staged.info); !problem.isEmpty()) {
        staged.problem = problem;
        return staged;
    }
    // A missing desktop folder matters just when the bundle holds desktop files; a bundle of data
    // files alone goes on.
    if (places.desktopFolder.isEmpty()
        && std::any_of(staged.info.files.begin(), staged.info.files.end(),
                       [](const BundleFile& file) { return file.name.startsWith(U(kBundleDesktopPrefix)); })) {
        staged.problem = QStringLiteral("找不到这台电脑的桌面文件夹，活动的中奖名单和记录无处可放。");
        return staged;
    }
    // The files land on the data folder's disk first: it must hold them.
    const qint64 needed = staged.info.bytes + kImportSpareBytes;
    // Without a query, or with a negative answer, the free space counts as unknown and the import
    // goes on; a full disk then shows when a file is written.
    if (const qint64 free = freeSpace ? freeSpace(places.dataFolder) : -1; free >= 0 && free < needed) {
        staged.problem = QStringLiteral("磁盘空间不足：导入需要 %1，数据文件夹所在的磁盘只剩 %2。"
                                        "请先腾出空间再导入；这台电脑上的文件都没有改动。")
                             .arg(Megabytes(needed), Megabytes(free));
        return staged;
    }
    // What an import cut short by a crash left is removed once it is an hour old
    // (a younger one may be another running copy's).
    const QFileInfoList left =
        QDir(places.dataFolder)
            .entryInfoList({StagingPrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : left)
        if (folder.lastModified().secsTo(QDateTime::currentDateTime()) > 3600)
            QDir(folder.absoluteFilePath()).removeRecursively();
    // Inside the data folder, so that ApplyStaged can usually rename data files into place instead
    // of copying them. A folder left under the same process id is cleared first, lest its old
    // files mix with the new.
    const QString staging =
        places.dataFolder + QLatin1Char('/') + StagingPrefix() + QString::number(QCoreApplication::applicationPid());
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        staged.problem = QStringLiteral("无法在数据文件夹里建立导入用的暂存文件夹：") + Shown(staging);
        return staged;
    }
    for (const BundleFile& file : staged.info.files) {
        // The bundle's name is kept whole, prefix included, so data and desktop files lie in
        // separate trees here. ApplyStaged builds the same path again.
        const QString path = staging + QLatin1Char('/') + file.name;
        QString problem;
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            problem = QStringLiteral("无法建立暂存文件夹 ") + Shown(QFileInfo(path).absolutePath());
        } else if (problem = reader.Begin(file.name, file.size, file.sha256); problem.isEmpty()) {
            // The entry inflates straight into the write path, piece by
            // piece, checked as it goes.
            const WriteResult written = WriteFileFrom(
                path, [&reader](char* buffer, qint64 capacity) { return reader.Read(buffer, capacity); },
                QStringLiteral("-"));
            // The reader's reason goes before the writer's: a refused or damaged piece also makes
            // the write fail, and the write's message would hide the real cause.
            problem = reader.End();
            if (problem.isEmpty() && !written)
                problem = QStringLiteral("无法把“%1”解压到数据文件夹：%2。这台电脑上的文件都没有改动。")
                              .arg(file.name, written.reason);
        }
        // One bad file ends the whole import; there is no partly staged bundle.
        if (!problem.isEmpty()) {
            QDir(staging).removeRecursively();
            staged.problem = problem;
            return staged;
        }
    }
    staged.stagingFolder = staging;
    staged.ok = true;
    return staged;
}

// Serves after a cancelled preview as well as at the end of ApplyStaged. Clearing the folder and
// `ok` makes a second call do nothing and makes ApplyStaged refuse the bundle.
void DiscardStaged(StagedBundle& staged)
{
    if (!staged.stagingFolder.isEmpty())
        QDir(staged.stagingFolder).removeRecursively();
    staged.stagingFolder.clear();
    staged.ok = false;
}

namespace {

// Compares sizes first, so files of different length are not hashed at all. A file that cannot be
// read through counts as different, which makes the import set it aside instead of treating it as
// unchanged.
bool SameBytes(const QString& path, const BundleFile& file)
{
    QFile in(path);
    if (in.size() != file.size || !in.open(QIODevice::ReadOnly))
        return false;
    Sha256 digest;
    QByteArray buffer(kPieceBytes, Qt::Uninitialized);
    for (qint64 got; (got = in.read(buffer.data(), buffer.size())) > 0;)
        digest.Add(buffer.constData(), got);
    return digest.Digest() == file.sha256;
}

} // namespace

// Compares without changing anything, so it serves both to preview and, run afresh in ApplyStaged,
// to give the list of moves. Files already here are hashed in full when their size matches, which
// takes time for a large event.
QList<ImportItem> ImportChanges(const StagedBundle& staged, const EventPlaces& places)
{
    QList<ImportItem> items;
    QSet<QString> inBundle;
    for (const BundleFile& file : staged.info.files) {
        inBundle.insert(file.name);
        const QString there = PlaceOf(file.name, places);
        ImportChange change = ImportChange::Added;
        if (QFileInfo(there).isFile())
            change = SameBytes(there, file) ? ImportChange::Same : ImportChange::Replaced;
        items.append({file.name, change, file.size});
    }
    // This laptop's own event files that the bundle lacks go aside too, so
    // that the evening reads as the bundle's alone: its other results of
    // those days, journals and records of other draws. A desktop file goes
    // aside when it is of one of the bundle's days.
    EventPlaces own = places;
    // The bundle's days decide which desktop results go aside, not this laptop's: for a bundle of
    // the 5th, results of the 4th stay on the desktop. Each missing day falls back to the local
    // one.
    own.firstDay = staged.info.firstDay.isValid() ? staged.info.firstDay : places.firstDay;
    own.lastDay = staged.info.lastDay.isValid() ? staged.info.lastDay : places.lastDay;
    // Without a full span no desktop file can be told to belong to the event, so none is moved
    // aside.
    if (!own.firstDay.isValid() || !own.lastDay.isValid())
        own.desktopFolder.clear();
    // Using the export's own list means that backups, rehearsal files, programs and scratch files
    // are never moved aside.
    for (const EventFile& file : ListEventFiles(own).files)
        if (!inBundle.contains(file.name))
            items.append({file.name, ImportChange::MovedAside, file.size});
    std::sort(items.begin(), items.end(), [](const ImportItem& a, const ImportItem& b) { return a.name < b.name; });
    return items;
}

namespace {

// Asked before each move with a count that starts at 1; an answer of false makes that step fail as
// though the disk were full. With no hook set the moves go ahead.
std::function<bool(int)>& ApplyStepHook()
{
    static std::function<bool(int)> hook;
    return hook;
}

// Moves a file, across disks too (the desktop may lie on another one than
// the data folder): renamed where it can be, else copied through the write
// path and the original removed. Empty when done, else why not.
QString MoveFile(const QString& from, const QString& to)
{
    // Creates the target's folder on demand. ApplyStaged depends on this: the backup folder comes
    // into being with the first file moved there.
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return QStringLiteral("无法建立文件夹 ") + Shown(QFileInfo(to).absolutePath());
    if (MoveOver(from, to) == 0)
        return {};
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    const WriteResult written =
        WriteFileFrom(to, [&in](char* buffer, qint64 capacity) { return in.read(buffer, capacity); });
    // Closed before the original is removed, because Windows does not delete a file that is still
    // open here.
    in.close();
    if (!written)
        return written.reason;
    QFile::remove(from);
    return {};
}

} // namespace

void SetApplyStepHook(std::function<bool(int step)> hook)
{
    ApplyStepHook() = std::move(hook);
}

// Works from a fresh comparison, so it reflects the files as they are now and not as the preview
// saw them. Each completed move is noted and a failed one starts the undo. The staged bundle is
// used up either way; a further attempt has to begin with StageBundle.
ApplyResult ApplyStaged(StagedBundle& staged, const EventPlaces& places, const QDateTime& now)
{
    ApplyResult result;
    if (!staged.ok || staged.stagingFolder.isEmpty()) {
        result.problem = QStringLiteral("没有可导入的活动文件。");
        return result;
    }
    const QList<ImportItem> items = ImportChanges(staged, places);
    QString backup = places.dataFolder + QLatin1Char('/') + BackupPrefix()
        + now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral("）");
    // Two imports within one second would share a name; the later one gets "-2", then "-3", so a
    // backup is never mixed with an earlier one.
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = places.dataFolder + QLatin1Char('/') + BackupPrefix()
            + now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral("-%1）").arg(n);

    struct Move {
        QString from, to;
    };
    QList<Move> done; // in order, undone backwards
    // Backwards, because a replaced file has two moves: the old one went aside, then the new one
    // took its place. Undoing the new one first clears the spot that the old one returns to.
    const auto undo = [&done] {
        for (auto move = done.crbegin(); move != done.crend(); ++move)
            MoveFile(move->to, move->from);
    };
    const auto fail = [&](const QString& problem) {
        // The undo has to run before the folders are removed, since it moves files out of the
        // backup and back into the staging folder.
        undo();
        QDir(backup).removeRecursively();
        DiscardStaged(staged);
        result.problem = problem + QStringLiteral("\r\n导入没有完成，这台电脑上原来的文件都已放回原处。");
        return result;
    };
    // First this laptop's files go aside, then the bundle's take their place.
    int step = 0;
    // This whole pass comes before any file is placed, so a bundle's file does not land on one
    // that has yet to be set aside. `step` runs on through both passes: two files aside and three
    // placed are steps 1 to 5.
    for (const ImportItem& item : items) {
        if (item.change != ImportChange::Replaced && item.change != ImportChange::MovedAside)
            continue;
        const QString from = PlaceOf(item.name, places);
        // The backup keeps the bundle's names, with data and desktop files under their own
        // prefixes, so each file's origin can be read from its path.
        const QString to = backup + QLatin1Char('/') + item.name;
        const bool allowed = !ApplyStepHook() || ApplyStepHook()(++step);
        if (const QString why = allowed ? MoveFile(from, to) : FileFaultSentence(FileFault::NoSpace); !why.isEmpty())
            return fail(QStringLiteral("无法把 %1 移到备份文件夹：%2").arg(Shown(from), why));
        // Noted after the move succeeded, so the undo never touches a file that was not moved.
        done.append({from, to});
        ++result.keptAside;
    }
    for (const ImportItem& item : items) {
        // A file that is the same here already keeps its place; its staged copy goes with the
        // staging folder.
        if (item.change == ImportChange::MovedAside || item.change == ImportChange::Same)
            continue;
        const QString from = staged.stagingFolder + QLatin1Char('/') + item.name;
        const QString to = PlaceOf(item.name, places);
        const bool allowed = !ApplyStepHook() || ApplyStepHook()(++step);
        if (const QString why = allowed ? MoveFile(from, to) : FileFaultSentence(FileFault::NoSpace); !why.isEmpty())
            return fail(QStringLiteral("无法把“%1”放到 %2：%3").arg(item.name, Shown(to), why));
        done.append({from, to});
        ++result.placed;
    }
    DiscardStaged(staged);
    // Reported just when something was moved there; otherwise the folder was never created.
    if (result.keptAside > 0)
        result.backupFolder = backup;
    result.ok = true;
    return result;
}

// ---- The preview --------------------------------------------------------------

ImportPreviewModel::ImportPreviewModel(const BundleInfo& info, QList<ImportItem> items, QObject* parent)
    : QAbstractTableModel(parent), info_(info), items_(std::move(items))
{
    // What changes first: replaced, moved aside, added; unchanged last.
    const auto rank = [](ImportChange change) {
        switch (change) {
        case ImportChange::Replaced: return 0;
        case ImportChange::MovedAside: return 1;
        case ImportChange::Added: return 2;
        case ImportChange::Same: return 3;
        }
        return 4;
    };
    // A stable sort keeps the name order that ImportChanges gave within each kind of change.
    std::stable_sort(items_.begin(), items_.end(),
                     [&rank](const ImportItem& a, const ImportItem& b) { return rank(a.change) < rank(b.change); });
}

// The table is flat: a valid parent is a cell, and cells have no children. Returning the full
// count there would make it look like an endless tree to a view.
int ImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size() || role != Qt::DisplayRole)
        return {};
    const ImportItem& item = items_.at(index.row());
    switch (index.column()) {
    case 0: return item.name;
    case 1:
        switch (item.change) {
        case ImportChange::Added: return QStringLiteral("新增");
        case ImportChange::Same: return QStringLiteral("相同，不变");
        case ImportChange::Replaced: return QStringLiteral("替换（原文件进备份）");
        case ImportChange::MovedAside: return QStringLiteral("移入备份（活动文件里没有）");
        }
        return {};
    case 2:
        // Rounds up to whole KB so that a file never seems smaller than it is: 1024 bytes give 1
        // KB, 1025 give 2 KB.
        return item.size < 1024 ? QStringLiteral("%1 B").arg(item.size)
                                : QStringLiteral("%1 KB").arg((item.size + 1023) / 1024);
    }
    return {};
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("文件");
    case 1: return QStringLiteral("导入后");
    case 2: return QStringLiteral("大小");
    }
    return {};
}

// Describes the bundle from its manifest, not from the list of changes, so files that are the same
// here count too. Each file falls to the first prefix that fits, and whatever fits none is counted
// as settings and other files.
QString ImportPreviewModel::Holds() const
{
    // By what the organiser knows them as.
    struct Kind {
        const char* label;
        int count = 0;
    };
    QList<QPair<QString, int>> kinds;
    // A list instead of a map keeps the kinds in the order in which they first appear. There are
    // at most eight, so a linear search is enough.
    const auto add = [&kinds](const QString& label) {
        for (auto& kind : kinds)
            if (kind.first == label) {
                ++kind.second;
                return;
            }
        kinds.append({label, 1});
    };
    for (const BundleFile& file : info_.files) {
        const QString name = file.name;
        if (name.startsWith(U(kBundleDesktopPrefix)))
            add(QStringLiteral("中奖名单、表格和记录"));
        else if (name.startsWith(U("数据/奖品名单/")))
            add(QStringLiteral("名单、人员、计划和签到"));
        else if (name.startsWith(U("数据/奖品/")) || name.startsWith(U("数据/宫格抽/")))
            add(QStringLiteral("奖品图片和设置"));
        else if (name.startsWith(U("数据/Music/")) || name.startsWith(U("数据/音乐/")))
            add(QStringLiteral("声音和音乐"));
        else if (name.startsWith(U("数据/活动外观/")))
            add(QStringLiteral("活动外观"));
        else if (name.startsWith(U("数据/人员照片/")))
            add(QStringLiteral("人员照片"));
        else if (name.startsWith(U("数据/journal-")) || name.startsWith(U("数据/record-")))
            add(QStringLiteral("没有保存完的抽奖日志"));
        else
            add(QStringLiteral("设置和其他文件"));
    }
    QStringList lines;
    lines << QStringLiteral("导出于 %1，星澜抽奖 %2；活动从 %3 到 %4。")
                 .arg(info_.created.isValid() ? info_.created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                              : QStringLiteral("未知时间"),
                      info_.programVersion, info_.firstDay.toString(Qt::ISODate), info_.lastDay.toString(Qt::ISODate));
    QStringList parts;
    for (const auto& kind : kinds)
        parts << QStringLiteral("%1 %2 个").arg(kind.first).arg(kind.second);
    lines << QStringLiteral("共 %1 个文件（%2）：").arg(info_.files.size()).arg(Megabytes(info_.bytes))
            + parts.join(QStringLiteral("，")) + QStringLiteral("。");
    if (!info_.leftOut.isEmpty())
        lines << QStringLiteral("导出时有 %1 个文件没有放进去（太大），例如“%2”。")
                     .arg(info_.leftOut.size())
                     .arg(info_.leftOut.first());
    return lines.join(QLatin1Char('\n'));
}

// Counts the files that ApplyStaged would move to the backup, replaced and moved aside alike; it
// equals its keptAside as long as nothing changes between preview and import.
int ImportPreviewModel::replacedCount() const
{
    return int(std::count_if(items_.begin(), items_.end(), [](const ImportItem& item) {
        return item.change == ImportChange::Replaced || item.change == ImportChange::MovedAside;
    }));
}

// Counts from the same items as the table, and speaks of the backup folder just when something
// goes there, since ApplyStaged makes none otherwise.
QString ImportPreviewModel::Replaces() const
{
    const int replaced = int(std::count_if(
        items_.begin(), items_.end(), [](const ImportItem& item) { return item.change == ImportChange::Replaced; }));
    const int aside = int(std::count_if(
        items_.begin(), items_.end(), [](const ImportItem& item) { return item.change == ImportChange::MovedAside; }));
    const int added = int(std::count_if(items_.begin(), items_.end(),
                                        [](const ImportItem& item) { return item.change == ImportChange::Added; }));
    if (replaced == 0 && aside == 0)
        return QStringLiteral("不替换这台电脑上的任何文件，新增 %1 个。").arg(added);
    return QStringLiteral("将替换这台电脑上的 %1 个文件，另有 %2 个活动文件里没有的文件移开，新增 %3 个；"
                          "被替换和移开的文件都放进数据文件夹里的“导入前备份（日期 时间）”文件夹。")
        .arg(replaced)
        .arg(aside)
        .arg(added);
}

} // namespace xl
