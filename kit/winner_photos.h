#pragma once
// The winners' photos on the winner card: "\人员照片\" in the data folder,
// one JPEG or PNG per person, named by the person's 工号 or by the name
// ("1001.jpg", "张三.png"). A name two people share names nobody: their
// photos go by 工号 only. Each photo is read ahead, at the opening, on a
// thread of its own: turned as its camera says, cut to the centre square and
// scaled once to the card's size; a stop never waits for one. A file that is
// not a photo the card can show (too large, cut off, not a plain file) is
// left out and said once on the console, never on the stage.
#include "data/people.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

namespace xl {

// The photo files of a folder by the name they go by (the file name without
// its extension): "1001.jpg" goes by "1001". Of two files of one name the
// first of .jpg, .jpeg, .png is taken; letter case does not matter.
QHash<QString, QString> PhotoFilesByName(const QStringList& fileNames);

// Who is who in the people list, for the photos and the departments.
class PhotoBook {
public:
    PhotoBook() = default;
    // `files`: PhotoFilesByName of the folder's listing.
    PhotoBook(const QList<Person>& people, QHash<QString, QString> files);

    // The person a winner stands for: by 工号 (a number draw that draws
    // staff numbers), else by a name only one person has; -1 for none.
    qsizetype PersonOf(const Text& winner) const;
    // The photo file (a name in the folder) of person `place`, or of a winner
    // who is not in the list (by the name alone); empty for none.
    QString FileOfPerson(qsizetype place) const;
    QString FileOf(const Text& winner) const;
    // Every file some winner could be shown with, each once.
    QStringList AllFiles() const;
    const QList<Person>& people() const { return people_; }

private:
    QList<Person> people_;
    QHash<QString, QString> files_;
    QHash<Text, qsizetype> byStaffNumber_;
    QHash<Text, qsizetype> byName_; // -1 when two or more share it
    QHash<Text, qsizetype> byShown_; // the names as the stage shows them ("张伟（销售部）")
};

// A photo as the card shows it, or why it cannot be.
struct PhotoRead {
    QImage image; // `side` x `side`; null when refused
    QString problem; // one sentence when refused
};

// The limits a photo is held to before anything of it is decoded.
inline constexpr qint64 kMaxPhotoFileBytes = 20 * 1024 * 1024;
inline constexpr qint64 kMaxPhotoPixels = 40'000'000; // 40 megapixels, about 8000 x 5000
inline constexpr int kPhotoAllocationLimitMb = 256;

// Reads the photo at `path` and makes it the card's square of `side` pixels.
PhotoRead ReadPhoto(const QString& path, int side);

// The photos of one opening, read ahead on a worker thread.
class WinnerPhotos : public QObject {
    Q_OBJECT
public:
    explicit WinnerPhotos(QObject* parent = nullptr);
    ~WinnerPhotos() override;

    // Looks in `folder` (RunDirectory's "\人员照片\" unless given) and starts
    // reading every photo some winner could be shown with, each at `side`
    // pixels (kept within a memory budget for many photos).
    void Open(const QList<Person>& people, int side, const QString& folder = {});
    const PhotoBook& book() const { return book_; }
    // The photo, once read; null while it is being read or when it was refused.
    QImage Photo(const QString& file) const;
    // Waits until every photo is read (tests, and nothing else).
    void WaitUntilRead();
    int side() const { return side_; }

    static QString Folder();

signals:
    // A photo was read (emitted on the thread of this object).
    void photoRead(const QString& file);

private:
    void Stop();

    PhotoBook book_;
    QString folder_;
    int side_ = 0;
    mutable QMutex mutex_;
    QHash<QString, QImage> photos_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<std::thread> worker_;
};

} // namespace xl
