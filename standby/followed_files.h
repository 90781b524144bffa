#pragma once
// The files a standby laptop keeps in step with the main one: what the
// evening's draws write as they run and what their results become. Three
// folders, each by its role in the stream:
//   "desktop"  the results files of the event's days (the three draws' .txt,
//              their workbooks and their .record.json), never a rehearsal's;
//   "work"     the results journals and record journals of the draws open
//              or cut short ("journal-*.log", "record-*.jsonl");
//   "lists"    the data folder's 奖品名单: the lists, the people list, the
//              plan, the check-ins and the event mark.
// Lock files are never followed: they belong to the laptop that holds them.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace xl {

// A followed file larger than this is not sent (and said so).
inline constexpr qint64 kMaxFollowedFileBytes = 64LL * 1024 * 1024;

struct FollowedFolders {
    QString desktop;
    QString work;
    QString lists;
    // The days whose results files are followed.
    QList<QDate> days;
    // The days follow the clock and the event (CurrentFollowedFolders):
    // a party past midnight goes on into the next day's files.
    bool current = false;
    qint64 daysAt = 0; // when the days were last counted (ms since the epoch)
    QString FolderOf(const QString& role) const;
    // Counts the days again when they follow the clock and were counted
    // more than a few seconds ago.
    void Refresh();
};
// This laptop's: the desktop (not a rehearsal's), RunDirectory and its
// 奖品名单, and the days from the event's start (at most a week back) to
// today.
FollowedFolders CurrentFollowedFolders();

// Whether a file named `name` (no folder) in the folder of `role` is
// followed.
bool IsFollowedName(const FollowedFolders& folders, const QString& role, const QString& name);

struct FollowedFile {
    QString role;
    QString name;
    QString path;
    qint64 size = 0;
    QDateTime modified;
    QString key() const { return role + QLatin1Char('/') + name; }
};
// The followed files present now.
QList<FollowedFile> ListFollowedFiles(const FollowedFolders& folders);

QByteArray Sha256Of(const QByteArray& bytes);

} // namespace xl
