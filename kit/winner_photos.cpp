/*
 * Matches photo files to people and reads them ahead on a worker thread. Open lists the folder,
 * reduces the listing to one file per name, builds a PhotoBook from it and hands the book's files
 * to the worker, which passes each through ReadPhoto and stores the result under its file name.
 * Callers ask the book which file belongs to a winner, then ask Photo for the image. The image map
 * is shared between the threads and guarded by the mutex; the book, folder and side change in
 * Open, after Stop has joined the previous worker.
 */
#include "kit/winner_photos.h"

#include "data/paths.h"
#include "runtime/gbk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// Many photos share this much memory; each gets less when there are many.
constexpr qint64 kPhotoMemoryBytes = 96 * 1024 * 1024;
// The floor wins over the memory budget: at four bytes a pixel, 96 x 96 fits the budget for up to
// 2730 photos, and a larger folder goes beyond it.
constexpr int kSmallestSide = 96;

// The order is the order of preference: PhotoFilesByName takes a position in this list as the
// file's rank.
const QStringList& PhotoExtensions()
{
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
    return extensions;
}

// Brings a number or name into the form of PhotoFilesByName's keys, trimmed and in lower case, so
// that staff number "A01" finds "a01.jpg". The two must change together.
QString Key(const Text& text)
{
    return FromGbk(text.trimmed()).toLower();
}

// A JPEG ends with its end marker and a PNG with its IEND chunk; a file cut
// off in the copy does not. (A few bytes after them are allowed.)
bool LooksComplete(const QByteArray& bytes)
{
    constexpr qsizetype kTail = 64;
    // The marker must start in the last 64 bytes: in a file of 1000 bytes, at 936 or later. The
    // lower bound matters for short files, where the size less 64 is negative and the -1 of a
    // missing marker would pass.
    if (bytes.startsWith("\xFF\xD8"))
        return bytes.lastIndexOf("\xFF\xD9") >= std::max<qsizetype>(2, bytes.size() - kTail);
    if (bytes.startsWith("\x89PNG"))
        return bytes.lastIndexOf("IEND") >= std::max<qsizetype>(8, bytes.size() - kTail);
    return true; // not ours to judge: the reader refuses it or reads it
}

} // namespace

QHash<QString, QString> PhotoFilesByName(const QStringList& fileNames)
{
    QHash<QString, QString> files;
    QHash<QString, int> rank;
    for (const QString& file : fileNames) {
        const int dot = int(file.lastIndexOf(QLatin1Char('.')));
        if (dot <= 0)
            continue;
        const int kind = int(PhotoExtensions().indexOf(file.mid(dot + 1).toLower()));
        if (kind < 0)
            continue;
        const QString name = file.left(dot).trimmed().toLower();
        if (name.isEmpty())
            continue;
        // A lower rank wins, and between equal ranks the smaller file name ("A.jpg" before
        // "a.jpg"), so the result does not depend on the order of the listing.
        if (!files.contains(name) || kind < rank.value(name) || (kind == rank.value(name) && file < files[name])) {
            files[name] = file;
            rank[name] = kind;
        }
    }
    return files;
}

PhotoBook::PhotoBook(const QList<Person>& people, QHash<QString, QString> files)
    : people_(people), files_(std::move(files))
{
    for (qsizetype i = 0; i < people_.size(); ++i) {
        const Text number = people_[i].staffNumber.trimmed();
        if (!number.isEmpty())
            byStaffNumber_.insert(number, i);
        const Text name = people_[i].name.trimmed();
        // The place is the person's index in people_, replaced by -1 once a second person has the
        // name; a third finds the name present and leaves it at -1.
        byName_.insert(name, byName_.contains(name) ? -1 : i);
    }
    const TextList shown = ShownNames(people_);
    for (qsizetype i = 0; i < shown.size(); ++i)
        byShown_.insert(shown[i], i);
}

qsizetype PhotoBook::PersonOf(const Text& winner) const
{
    // Staff numbers go first, so a text that is one person's number and another's name means the
    // owner of the number. A shared name holds -1 and falls through to the shown names.
    const Text key = winner.trimmed();
    if (auto it = byStaffNumber_.find(key); it != byStaffNumber_.end())
        return *it;
    if (auto it = byName_.find(key); it != byName_.end() && *it >= 0)
        return *it;
    return byShown_.value(key, -1);
}

// A number without a file falls through to the name, so "张三.jpg" still serves a 张三 who has a staff
// number.
QString PhotoBook::FileOfPerson(qsizetype place) const
{
    if (place < 0 || place >= people_.size())
        return {};
    const Person& person = people_[place];
    if (!person.staffNumber.trimmed().isEmpty()) {
        if (auto it = files_.find(Key(person.staffNumber)); it != files_.end())
            return *it;
    }
    // By name only when the name is this person's alone.
    if (byName_.value(person.name.trimmed(), -1) == place)
        return files_.value(Key(person.name));
    return {};
}

QString PhotoBook::FileOf(const Text& winner) const
{
    const qsizetype place = PersonOf(winner);
    if (place >= 0)
        return FileOfPerson(place);
    // Someone not in the people list goes by the name alone; a name that
    // people of the list share names none of them.
    if (byName_.contains(winner.trimmed()) || byShown_.contains(winner.trimmed()))
        return {};
    return files_.value(Key(winner));
}

QStringList PhotoBook::AllFiles() const
{
    QStringList all;
    for (auto it = files_.begin(); it != files_.end(); ++it) {
        // A shared name's file is nobody's.
        const auto named = byName_.find(ToGbk(it.key()));
        if (named != byName_.end() && *named < 0 && !byStaffNumber_.contains(ToGbk(it.key())))
            continue;
        all << it.value();
    }
    std::sort(all.begin(), all.end());
    return all;
}

PhotoRead ReadPhoto(const QString& path, int side)
{
    const QFileInfo info(path);
    // A directory or a pipe named like a photo is never opened (a pipe
    // would wait for a writer for ever).
    if (!info.exists())
        return {{}, QStringLiteral("找不到文件")};
    if (!info.isFile())
        return {{}, QStringLiteral("不是普通文件")};
    if (info.size() > kMaxPhotoFileBytes)
        return {{},
                QStringLiteral("文件过大（%1 MB，最多 %2 MB）")
                    .arg(info.size() / (1024 * 1024))
                    .arg(kMaxPhotoFileBytes / (1024 * 1024))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("无法打开")};
    // One byte more than the limit is asked for, so a file that grew after the size check gives
    // itself away by its length.
    const QByteArray bytes = file.read(kMaxPhotoFileBytes + 1);
    if (bytes.size() > kMaxPhotoFileBytes)
        return {{}, QStringLiteral("文件过大")};
    if (!LooksComplete(bytes))
        return {{}, QStringLiteral("文件不完整")};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kPhotoAllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {{}, QStringLiteral("不是可读的照片")};
    // Checked before read() decodes the picture. The product is taken in 64 bits: 60000 x 60000 is
    // 3.6 billion, more than an int holds.
    if (qint64(size.width()) * size.height() > kMaxPhotoPixels)
        return {{}, QStringLiteral("像素过多（%1×%2）").arg(size.width()).arg(size.height())};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("无法解码（%1）").arg(reader.errorString())};
    // The centre square (after turning), scaled once.
    const int square = std::min(image.width(), image.height());
    // A 4000 x 3000 photo gives a square of 3000 taken from x = 500, y = 0.
    image = image.copy((image.width() - square) / 2, (image.height() - square) / 2, square, square);
    image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return {image, {}};
}

WinnerPhotos::WinnerPhotos(QObject* parent) : QObject(parent) {}

WinnerPhotos::~WinnerPhotos()
{
    Stop();
}

QString WinnerPhotos::Folder()
{
    return RunPathU8("\\人员照片");
}

// The worker looks at stop_ between photos, so the join waits for the photo in hand at most. The
// flag is lowered again afterwards, or the next worker would quit at its first file.
void WinnerPhotos::Stop()
{
    stop_ = true;
    if (worker_ && worker_->joinable())
        worker_->join();
    worker_.reset();
    stop_ = false;
}

void WinnerPhotos::Open(const QList<Person>& people, int side, const QString& folder)
{
    Stop();
    folder_ = folder.isEmpty() ? Folder() : folder;
    // Directories and system entries are listed too, so that one named like a photo reaches
    // ReadPhoto and is reported instead of being passed over in silence.
    const QStringList names =
        QDir(folder_).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    book_ = PhotoBook(people, PhotoFilesByName(names));
    const QStringList files = book_.AllFiles();
    // Within the budget: many photos each get fewer pixels.
    const qint64 each = kPhotoMemoryBytes / std::max<qint64>(1, files.size()) / 4;
    // With 1000 files each photo has 25165 pixels, so a side of 400 becomes 158. The upper bound
    // is raised to the floor because std::clamp needs its bounds in order when `side` is below 96.
    side_ = std::clamp(std::min(side, int(std::sqrt(double(each)))), kSmallestSide, std::max(kSmallestSide, side));
    {
        QMutexLocker lock(&mutex_);
        photos_.clear();
    }
    if (files.isEmpty())
        return;
    // The worker gets copies of the folder and side, so it does not read those members from its
    // own thread.
    const QString dir = folder_;
    const int photoSide = side_;
    worker_ = std::make_unique<std::thread>([this, files, dir, photoSide] {
        for (const QString& file : files) {
            if (stop_)
                return;
            const PhotoRead read = ReadPhoto(QDir(dir).filePath(file), photoSide);
            if (read.image.isNull()) {
                // Said once, on the console: the hall sees the card without it.
                qWarning().noquote() << QStringLiteral("xinglan-draw: 人员照片 %1 未使用：%2")
                                            .arg(QDir::toNativeSeparators(QDir(dir).filePath(file)), read.problem);
                continue;
            }
            {
                QMutexLocker lock(&mutex_);
                photos_.insert(file, read.image);
            }
            // Queued to this object's thread after the image is stored, so a slot that calls Photo
            // finds it, unless a new Open has emptied the map meanwhile.
            QMetaObject::invokeMethod(
                this, [this, file] { emit photoRead(file); }, Qt::QueuedConnection);
        }
    });
}

QImage WinnerPhotos::Photo(const QString& file) const
{
    if (file.isEmpty())
        return {};
    QMutexLocker lock(&mutex_);
    return photos_.value(file);
}

// Joins without raising stop_, so the whole list is worked through. The photoRead signals are
// queued and still need the event loop to arrive.
void WinnerPhotos::WaitUntilRead()
{
    if (worker_ && worker_->joinable())
        worker_->join();
    worker_.reset();
}

} // namespace xl
